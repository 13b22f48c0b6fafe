// The main window driven with real key and mouse events, headless.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <random>

#include "geometry/longpath.h"
#include "mainwindow/form1.h"
#include "modal_watcher.h"
#include "settings/build_settings.h"
#include "type_text.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

// Builds a fresh Form1 for every test row, drives it through key and mouse events, and checks what
// its controls, tooltips and recorded platform calls say afterwards. Qt Test runs a slot once for
// each row of its `_data` partner, with init() before and cleanup() after. The bodies look
// controls up by object name on the current form_, mostly type through typeLocators(), finish with
// Enter, Tab or a click, and compare results() with fixed numbers. Modal boxes are caught by a
// ModalWatcher that must exist before the event that opens them. Tests that need another start or
// other platform calls delete form_ and put a new window in its place, which cleanup() then frees.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAsDesigned();
    void controlsSitWhereTheTableSays_data();
    void controlsSitWhereTheTableSays();
    void noTextIsClipped();
    void enterBeforeTypingDoesNothing();
    void computes_data();
    void computes();
    void clickingEseguiFromTheDxFieldComputesTwice();
    void tabPassesOverDisabledButtons();
    void escapeDoesNothing();
    void pastedTextStopsAtSixCharacters();
    void coordinateBox_data();
    void coordinateBox();
    void exitPaths_data();
    void exitPaths();
    void onTopToggleFollowsTheFlag();
    void infosReleasesOnTopFirst_data();
    void infosReleasesOnTopFirst();
    void pictureOpensTheHomePage();
    void startsWithTheCommandLinesLocators();
    void resultsTellMoreOnHover_data();
    void resultsTellMoreOnHover();
    void longPathMilesAreTheLibrarys_data();
    void longPathMilesAreTheLibrarys();
    void longPathMilesOverASeededSweep();
    void noBrowserIsToldWithTheAddress_data();
    void noBrowserIsToldWithTheAddress();
    void mistypedLocatorGetsAHint_data();
    void mistypedLocatorGetsAHint();

private:
    // Looks in form_ as it is at the call, so lookups made after a test has replaced the window
    // find the new one; pointers fetched before the replacement dangle.
    template <typename T>
    T* control(const char* name) {
        return Control<T>(form_, name);
    }
    // Gives distance, azimuth at home and azimuth at DX in that order, which the expected lists
    // must follow. They are compared as text, so "000" (nothing computed yet) differs from "0"
    // (computed, same place).
    QStringList results() {
        return {control<QLabel>("SSQRB")->text(), control<QLabel>("SSLocalAzi")->text(),
                control<QLabel>("SSDXAzi")->text()};
    }
    void typeLocators(const QString& home, const QString& dx);
    QString hover(const char* name);
    // The long path's miles as the distance's tooltip gives them; -1 without a long path.
    int tooltipLongMiles();

    // Owned here as a raw pointer: set by init(), sometimes swapped by a test, and freed by
    // cleanup().
    Form1* form_ = nullptr;
    // Must stay declared before platform_, which is bound to a member of it; members are
    // initialised in the order of their declaration. It outlives the single row, so init() resets
    // it before building the window.
    WindowFixture env_;
    RecordingPlatformCalls& platform_ = env_.platform;
};

void Form1Test::init() {
    env_.reset();
    form_ = new Form1(platform_);
    form_->show();
    form_->activateWindow();
    // Waiting matters because QApplication::focusWidget() is null while no window is active, and
    // many tests send their keys to whatever it returns.
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

// Runs after a failed row too, so a test that returns early leaks no window. The delete comes
// before the check so that only windows which outlive the form can be found.
void Form1Test::cleanup() {
    delete form_;
    form_ = nullptr;
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

// Ends with the DX text typed but its field not yet left, so the caller chooses how the
// computation is started. The Tab makes the home field lose focus, which upper-cases it: "jn61fw"
// has become "JN61FW" by the time this returns.
void Form1Test::typeLocators(const QString& home, const QString& dx) {
    typeText(control<QLineEdit>("LxLocator"), home);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeText(control<QLineEdit>("DxLocator"), dx);
}

// Shows the tooltip of a control as a user would and returns its text. Problems come back as a
// text in angle brackets, because the QVERIFY macros return without a value and cannot be used
// here; the caller's QCOMPARE then fails and prints that text.
QString Form1Test::hover(const char* name) {
    QWidget* w = control<QWidget>(name);
    // Under Wine's windows platform a first move now and then starts no tip (seen on two
    // cores, the window active, the pointer on the control): a pixel more, and a longer
    // wait each time, until one shows.
    const QPoint centre = w->rect().center();
    bool shown = false;
    // Makes up to four tries of 2, 4, 8 and 16 seconds, 30 in all. nudge flips between 0 and 1, so
    // each try after the first ends on a different pixel and is a real move.
    for (int wait = 2000, nudge = 0; !shown && wait <= 16000; wait *= 2, nudge ^= 1) {
        QTest::mouseMove(w, centre + QPoint(nudge, 0));
        // Visibility alone is not enough: a tip left from another control would pass, so the text
        // has to be this widget's own.
        shown = QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text() == w->toolTip(); }, wait);
    }
    if (!shown)
        return QStringLiteral("<no tooltip shown>");
    // Taken before hideText(), since QToolTip::text() is empty when no tip is visible.
    const QString text = QToolTip::text();
    QToolTip::hideText();
    // Parks the pointer on another control, so that the next hover() begins with a move onto its
    // target.
    QTest::mouseMove(control<QWidget>("Label1"));
    // the tip fades out in its own time; until it is gone the next one would not show
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 30000))
        return QStringLiteral("<tooltip stays>");
    return text;
}

