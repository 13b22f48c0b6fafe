// The call window as a user meets it: opened from the menu, a call typed and Enter, its way
// from the main window's home, "Usa come DX" computing there, the calls of no entity, another
// country file chosen in the dialog and kept, one that cannot be read, and the local time's
// minute.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "callwindow/nominativofrm.h"
#include "cty/country_file.h"
#include "geodesic/pair.h"
#include "geometry/maidenhead.h"
#include "geometry/window_field.h"
#include "mainwindow/form1.h"
#include "mainwindow/toolkit/usersettings.h"
#include "modal_watcher.h"
#include "tool_window.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const QString kNone = QStringLiteral("\u2014");
const char* const kValues[] = {"Entita", "Prefisso", "Continente", "ZonaCq", "ZonaItu", "OraLocale",
                               "Verso", "Casa", "PercorsoCorto", "PercorsoLungo"};

// One entity that takes the Canary Islands' prefix, with a version; and a file broken at
// its third line (a zone out of range).
const char kOwnFile[] =
    "Testland:                 33:  36:  AF:   28.32:    15.85:     0.0:  EA8:\r\n"
    "    EA8,=VER20991231;\r\n";
const char kBrokenFile[] =
    "Testland:                 33:  36:  AF:   28.32:    15.85:     0.0:  EA8:\n"
    "    EA8;\n"
    "Nowhere:                  41:  36:  AF:   28.32:    15.85:     0.0:  ZZ:\n"
    "    ZZ;\n";

QString text(const QWidget* w, const char* name) { return Control<QLabel>(w, name)->text(); }

std::filesystem::path installedFile() {
    return cty::InstalledCountryFile(QFileInfo(QCoreApplication::applicationDirPath()).filesystemFilePath());
}

QString installedVersion() {
    cty::CountryFileProblem problem;
    const std::optional<cty::CountryFile> file = cty::ReadCountryFile(installedFile(), problem);
    return file ? QString::fromStdString(cty::CountryFileVersion(*file)) : QStringLiteral("(unreadable)");
}

QString shown(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
}

// A click in the field, the call typed over what it held, and Enter, as a user does. (Under
// Wine, Qt's file dialog leaves the window with the system's focus but no active window of
// Qt's until a click: the field is clicked rather than reached with Alt+N.)
void lookUp(NominativoFrm* w, const char* call) {
    auto* field = Control<QLineEdit>(w, "Nominativo");
    QTest::mouseClick(field, Qt::LeftButton);
    QCOMPARE(w->focusWidget(), field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, call);
    QTest::keyClick(field, Qt::Key_Return);
}

}  // namespace

class NominativoFrmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheWayAndUsesTheEntityAsDx();
    void saysPlainlyACallOfNoEntity_data();
    void saysPlainlyACallOfNoEntity();
    void keepsAnotherCountryFile();
    void saysWhenTheChosenFileCannotBeRead();
    void localTimeFollowsTheClock();

private:
    NominativoFrm* openCall();
    void reopenMainWindow();
    void chooseFile(NominativoFrm* w, const QString& path);

    QTemporaryDir settingsDir_, files_;
    Form1* form_ = nullptr;
    WindowFixture env_;
};