void Form1Test::opensAsDesigned() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Velmora"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("LxLocator"));
    QCOMPARE(results(), QStringList({"000", "000", "000"}));
    QVERIFY(!control<QPushButton>("esegui")->isEnabled());
    QVERIFY(!control<QPushButton>("Command2")->isEnabled());
    // Being the default button, it is what Enter in a field presses; while it is disabled, as
    // here, Enter has no effect.
    QVERIFY(control<QPushButton>("esegui")->isDefault());
    QVERIFY(!control<QCheckBox>("OnTopChk")->isChecked());
    QCOMPARE(form_->onTopFlag(), 0);
    QCOMPARE(form_->centralWidget()->size(), QSize(370, 394));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowSystemMenuHint)));
    QCOMPARE(form_->windowType(), Qt::Window);  // not a tool window: it stays in the taskbar
    QCOMPARE(control<QLineEdit>("LxLocator")->maxLength(), 6);
    QCOMPARE(control<QLabel>("VopHomePct")->toolTip(), QStringLiteral("Clicca e visita il mio sito!"));
    QCOMPARE(control<QLabel>("VopHomePct")->cursor().shape(), Qt::PointingHandCursor);  // as over a link
    // Measured in device-independent pixels, so the check holds on a scaled screen as well.
    QCOMPARE(control<QLabel>("VopHomePct")->pixmap().deviceIndependentSize().toSize(), QSize(113, 102));
    QCOMPARE(form_->windowIcon().pixmap(32).deviceIndependentSize().toSize(), QSize(32, 32));
    QCOMPARE(control<QMenu>("mnuFile")->title(), QStringLiteral("&File"));
    QCOMPARE(control<QMenu>("mnuInfo")->title(), QStringLiteral("&?"));
    QCOMPARE(control<QAction>("mnuFileEsci")->text(), QStringLiteral("&Uscita Programma"));
    QCOMPARE(control<QAction>("mnuAbout")->text(), QStringLiteral("Infos..."));
}

void Form1Test::controlsSitWhereTheTableSays_data() {
    QTest::addColumn<QString>("name");
    // At 96 dots per inch the 1440 twips of an inch make 15 to a pixel, so a 97x25 button stands
    // for 1455x375 twips. Positions count from the parent widget's corner, not the window's, so a
    // control nested in a frame is listed relative to that frame.
    QTest::addColumn<QRect>("pixels");  // twips / 15
    QTest::addColumn<QString>("caption");
    QTest::newRow("OnTopChk") << "OnTopChk" << QRect(176, 160, 185, 21) << "Sempre in primo piano";
    QTest::newRow("VopHomePct") << "VopHomePct" << QRect(16, 72, 121, 105) << "";
    QTest::newRow("Command1") << "Command1" << QRect(248, 344, 97, 25) << "Fine Programma";
    QTest::newRow("Command2") << "Command2" << QRect(136, 344, 97, 25) << "Coordinate";
    QTest::newRow("esegui") << "esegui" << QRect(24, 344, 97, 25) << "Esegue Calcoli.";
    QTest::newRow("DxLocator") << "DxLocator" << QRect(280, 120, 73, 26) << "";
    QTest::newRow("LxLocator") << "LxLocator" << QRect(280, 80, 73, 26) << "";
    QTest::newRow("Frame1") << "Frame1" << QRect(16, 184, 337, 145) << "Calcoli Eseguiti:";
    QTest::newRow("SSDXAzi") << "SSDXAzi" << QRect(256, 112, 81, 25) << "000";
    QTest::newRow("SSLocalAzi") << "SSLocalAzi" << QRect(256, 72, 81, 25) << "000";
    QTest::newRow("SSQRB") << "SSQRB" << QRect(256, 32, 81, 25) << "000";
    QTest::newRow("Label6") << "Label6" << QRect(32, 112, 201, 25) << "AZIMUT Stazione DX:";
    QTest::newRow("Label5") << "Label5" << QRect(40, 72, 201, 25) << "AZIMUT Stazione Locale:";
    QTest::newRow("Label4") << "Label4" << QRect(40, 32, 193, 25) << "QRB (in Km.)";
    // sized to their text: only the top left corner is fixed
    QTest::newRow("Label3") << "Label3" << QRect(179, 128, 0, 0) << "DX Locator:";
    QTest::newRow("Label2") << "Label2" << QRect(152, 88, 0, 0) << "Home Locator:";
    QTest::newRow("Label1") << "Label1" << QRect(47, 24, 0, 0) << "Calcolo Azimut e QRB...";
}

void Form1Test::controlsSitWhereTheTableSays() {
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, caption);
    // findChild searches the whole tree, so a control is found whether it sits on the window or
    // inside a group box.
    auto* w = form_->findChild<QWidget*>(name);
    QVERIFY(w);
    // A rectangle of size 0x0 is empty yet keeps its corner. Such a row therefore checks the
    // position exactly and asks only that the size be the one the text needs at the current font.
    if (pixels.isEmpty()) {
        QCOMPARE(w->pos(), pixels.topLeft());
        QCOMPARE(w->size(), w->sizeHint());
    } else {
        QCOMPARE(w->geometry(), pixels);
    }
    // Tries the kinds that carry a caption in turn. Line edits match none of them, and a label
    // whose row has no caption, such as the picture, is passed over, so there only the place is
    // checked.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(b->text(), caption);
    else if (auto* l = qobject_cast<QLabel*>(w); l && !caption.isEmpty())
        QCOMPARE(l->text(), caption);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        QCOMPARE(g->title(), caption);
}

// Compares the room each label and button asks for with the room it has. The result depends on the
// font in use, so a longer caption or a wider font can break it even though the geometry table
// still passes.
void Form1Test::noTextIsClipped() {
    for (QWidget* w : form_->centralWidget()->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w))
            continue;
        const QSize need = w->sizeHint();
        QVERIFY2(need.width() <= w->width() && need.height() <= w->height(),
                 qPrintable(QStringLiteral("%1 needs %2x%3, has %4x%5")
                                .arg(w->objectName())
                                .arg(need.width())
                                .arg(need.height())
                                .arg(w->width())
                                .arg(w->height())));
    }
}

// The key reaches the field, but the default button is still disabled. The signal count is checked
// as well as the labels, because a computation could leave the same text behind.
void Form1Test::enterBeforeTypingDoesNothing() {
    QSignalSpy computed(form_, &Form1::computed);
    QTest::keyClick(control<QLineEdit>("LxLocator"), Qt::Key_Return);
    QCOMPARE(computed.count(), 0);
    QCOMPARE(results(), QStringList({"000", "000", "000"}));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("LxLocator"));
}

void Form1Test::computes_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("finish");  // how the user asks for the computation
    QTest::addColumn<QString>("homeShown");
    QTest::addColumn<QString>("dxShown");
    QTest::addColumn<QStringList>("shown");  // QRB, azimuth at home, azimuth at DX

    // Shared by the first three rows to show that Enter, Tab and Shift+Tab give the same numbers;
    // only the case left in the DX field differs.
    const QStringList jn61fwJo62qm = {"1179", "3", "184"};
    // Enter keeps the focus in the DX field, which keeps its lower case
    QTest::newRow("enter") << "jn61fw" << "jo62qm" << "enter" << "JN61FW" << "jo62qm" << jn61fwJo62qm;
    QTest::newRow("tab out of dx") << "JN61FW" << "JO62QM" << "tab" << "JN61FW" << "JO62QM" << jn61fwJo62qm;
    QTest::newRow("shift+tab out of dx") << "jn61fw" << "jo62qm" << "backtab" << "JN61FW" << "JO62QM"
                                         << jn61fwJo62qm;
    QTest::newRow("click esegui") << "jn61fv" << "jn45fl" << "click" << "JN61FV" << "JN45FL"
                                  << QStringList{"512", "322", "140"};
    // JP61EV lies two fields (20 degrees) north and one subsquare west. At about 111.2 km a degree
    // that makes 2224 km, and the bearing, a little short of 360, rounds up and is shown as 360,
    // not wrapped to 0.
    QTest::newRow("north rounds to 360") << "JN61FV" << "JP61EV" << "enter" << "JN61FV" << "JP61EV"
                                         << QStringList{"2224", "360", "180"};
    // Coinciding points have no direction, and the classic numbers then show 0 for both azimuths.
    QTest::newRow("same locator") << "JN61FV" << "JN61FV" << "enter" << "JN61FV" << "JN61FV"
                                  << QStringList{"0", "0", "0"};
    // a character outside code page 1252 reads as '?', a non-letter like '[' (from '{');
    // the emoji takes two of the six places
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80O62Q");
    // The text held in emoji already fills the field: two UTF-16 units for the emoji and four for
    // "O62Q". The "M" typed after it is a seventh and must not get in, so the expected text ends
    // without it.
    QTest::newRow("emoji is a non-letter") << "JN61FW" << emoji + "M" << "tab" << "JN61FW" << emoji
                                           << QStringList{"9407", "12", "346"};
    QTest::newRow("brace is a non-letter") << "JN61FW" << "{O62Q" << "tab" << "JN61FW" << "{O62Q"
                                           << QStringList{"9407", "12", "346"};
    // the full Unicode mapping upper-cases accented letters, which still count -1
    QTest::newRow("accented") << QString::fromUtf8("jn61f\xC3\xA9") << "jo62qm" << "tab"
                              << QString::fromUtf8("JN61F\xC3\x89") << "JO62QM" << QStringList{"1285", "3", "183"};
}

void Form1Test::computes() {
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(QString, finish);
    QFETCH(QString, homeShown);
    QFETCH(QString, dxShown);
    QFETCH(QStringList, shown);

    typeLocators(home, dx);
    // Checked before the computation is asked for: it is leaving the home field that upper-cases
    // it, not computing.
    QCOMPARE(control<QLineEdit>("LxLocator")->text(), homeShown);
    QVERIFY(control<QPushButton>("esegui")->isEnabled());
    auto* dxField = control<QLineEdit>("DxLocator");
    // Enter presses the default button and leaves the focus where it is. Tab and Shift+Tab compute
    // merely by leaving the DX field, without touching a button. Qt reports Shift+Tab as a key of
    // its own, Key_Backtab, so a Key_Tab with Shift would not be the same event.
    if (finish == "enter")
        QTest::keyClick(dxField, Qt::Key_Return);
    else if (finish == "tab")
        QTest::keyClick(dxField, Qt::Key_Tab);
    else if (finish == "backtab")
        QTest::keyClick(dxField, Qt::Key_Backtab, Qt::ShiftModifier);
    else if (finish == "click")
        QTest::mouseClick(control<QPushButton>("esegui"), Qt::LeftButton);
    else
        QFAIL(qPrintable("unknown way to finish: " + finish));
    QCOMPARE(dxField->text(), dxShown);
    QCOMPARE(results(), shown);
}