void NominativoFrmTest::initTestCase() {
    // the window keeps its file: here, not in the user's own settings
    QVERIFY(settingsDir_.isValid() && files_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QVERIFY(UserSettings().fileName().startsWith(settingsDir_.path()));
    for (auto [name, content] : {std::pair("proprio.dat", kOwnFile), {"rotto.dat", kBrokenFile}}) {
        QFile f(files_.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == qint64(qstrlen(content)));
    }
    QVERIFY2(installedVersion() != QStringLiteral("(unreadable)"), qPrintable(shown(installedFile())));
}

void NominativoFrmTest::init() {
    env_.reset();
    UserSettings().remove(kCallGroup);
    reopenMainWindow();
}

void NominativoFrmTest::cleanup() {
    delete form_;  // and the windows it owns
    form_ = nullptr;
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

void NominativoFrmTest::reopenMainWindow() {
    delete form_;
    form_ = new Form1(env_.platform);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

NominativoFrm* NominativoFrmTest::openCall() { return OpenFromTools<NominativoFrm>(form_, Qt::Key_N); }

// "Scegli file...", the path typed in Qt's dialog and Enter.
void NominativoFrmTest::chooseFile(NominativoFrm* w, const QString& path) {
    ModalWatcher dialog([&](QWidget* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, path);
    });
    QTest::mouseClick(Control<QPushButton>(w, "ScegliFile"), Qt::LeftButton);
    QVERIFY(dialog.seen());
}

void NominativoFrmTest::showsTheWayAndUsesTheEntityAsDx() {
    NominativoFrm* w = openCall();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Nominativo"));
    QVERIFY(!w->isModal());
    QCOMPARE(w->parentWidget(), form_);
    QCOMPARE(text(w, "File"), shown(installedFile()) + QStringLiteral(" (installato)"));
    QCOMPARE(text(w, "Versione"), installedVersion());
    QVERIFY(!Control<QLabel>(w, "Avviso")->isVisible());
    QVERIFY(!Control<QPushButton>(w, "UsaComeDx")->isEnabled());
    QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), Control<QLineEdit>(w, "Nominativo"));

    // no home yet: the entity all the same, and what is missing for the way
    lookUp(w, "ea8abc");
    QCOMPARE(text(w, "Esito"), QStringLiteral("EA8ABC"));
    QCOMPARE(text(w, "Casa"), QStringLiteral("nessun locator nella finestra principale"));
    QCOMPARE(text(w, "PercorsoCorto"), kNone);

    // the home typed in the main window and computed: the way follows
    form_->typeAndCompute(QStringLiteral("jn61fv"), QStringLiteral("FN31PR"));
    const struct {
        const char* name;
        const char* shown;
    } expected[] = {
        {"Entita", "Canary Islands"}, {"Prefisso", "EA8"}, {"Continente", "AF"}, {"ZonaCq", "33"}, {"ZonaItu", "36"},
        {"Verso", "IL28BH (centro dell'entit\u00e0)"}, {"Casa", "JN61FV, verso il centro dell'entit\u00e0"},
        // as velmora-qrb --call JN61FV EA8ABC writes them
        {"PercorsoCorto", "2964 km, azimut 248\u00b0"}, {"PercorsoLungo", "37068 km, azimut 68\u00b0"},
    };
    for (const auto& e : expected)
        QCOMPARE(text(w, e.name), QString::fromUtf8(e.shown));
    const QRegularExpression clock(QStringLiteral("^[0-2][0-9]:[0-5][0-9] \\(UTC\\+0\\)$"));
    QVERIFY2(clock.match(text(w, "OraLocale")).hasMatch(), qPrintable(text(w, "OraLocale")));
    QCOMPARE(Control<QLabel>(w, "Entita")->accessibleName(), QString::fromUtf8("Entit\u00e0"));
    QCOMPARE(Control<QLabel>(w, "Entita")->accessibleDescription(), QStringLiteral("Canary Islands"));

    // "Usa come DX": the main window computes to the entity's square
    QVERIFY(Activate(w));
    QTest::mouseClick(Control<QPushButton>(w, "UsaComeDx"), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QStringLiteral("IL28BH"));
    QVERIFY(form_->lastPair());
    const LocatorParse il28bh = ParseLocator("IL28BH");
    const LatLon dx = ToLatLon(form_->lastPair()->dx);
    QVERIFY(std::abs(dx.lat - il28bh.square->centre.lat) <= il28bh.square->latSize / 2);
    QVERIFY(std::abs(dx.lon - il28bh.square->centre.lon) <= il28bh.square->lonSize / 2);
    QCOMPARE(form_->lastPair()->qrb.Qrb, ComputePair(DecodeAsTheWindow("JN61FV"), DecodeAsTheWindow("IL28BH")).qrb.Qrb);
    QCOMPARE(text(w, "Entita"), QStringLiteral("Canary Islands"));  // still shown after the computation

    // the menu brings the same window back, not a second one
    w->close();
    QCOMPARE(openCall(), w);
    QCOMPARE(form_->findChildren<NominativoFrm*>().size(), 1);
}

void NominativoFrmTest::saysPlainlyACallOfNoEntity_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("at sea") << "w1aw/mm" << QString::fromUtf8("W1AW/MM: mobile marittimo, di nessuna entit\u00e0");
    QTest::newRow("in the air") << "K1ABC/AM"
                                << QString::fromUtf8("K1ABC/AM: mobile aeronautico, di nessuna entit\u00e0");
    QTest::newRow("no prefix of the file")
        << "XX1ABC" << QString::fromUtf8("XX1ABC: nessuna entit\u00e0 del file per questo nominativo");
    QTest::newRow("no call") << "EA8-ABC"
                             << QString::fromUtf8("EA8-ABC: nessuna entit\u00e0 del file per questo nominativo");
    QTest::newRow("nothing typed") << "   " << QStringLiteral("Scrivi un nominativo e premi Invio.");
}

void NominativoFrmTest::saysPlainlyACallOfNoEntity() {
    QFETCH(QString, call);
    QFETCH(QString, outcome);
    form_->typeAndCompute(QStringLiteral("JN61FV"), QStringLiteral("FN31PR"));
    NominativoFrm* w = openCall();
    QVERIFY(w);
    lookUp(w, "EA8ABC");  // an entity first, whose values must go
    QVERIFY(Control<QPushButton>(w, "UsaComeDx")->isEnabled());
    lookUp(w, call.toLatin1().constData());
    QCOMPARE(text(w, "Esito"), outcome);
    for (const char* value : kValues)
        QCOMPARE(text(w, value), kNone);
    QVERIFY(!Control<QPushButton>(w, "UsaComeDx")->isEnabled());
}