// Pressing the button first takes the focus from the DX field, and leaving that field computes;
// the click itself then computes again. Both runs read the same locators, so the results agree and
// only the signal count shows the second one.
void Form1Test::clickingEseguiFromTheDxFieldComputesTwice() {
    typeLocators("jn61fw", "jo62qm");
    QSignalSpy computed(form_, &Form1::computed);
    QTest::mouseClick(control<QPushButton>("esegui"), Qt::LeftButton);
    QCOMPARE(computed.count(), 2);
    QCOMPARE(results(), QStringList({"1179", "3", "184"}));
    // a click on a label takes no focus and so computes nothing
    QTest::mouseClick(control<QLineEdit>("DxLocator"), Qt::LeftButton);
    // Drops the two computations above, so that the next count covers the label click alone. The
    // focus has just been put back in the DX field, where a loss of it would show.
    computed.clear();
    QTest::mouseClick(control<QLabel>("Label3"), Qt::LeftButton);
    QCOMPARE(computed.count(), 0);
}

void Form1Test::tabPassesOverDisabledButtons() {
    // Notes the focused control before each Tab, starting from wherever the focus is. Eight steps
    // are more than the stops there are, five with two buttons disabled and seven with all
    // enabled, so the lists also show the wrap back to the start.
    auto order = [&] {
        QStringList names;
        for (int i = 0; i < 8; ++i) {
            names << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return names;
    };
    QCOMPARE(order(), QStringList({"LxLocator", "DxLocator", "Command1", "VopHomePct", "OnTopChk", "LxLocator",
                                   "DxLocator", "Command1"}));
    // A single character in the home field is enough to enable both buttons, which then join the
    // round between DxLocator and Command1.
    QTest::keyClicks(control<QLineEdit>("LxLocator"), "x");
    // Needed because the first round left the focus on VopHomePct, and the second expected list
    // begins at the home field.
    control<QLineEdit>("LxLocator")->setFocus();
    QCOMPARE(order(), QStringList({"LxLocator", "DxLocator", "esegui", "Command2", "Command1", "VopHomePct",
                                   "OnTopChk", "LxLocator"}));
}

void Form1Test::escapeDoesNothing() {
    typeLocators("JN61FV", "JN45FL");
    QSignalSpy computed(form_, &Form1::computed);
    // Covers a text field, a push button and a check box. The button can take the focus only
    // because typing the locators has enabled it.
    for (const char* name : {"DxLocator", "esegui", "OnTopChk"}) {
        auto* w = control<QWidget>(name);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), w);
    }
    QVERIFY(form_->isVisible());
    QCOMPARE(env_.programEnds, 0);
    // The DX locator was typed in capitals, so the upper-casing on leaving the field cannot be
    // mistaken for a change made by Escape.
    QCOMPARE(control<QLineEdit>("DxLocator")->text(), QStringLiteral("JN45FL"));
    QVERIFY(!control<QCheckBox>("OnTopChk")->isChecked());
}

void Form1Test::pastedTextStopsAtSixCharacters() {
    auto* home = control<QLineEdit>("LxLocator");
    // Ten characters against a limit of six: the paste is cut short, not refused, and the text
    // stays in lower case because the field has not been left.
    QGuiApplication::clipboard()->setText(QStringLiteral("jn61fwxyz"));
    QTest::keyClick(home, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(home->text(), QStringLiteral("jn61fw"));
    QVERIFY(control<QPushButton>("esegui")->isEnabled());
    // a character beyond the basic plane is never cut in half
    home->clear();
    // Five letters and digits plus a surrogate pair make seven units, one too many. Cutting at six
    // would keep half of the pair, so the whole character goes and five remain.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("JN61F\xF0\x9F\x93\xA1"));
    QTest::keyClick(home, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(home->text(), QStringLiteral("JN61F"));
}

void Form1Test::coordinateBox_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<bool>("computeFirst");
    QTest::addColumn<bool>("clearHome");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString error = QString::fromUtf8(
        "ATTENZIONE !!!\n\nNon sono stati introdotti dati\nVALIDI o non \xC3\xA8 stato effettuato\nNESSUN Calcolo...\n");
    // With computeFirst false the DX text is never typed, so the row presses the button with a
    // valid home locator alone.
    QTest::newRow("nothing computed") << "JN61FV" << "" << false << false << "Errore !!!" << error;
    QTest::newRow("home field emptied") << "JN61FV" << "FN31PR" << true << true << "Errore !!!" << error;
    // FN31PR shows the arithmetic: 5 * 20 + 3 * 2 + 15 / 12 - 180 = -72.75 degrees of longitude,
    // written without its sign as 72 degrees and 45 minutes "Ovest". The texts are compared
    // exactly, double space and line breaks included.
    QTest::newRow("JN61FV with FN31PR")
        << "JN61FV" << "FN31PR" << true << false << "Coordinate..."
        << "Coordinate  dei Locators dati: \n\n"
           "Latitudine QTH Locale 41 Gradi e 53 primi Nord\n"
           "Longitudine QTH Locale 12 Gradi e 24 primi Est\n\n"
           "Latitudine QTH DX 41 Gradi e 43 primi Nord\n"
           "Longitudine QTH DX 72 Gradi e 45 primi Ovest\n";
}

void Form1Test::coordinateBox() {
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(bool, computeFirst);
    QFETCH(bool, clearHome);
    QFETCH(QString, title);
    QFETCH(QString, text);

    QTest::keyClicks(control<QLineEdit>("LxLocator"), home);
    if (computeFirst) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(control<QLineEdit>("DxLocator"), dx);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Empties the fields after a computation has succeeded. The button can still be pressed then,
    // so the box itself has to notice that there is nothing to show.
    if (clearHome) {
        // clearing both fields leaves the buttons enabled
        for (const char* name : {"LxLocator", "DxLocator"}) {
            control<QLineEdit>(name)->setFocus();
            control<QLineEdit>(name)->selectAll();
            QTest::keyClick(control<QLineEdit>(name), Qt::Key_Delete);
        }
    }
    // Has to exist before the click: seen() is asked straight afterwards, so the box must have
    // opened and been closed again while the click was being handled.
    ModalWatcher watcher;
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    QVERIFY(watcher.seen());
    QCOMPARE(watcher.box().title, title);
    QCOMPARE(watcher.box().text, text);
    // The icon has no column of its own and follows from the title, so a row with another error
    // title would wrongly expect the information icon.
    QCOMPARE(watcher.box().icon, title == "Errore !!!" ? QMessageBox::Critical : QMessageBox::Information);
    QCOMPARE(watcher.box().buttons, QList<QString>({"OK"}));
    QVERIFY(!QApplication::activeModalWidget());
}

void Form1Test::exitPaths_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Fine Programma") << "button";
    QTest::newRow("Alt+F, U") << "menu";
    QTest::newRow("window manager close") << "close";
}

// Leaves the program in three ways and expects the fixture to count exactly one end for each, so a
// path that reports twice fails as surely as one that does not report.
void Form1Test::exitPaths() {
    QFETCH(QString, how);
    if (how == "button") {
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    } else if (how == "menu") {
        QTest::keyClick(form_, Qt::Key_F, Qt::AltModifier);
        QMenu* file = control<QMenu>("mnuFile");
        // The menu has to be on screen before it gets the U, which is the mnemonic of "&Uscita
        // Programma"; the key goes to the menu and not to the window.
        QTRY_VERIFY(file->isVisible());
        QTest::keyClick(file, Qt::Key_U);
    } else if (how == "close") {
        form_->close();
    } else {
        QFAIL(qPrintable("unknown way out: " + how));
    }
    QCOMPARE(env_.programEnds, 1);
}

// Ticks with the mouse and unticks with the keyboard, since both must reach the platform. The flag
// goes to -1 and back to 0, while the platform calls carry -1 and then -2: the two values agree
// only when ticked.
void Form1Test::onTopToggleFollowsTheFlag() {
    auto* box = control<QCheckBox>("OnTopChk");
    const NativeWindow hwnd = form_->winId();
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(form_->onTopFlag(), -1);
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(form_->onTopFlag(), 0);
    QCOMPARE(platform_.insertAfters(), std::vector<long>({-1, -2}));
    for (const WindowPosCall& c : platform_.windowPos) {
        QCOMPARE(c.hwnd, hwnd);
        QCOMPARE(std::vector<int>({c.x, c.y, c.cx, c.cy}), std::vector<int>({0, 0, 0, 0}));
        QCOMPARE(c.flags, 3u);
    }
    // writing the value the box already has raises nothing
    box->setChecked(false);
    // Still the two calls made above: a programmatic write that changes nothing must not reach the
    // platform.
    QCOMPARE(platform_.windowPos.size(), std::size_t(2));
}

void Form1Test::infosReleasesOnTopFirst_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<std::vector<long>>("callsBeforeInfo");
    // The count matters as well as the value: a ticked box leads to two releases before the
    // information box opens, and a clear one to none.
    QTest::newRow("ticked") << true << std::vector<long>{-2, -2};
    QTest::newRow("clear") << false << std::vector<long>{};
}

void Form1Test::infosReleasesOnTopFirst() {
    QFETCH(bool, ticked);
    QFETCH(std::vector<long>, callsBeforeInfo);
    auto* box = control<QCheckBox>("OnTopChk");
    if (ticked)
        QTest::mouseClick(box, Qt::LeftButton);
    // Forgets the call made by ticking the box, so that the list seen later holds only what the
    // menu entry caused.
    platform_.clear();

    std::vector<long> seenWhileOpen;
    bool clearWhileOpen = false;
    // Runs while the box is open and only copies values out: a failing QCOMPARE in here would
    // leave the lambda, not the test. The variables it writes are declared before the watcher and
    // so outlive it.
    ModalWatcher watcher([&](QWidget*) {
        seenWhileOpen = platform_.insertAfters();
        clearWhileOpen = !box->isChecked() && form_->onTopFlag() == 0;
    });
    QTest::keyClick(form_, Qt::Key_Question, Qt::AltModifier);
    QMenu* info = control<QMenu>("mnuInfo");
    QTRY_VERIFY(info->isVisible());
    QTest::keyClick(info, Qt::Key_Return);
    QVERIFY(watcher.seen());
    QCOMPARE(watcher.box().objectName, QStringLiteral("InfoFrm"));
    QCOMPARE(seenWhileOpen, callsBeforeInfo);
    QVERIFY(clearWhileOpen);
    QVERIFY(!box->isChecked());
    // on return one click makes the window topmost again
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(platform_.insertAfters().back(), -1);
    QCOMPARE(form_->onTopFlag(), -1);
}