void NominativoFrmTest::keepsAnotherCountryFile() {
    NominativoFrm* w = openCall();
    QVERIFY(w);
    const QString own = files_.filePath(QStringLiteral("proprio.dat"));
    chooseFile(w, own);
    QCOMPARE(text(w, "File"), QDir::toNativeSeparators(own));
    QCOMPARE(text(w, "Versione"), QStringLiteral("20991231"));
    QVERIFY(!Control<QLabel>(w, "Avviso")->isVisible());
    lookUp(w, "EA8ABC");
    QCOMPARE(text(w, "Entita"), QStringLiteral("Testland"));

    // kept for the next run
    reopenMainWindow();
    w = openCall();
    QVERIFY(w);
    QCOMPARE(text(w, "File"), QDir::toNativeSeparators(own));
    lookUp(w, "EA8ABC");
    QCOMPARE(text(w, "Entita"), QStringLiteral("Testland"));

    // and back to the installed one, the call looked up again in it
    QTest::mouseClick(Control<QPushButton>(w, "FileInstallato"), Qt::LeftButton);
    QCOMPARE(text(w, "File"), shown(installedFile()) + QStringLiteral(" (installato)"));
    QCOMPARE(text(w, "Entita"), QStringLiteral("Canary Islands"));
    QVERIFY(!Control<QPushButton>(w, "FileInstallato")->isEnabled());
    QVERIFY(!UserSettings().contains(SettingsKey(kCallGroup, "file")));
}

void NominativoFrmTest::saysWhenTheChosenFileCannotBeRead() {
    NominativoFrm* w = openCall();
    QVERIFY(w);
    const QString broken = files_.filePath(QStringLiteral("rotto.dat"));
    chooseFile(w, broken);
    const QString refused = QString::fromUtf8("Il file scelto non si pu\u00f2 usare: ");
    const QString installed = QStringLiteral(". Si usa quello installato.");
    QCOMPARE(text(w, "Avviso"), refused + QDir::toNativeSeparators(broken) +
                                    QStringLiteral(": riga 3: zona CQ: 41 (ci vuole un numero intero da 1 a 40)") +
                                    installed);
    QVERIFY(Control<QLabel>(w, "Avviso")->isVisible());
    QCOMPARE(text(w, "File"), shown(installedFile()) + QStringLiteral(" (installato)"));
    QCOMPARE(text(w, "Versione"), installedVersion());
    lookUp(w, "EA8ABC");
    QCOMPARE(text(w, "Entita"), QStringLiteral("Canary Islands"));

    // a file gone since it was chosen, at the next opening
    const QString gone = files_.filePath(QStringLiteral("sparito.dat"));
    UserSettings().setValue(SettingsKey(kCallGroup, "file"), gone);
    reopenMainWindow();
    w = openCall();
    QVERIFY(w);
    const QString warning = text(w, "Avviso");
    QVERIFY2(warning.startsWith(refused + QDir::toNativeSeparators(gone) + QStringLiteral(": ")) &&
                 warning.endsWith(installed),
             qPrintable(warning));
    QVERIFY(Control<QPushButton>(w, "FileInstallato")->isEnabled());
}

void NominativoFrmTest::localTimeFollowsTheClock() {
    // FE: half an hour off the hour, ten and a half east of UTC
    const QString own = files_.filePath(QStringLiteral("lontano.dat"));
    QFile f(own);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Far East Is.:  25:  45:  AS:  -33.50:  -170.25:   -10.5:  *FE:\n    FE;\n");
    f.close();
    UserSettings().setValue(SettingsKey(kCallGroup, "file"), own);
    QDateTime now(QDate(2026, 6, 20), QTime(13, 29, 59, 900), Qt::UTC);
    NominativoFrm w(nullptr, [] { return QStringLiteral("JN61FV"); }, [&] { return now; });
    auto* clock = w.findChild<QTimer*>(QStringLiteral("Orologio"));
    QVERIFY(clock && !clock->isActive());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(clock->isActive());
    lookUp(&w, "FE1A");
    QCOMPARE(text(&w, "OraLocale"), QStringLiteral("23:59 (UTC+10:30)"));
    now = QDateTime(QDate(2026, 6, 20), QTime(13, 30), Qt::UTC);
    QTRY_COMPARE(text(&w, "OraLocale"), QStringLiteral("00:00 (UTC+10:30)"));
    w.hide();
    QVERIFY(!clock->isActive());
}

QTEST_MAIN(NominativoFrmTest)
#include "nominativofrm_test.moc"