void Form1Test::pictureOpensTheHomePage() {
    // The point lies well inside the 121x105 label. The call is recorded by the fixture's platform
    // object, so the test can examine its arguments one by one.
    QTest::mouseClick(control<QLabel>("VopHomePct"), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(platform_.shell.size(), std::size_t(1));
    const ShellCall& c = platform_.shell.front();
    QCOMPARE(c.owner, NativeWindow(form_->winId()));
    QVERIFY(!c.verb && !c.parameters);
    QCOMPARE(c.file, std::optional<std::string>(VELMORA_HOME_URL));
    QCOMPARE(c.directory, std::optional<std::string>("c:\\"));
    QCOMPARE(c.show, 1);
    QCOMPARE(QApplication::focusWidget(), control<QWidget>("VopHomePct"));
}

void Form1Test::startsWithTheCommandLinesLocators() {
    // The window from init() is already on screen, but this start computes before the first show,
    // so a new one is needed. The spy is attached before typeAndCompute() or it would miss the
    // signal.
    delete form_;
    form_ = new Form1(platform_);
    QSignalSpy computed(form_, &Form1::computed);
    form_->typeAndCompute("jn61fv", "fn31pr");
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QCOMPARE(computed.count(), 1);
    QCOMPARE(results(), QStringList({"6736", "301", "58"}));
    // as after typing and Enter: home upper-cased on leaving, DX still as typed and focused
    QCOMPARE(control<QLineEdit>("LxLocator")->text(), QStringLiteral("JN61FV"));
    QCOMPARE(control<QLineEdit>("DxLocator")->text(), QStringLiteral("fn31pr"));
    QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("DxLocator"));
    QVERIFY(control<QPushButton>("Command2")->isEnabled());
}

void Form1Test::resultsTellMoreOnHover_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QLocale>("locale");  // the desktop's; the window speaks Italian whatever it is
    QTest::addColumn<QStringList>("shown");
    // The long way sets out in the opposite direction, so its azimuth is the short one turned by
    // 180 and kept below 360: 301 gives 121, 58 gives 238, 360 gives 180 and 180 gives 0.
    QTest::addColumn<QStringList>("tips");  // SSQRB, SSLocalAzi, SSDXAzi; Label4, Label5, Label6 the same
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    const QString deg = QString(QChar(0x00B0));
    // WGS84 as GeodSolve -i gives it for the classic points: 6753078.497 m, azimuths -58.615
    // at home and -121.627 + 180 at DX; 6736 + 33296 km is the sphere's 40032.6 km
    const QStringList rome{"Percorso corto in miglia: 4186 mi\nPercorso lungo: 33296 km, 20689 mi\n"
                           "Ellissoide WGS84: 6753,1 km",
                           "Percorso lungo: 121" + deg + "\nEllissoide WGS84: 301,4" + deg,
                           "Percorso lungo: 238" + deg + "\nEllissoide WGS84: 58,4" + deg};
    QTest::newRow("Rome to New England") << "JN61FV" << "FN31PR" << italian << QStringList{"6736", "301", "58"} << rome;
    // Expects the very same tips, decimal comma included, although the default locale writes a
    // point.
    QTest::newRow("on an English desktop")
        << "JN61FV" << "FN31PR" << QLocale(QLocale::English, QLocale::UnitedStates) << QStringList{"6736", "301", "58"}
        << rome;
    const QString same = "Percorso lungo: nessuna direzione, i due punti coincidono\n"
                         "Ellissoide WGS84: nessuna direzione, i due punti coincidono";
    QTest::newRow("same locator") << "JN61FV" << "JN61FV" << italian << QStringList{"0", "0", "0"}
                                  << QStringList{"Percorso corto in miglia: 0 mi\n"
                                                 "Percorso lungo: nessuno, i due punti coincidono\n"
                                                 "Ellissoide WGS84: 0,0 km",
                                                 same, same};
    // the geodesic leaves 0.041 degrees west of north: 0,0, while the classic azimuth says 360
    QTest::newRow("nearly due north") << "JC61FA" << "JQ61EX" << italian << QStringList{"15675", "360", "180"}
                                      << QStringList{"Percorso corto in miglia: 9740 mi\n"
                                                     "Percorso lungo: 24358 km, 15135 mi\n"
                                                     "Ellissoide WGS84: 15644,9 km",
                                                     "Percorso lungo: 180" + deg + "\nEllissoide WGS84: 0,0" + deg,
                                                     "Percorso lungo: 0" + deg + "\nEllissoide WGS84: 180,0" + deg};
    // a field letter beyond R puts the point past the pole, off the ellipsoid
    const QString off = "Ellissoide WGS84: nessun valore, un locator \u00e8 fuori dalla griglia";
    // Z counts 25, which puts the latitude at 25 * 10 - 90 = 160 degrees. The spherical formulas
    // still give numbers, so the classic results and the long path stay and only the ellipsoid
    // line is replaced.
    QTest::newRow("off the grid") << "ZZ00AA" << "JN61FV" << italian << QStringList{"11281", "143", "49"}
                                  << QStringList{"Percorso corto in miglia: 7010 mi\nPercorso lungo: 28751 km, 17865 mi\n" + off,
                                                 "Percorso lungo: 323" + deg + "\n" + off,
                                                 "Percorso lungo: 229" + deg + "\n" + off};
}

void Form1Test::resultsTellMoreOnHover() {
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, tips);
    // Copies the default locale before it is changed and puts it back when the function is left,
    // including the early return of a failed QCOMPARE, so the later rows are not affected.
    const auto restoreLocale = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
    QLocale::setDefault(locale);
    // The order is tied to tips[i % 3] below: each caption stands three places after the number it
    // describes, Label4 after SSQRB and so on.
    const char* names[] = {"SSQRB", "SSLocalAzi", "SSDXAzi", "Label4", "Label5", "Label6"};
    for (const char* name : names)
        QVERIFY2(control<QLabel>(name)->toolTip().isEmpty(), name);  // nothing to tell before a computation
    typeLocators(home, dx);
    QTest::keyClick(control<QLineEdit>("DxLocator"), Qt::Key_Return);
    QCOMPARE(results(), shown);  // the classic numbers, as ever
    for (int i = 0; i < 6; ++i) {
        const QString tip = control<QLabel>(names[i])->toolTip();
        QCOMPARE(tip, tips[i % 3]);
        if (i < 3)  // a caption shows its tip as the number does: no need to wait for it too
            QCOMPARE(hover(names[i]), tip);
        QCOMPARE(control<QLabel>(names[i])->accessibleDescription(), tip);
    }
}

int Form1Test::tooltipLongMiles() {
    // The long path is the second line of the tooltip, so ^ and $ must match at line breaks.
    // "Percorso lungo: 33296 km, 20689 mi" yields 20689; the wording for coinciding points has no
    // digits, does not match and yields -1.
    static const QRegularExpression longPath(QStringLiteral("^Percorso lungo: \\d+ km, (\\d+) mi$"),
                                             QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = longPath.match(control<QLabel>("SSQRB")->toolTip());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

void Form1Test::longPathMilesAreTheLibrarys_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    // Taken from the arc and not from the rounded kilometres: 38849 / 1.609344 is 24139.6, which
    // would round to 24140 where the first row wants 24139.
    QTest::addColumn<int>("miles");
    // 38849 km and 20768 km converted would give one mile more than their arcs do
    QTest::newRow("JN61FV-JO62QM") << "JN61FV" << "JO62QM" << 24139;
    QTest::newRow("nearly antipodal") << "JN61FV" << "AE18QC" << 12904;
    QTest::newRow("Rome to New England") << "JN61FV" << "FN31PR" << 20689;
    QTest::newRow("across the 180th meridian") << "QF56OD" << "BL11BH" << 19801;
    QTest::newRow("neighbours") << "JN61FV" << "JN61FW" << 24872;
}

void Form1Test::longPathMilesAreTheLibrarys() {
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(int, miles);
    typeLocators(home, dx);
    QTest::keyClick(control<QLineEdit>("DxLocator"), Qt::Key_Return);
    QCOMPARE(tooltipLongMiles(), miles);
    const double library = ComputeLongPath(DecodeLocator(home.toStdString()), DecodeLocator(dx.toStdString())).Miles;
    // The fixed number and the library's are both checked, so a change that moved the window and
    // the library together would still be caught. The comparison has no tolerance worth speaking
    // of, so Miles has to come as a whole number.
    QCOMPARE(double(miles), library);
}

void Form1Test::longPathMilesOverASeededSweep() {
    // A fixed seed makes a failing pair come back on the next run of the same build. Another
    // compiler or standard library may draw other locators, since neither the distribution's
    // algorithm nor the order in which the picks below are evaluated is laid down.
    std::mt19937 rng(20261226);
    // n must be the length of the text passed in; the distribution includes both ends, hence n -
    // 1.
    auto pick = [&](const char* from, int n) { return QChar(from[std::uniform_int_distribution<int>(0, n - 1)(rng)]); };
    auto locator = [&] {
        return QString() + pick("ABCDEFGHIJKLMNOPQR", 18) + pick("ABCDEFGHIJKLMNOPQR", 18) + pick("0123456789", 10) +
               pick("0123456789", 10) + pick("ABCDEFGHIJKLMNOPQRSTUVWX", 24) + pick("ABCDEFGHIJKLMNOPQRSTUVWX", 24);
    };
    for (int i = 0; i < 2000; ++i) {
        const QString home = locator(), dx = locator();
        // Uses one window for all the pairs and skips the key events, so the tooltip also has to
        // be renewed by each computation.
        form_->typeAndCompute(home, dx);
        const LongPathResult library = ComputeLongPath(DecodeLocator(home.toStdString()), DecodeLocator(dx.toStdString()));
        // A pair without a direction, such as the same locator twice, has no long path in the
        // tooltip, and tooltipLongMiles() then gives -1. The message names the pair that failed.
        QVERIFY2(tooltipLongMiles() == (library.HasDirection ? library.Miles : -1), qPrintable(home + " " + dx));
    }
}

void Form1Test::noBrowserIsToldWithTheAddress_data() {
    // Normally the body of a shell script. Two values are special: one that starts with
    // "recording" keeps the fixture's platform calls, and an empty one writes no script at all.
    QTest::addColumn<QString>("opener");  // what stands in for the desktop's xdg-open
    QTest::addColumn<bool>("told");
    QTest::newRow("reported failure") << "recording, failing" << true;
#ifndef _WIN32
    QTest::newRow("xdg-open fails") << "exit 4" << true;
    QTest::newRow("no xdg-open") << "" << true;
    QTest::newRow("xdg-open opens") << "printf %s \"$1\" > \"${0%/*}/opened\"" << false;
#endif
}

void Form1Test::noBrowserIsToldWithTheAddress() {
    QFETCH(QString, opener);
    QFETCH(bool, told);
    QTemporaryDir bin;
    // Restores PATH on every way out of the function. It is declared after bin and so runs first,
    // before the directory that PATH names is removed.
    const auto restorePath = qScopeGuard([path = qgetenv("PATH")] { qputenv("PATH", path); });
    PlatformCalls* calls = &platform_;
#ifndef _WIN32
    if (!opener.startsWith("recording")) {
        // the desktop's own opener, on a PATH that holds nothing but the stand-in
        calls = LinuxPlatformCalls();
        if (!opener.isEmpty()) {
            QFile script(bin.filePath("xdg-open"));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n" + opener.toUtf8() + "\n");
            // Closed before anything can run it: the text must have been written out, and Linux
            // refuses to execute a file that is still open for writing.
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin.path()));
    }
#endif
    // Affects only the row that keeps the recording calls; the others go through the real opener.
    platform_.shellFails = true;
    // Form1 is given its platform calls when it is constructed, so choosing others means building
    // a new window.
    delete form_;
    form_ = new Form1(*calls);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    typeLocators("JN61FV", "FN31PR");
    QTest::keyClick(control<QLineEdit>("DxLocator"), Qt::Key_Return);
    // Gathers what the user would see changed: both fields, the results, a tooltip, the on-top
    // flag and whether the window shows. It is taken before the click and compared after it.
    auto state = [&] {
        return QStringList{control<QLineEdit>("LxLocator")->text(), control<QLineEdit>("DxLocator")->text(),
                           results().join(' '), control<QLabel>("SSQRB")->toolTip(),
                           QString::number(form_->onTopFlag()), QString::number(form_->isVisible())};
    };
    const QStringList before = state();

    ModalWatcher watcher;
    QTest::mouseClick(control<QLabel>("VopHomePct"), Qt::LeftButton, {}, QPoint(20, 20));
    if (told) {
        // Polls, because the opener is a process of its own and its failure may be known only
        // after the click has returned.
        QTRY_VERIFY(watcher.seen());
        QCOMPARE(watcher.box().title, QStringLiteral("Sito web"));
        QCOMPARE(watcher.box().icon, QMessageBox::Information);
        QCOMPARE(watcher.box().text, QStringLiteral("Non \u00e8 stato possibile aprire il browser.\n"
                                                    "Per visitare il sito, apri questo indirizzo:\n" VELMORA_HOME_URL));
    } else {
        QTRY_VERIFY(QFile::exists(bin.filePath("opened")));
        QTest::qWait(300);  // time for a late report of failure, which must not come
        QVERIFY(!watcher.seen());
        // Read only after the wait above: the shell creates the file before printf fills it, so
        // its existence alone does not mean that the address is there.
        QFile opened(bin.filePath("opened"));
        QVERIFY(opened.open(QIODevice::ReadOnly));
        QCOMPARE(opened.readAll(), QByteArray(VELMORA_HOME_URL));
    }
    QCOMPARE(state(), before);
    // Asks the form and not the application, which has no focus widget while the window is
    // inactive, as it may be just after a box has closed.
    QCOMPARE(form_->focusWidget(), control<QWidget>("VopHomePct"));
}

void Form1Test::mistypedLocatorGetsAHint_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("shown");  // computed with FN31PR as DX
    // Only the first position at fault is named. "JN6" and "JN6IFV" share this hint, one lacking
    // its fourth character and the other having a letter there.
    const QString digit = "Posizione 4: ci vuole una cifra da 0 a 9";
    // The hint is advice and blocks nothing: the locator is still computed, with other numbers
    // than JN61FV gives.
    QTest::newRow("letter for a digit") << "JN6IFV" << digit << QStringList{"6794", "302", "59"};
    QTest::newRow("half typed") << "JN6" << digit << QStringList{};
    QTest::newRow("field only") << "JN" << "Posizione 3: ci vuole una cifra da 0 a 9" << QStringList{};
    QTest::newRow("one subsquare letter") << "JN61F" << "Posizione 6: ci vuole una lettera da A a X"
                                          << QStringList{};
    QTest::newRow("field beyond R") << "SS00AA" << "Posizione 1: ci vuole una lettera da A a R" << QStringList{};
    QTest::newRow("valid, lower case") << "jn61fv" << "" << QStringList{"6736", "301", "58"};
    // Four characters are a complete locator and bring no hint, while three or five are a pair cut
    // in half and do.
    QTest::newRow("valid square") << "JN61" << "" << QStringList{};
}

void Form1Test::mistypedLocatorGetsAHint() {
    QFETCH(QString, typed);
    QFETCH(QString, hint);
    QFETCH(QStringList, shown);
    auto* home = control<QLineEdit>("LxLocator");
    QSignalSpy changes(home, &QLineEdit::textChanged);
    typeText(home, typed);
    // A hint that rewrote or corrected the text would raise further changes, so the count must
    // equal the number of keys.
    QCOMPARE(changes.count(), typed.size());  // one change a key, as without hints
    QCOMPARE(home->toolTip(), hint);
    QCOMPARE(home->accessibleDescription(), hint);
    if (!hint.isEmpty())
        QCOMPARE(hover("LxLocator"), hint);
    // Rows without expected numbers stop at the hint. The others go on to compute, and the valid
    // DX field must not pick up a hint of its own.
    if (!shown.isEmpty()) {
        QTest::keyClick(home, Qt::Key_Tab);
        typeText(control<QLineEdit>("DxLocator"), "FN31PR");
        QTest::keyClick(control<QLineEdit>("DxLocator"), Qt::Key_Return);
        QCOMPARE(results(), shown);
        QCOMPARE(control<QLineEdit>("DxLocator")->toolTip(), QString());
    }
    home->clear();  // an emptied field has nothing to say
    QCOMPARE(home->toolTip(), QString());
}

// Provides main() with a QApplication and runs the slots. The moc include has to follow the class,
// because a Q_OBJECT class defined in a .cpp file gets its generated code compiled in the same
// file.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
