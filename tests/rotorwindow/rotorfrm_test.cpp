// The rotator window, driven through its buttons: against a real rotctld (when
// with_rotctld.sh started one) and against fake servers that refuse, stay silent or break
// off, with the main window that opens it.
#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "fake_rotctld.h"
#include "geometry/window_field.h"
#include "mainwindow/form1.h"
#include "mainwindow/toolkit/usersettings.h"
#include "mapwindow/mapcanvas.h"
#include "mapwindow/mappafrm.h"
#include "modal_watcher.h"
#include "rotator/client.h"
#include "rotorwindow/compass.h"
#include "rotorwindow/rotorfrm.h"
#include "tool_window.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

constexpr int kTurnMs = 180 * 1000;  // the dummy's 180-degree turn takes 30 s; this is a bound
// An upper bound, not a delay: the waits return as soon as their condition holds, so a generous
// value costs time only when a test fails.
constexpr int kAnswerMs = 30 * 1000;

PairResults jn61fvToFn31pr() { return ComputePair(DecodeAsTheWindow("JN61FV"), DecodeAsTheWindow("FN31PR")); }

QString status(const QWidget* w) { return Control<QLabel>(w, "Stato")->text(); }

// Goes through key events as a user would, so the field's own handling of input runs. Ctrl+A
// selects the old address and the first key typed replaces it.
void typeAddress(QWidget* w, const QString& address) {
    auto* field = Control<QLineEdit>(w, "Indirizzo");
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, address);
}

// Qt ignores a mouse click on a disabled button without a word, so the state is checked first and
// the button's name given in the failure. QVERIFY2 returns from this helper only: the failure is
// recorded, and the calling test goes on to its next line.
void click(QWidget* w, const char* button) {
    auto* b = Control<QPushButton>(w, button);
    QVERIFY2(b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The offset field's text replaced by keys; the field, for what the test asks of it.
QDoubleSpinBox* typeOffset(QWidget* w, const QString& text) {
    // Focus and Ctrl+A come first so that the keys replace the old value instead of being added to
    // it. Callers compare value() afterwards where it matters that the text was understood as a
    // number.
    auto* offset = Control<QDoubleSpinBox>(w, "Offset");
    offset->setFocus();
    QTest::keyClick(offset, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(offset, text);
    return offset;
}

// The numeric address, because FakeRotctld listens on the IPv4 loopback only and "localhost" may
// resolve to ::1 first.
QString local(int port) { return QStringLiteral("127.0.0.1:%1").arg(port); }

// The rotator's own reading, asked apart from the window.
std::optional<double> rawPosition(int port) {
    // Opens a second connection beside the window's own, so it suits a server that takes several
    // clients; FakeRotctld serves one at a time and would leave this one waiting. The azimuth
    // comes back unfolded, which lets a test tell -58.6 from 301.4.
    rotator::Client c;
    if (!c.connect({"127.0.0.1", port}).ok())
        return std::nullopt;
    rotator::Position p;
    if (!c.position(p).ok())
        return std::nullopt;
    return p.azimuth;
}

// A rotator that is at once where it was sent (extended commands only, as the window
// sends them), until told to break the connection at the next poll.
class Follower {
public:
    // Only server_ is initialized here; the other members have their defaults below. The script
    // captures this and runs on the server's thread, not on the test's.
    Follower()
        : server_([this](const std::string& line) -> FakeRotctld::Answer {
              // Held for the whole answer: az_ and drop_ are used on the server's thread, while
              // dropAtTheNextPoll() writes from the test's.
              std::lock_guard<std::mutex> lock(mutex_);
              if (line == "\\dump_state")
                  return {"1\n1\nmin_az=-180.000000\nmax_az=450.000000\nmin_el=0.000000\nmax_el=90.000000\ndone\n"};
              if (line == "+p") {
                  // No bytes and close set: the window sees the connection end in the middle of a
                  // poll, with its question unanswered.
                  if (drop_)
                      return {"", true};
                  return {"get_pos:\nAzimuth: " + std::to_string(az_) + "\nElevation: 0.000000\nRPRT 0\n"};
              }
              // The prefix is three characters long, and stod stops at the blank before the
              // elevation: "+P 131.4 0" sets 131.4. The next poll reports that position, so a turn
              // is over at once.
              if (line.rfind("+P ", 0) == 0)
                  az_ = std::stod(line.substr(3));
              // Turns, stops and parks all get their echo and a zero report. Only a turn changes
              // az_; after a park the reading stays where it was.
              return {FakeRotctld::Echo(line) + "RPRT 0\n"};
          }) {}
    FakeRotctld& server() { return server_; }
    void dropAtTheNextPoll() {
        std::lock_guard<std::mutex> lock(mutex_);
        drop_ = true;
    }

private:
    std::mutex mutex_;
    double az_ = 0;
    bool drop_ = false;
    // Must stay the last member. Its constructor starts the thread that uses the mutex and the two
    // values, so they have to exist before it; on destruction it goes first and joins the thread
    // while they are still there.
    FakeRotctld server_;
};

// The direction of the map's wedge, from its first point (the centre) to its middle.
double wedgeHeading(const std::vector<azmap::Px>& wedge) {
    // Adds up the vectors from the centre to each point; the centre itself adds nothing, and the
    // two edges of the wedge balance about its middle. Screen y grows downwards, so it is negated,
    // and atan2(x, -y) counts clockwise from the top: a sum pointing left gives -90, which the
    // added turn makes 270.
    double x = 0, y = 0;
    for (const azmap::Px& p : wedge) {
        x += p.x - wedge.front().x;
        y += p.y - wedge.front().y;
    }
    return std::fmod(std::atan2(x, -y) * 180 / M_PI + 360, 360);
}

// The environment variable holds the path of the log. The file is opened and read afresh on each
// call, so a waiting macro can poll it while the server is still writing; a file that cannot be
// opened counts as "not there yet".
bool logHas(const char* variable, const QByteArray& what) {
    QFile log(QString::fromLocal8Bit(qgetenv(variable)));
    return log.open(QIODevice::ReadOnly) && log.readAll().contains(what);
}

}  // namespace

// Qt Test runs the private slots one by one in this order. A slot whose name ends in _data only
// fills the table for its namesake, which then runs once per row.
class RotoreFrmTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void turnsOnlyWithAPairAndAConnection();
    void realRotatorShortAndLongPathStopAndPark();
    void refusalsSayWhyAndKeepTheConnection_data();
    void refusalsSayWhyAndKeepTheConnection();
    void serversThatFailGiveTheirMessageWhileBothWindowsRespond_data();
    void serversThatFailGiveTheirMessageWhileBothWindowsRespond();
    void keepsTheAddressAndTheOffset();
    void movesWhatTheOldSpellingKept_data();
    void movesWhatTheOldSpellingKept();
    void theMainWindowOpensOneOwnedWindowAndNeverTurns();
    void theMapDrawsTheBeamWhileConnected();
    void theMapsMenuTurnsTheAntenna();
    void theAntennasHeadingIsTheReadingLessTheOffset();
    void aDroppedConnectionKeepsTheFocusAndTheLastPosition();
    void scollegaRightAfterCollegaHolds();
    void aParkEndsWhenTheRotatorStops();
    void anAddressThatNeverConnectedIsNotKept();
    void turnsToATypedAzimuth_data();
    void turnsToATypedAzimuth();
    void theCompassGrowsWithTheWindow();
    void thePresetsAreTheUsersOwn();
    void aKeptOffsetThatCannotBeIsReplaced_data();
    void aKeptOffsetThatCannotBeIsReplaced();

private:
    // Lives as long as the test object, so the settings file lasts through all the tests; the
    // directory is removed with it.
    QTemporaryDir settingsDir_;
    // Shared by the tests that build a Form1. Each calls reset() first, so that programEnds counts
    // only its own window's end.
    WindowFixture fixture_;
};

void RotoreFrmTest::initTestCase() {
    // The path must be set before the first settings object is made, since it does not affect
    // those that already exist. The last check matters because cleanup() clears whatever file
    // UserSettings() opens.
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QVERIFY(UserSettings().fileName().startsWith(settingsDir_.path()));  // not the user's own
}

void RotoreFrmTest::cleanup() {
    // Runs after each test and each data row, so the next one starts from the default address, a
    // zero offset and empty presets. Several tests compare against those defaults.
    UserSettings().clear();
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

void RotoreFrmTest::turnsOnlyWithAPairAndAConnection() {
    FakeRotctld server(FakeRotctld::Rotator("-180.000000", "450.000000"));
    RotoreFrm w;
    w.show();
    auto* corto = Control<QPushButton>(&w, "PercorsoCorto");
    auto* lungo = Control<QPushButton>(&w, "PercorsoLungo");
    QCOMPARE(w.windowTitle(), QStringLiteral("Rotore"));
    QCOMPARE(Control<QLineEdit>(&w, "Indirizzo")->text(), QStringLiteral("localhost:4533"));
    // Three steps are needed before a turn is offered, and each is checked apart: no pair and no
    // connection here, then a pair alone, then both.
    QVERIFY(!corto->isEnabled() && !lungo->isEnabled());
    QVERIFY(Control<QLabel>(&w, "Direzioni")->text().startsWith(QStringLiteral("Nessun calcolo")));

    w.setPair(jn61fvToFn31pr());
    QVERIFY(!corto->isEnabled());  // not connected yet
    QCOMPARE(Control<QLabel>(&w, "Direzioni")->text(), QString::fromUtf8("Percorso corto 301,4\u00b0, lungo 121,4\u00b0"));

    // Set up before connecting, so that the first signal is counted. Exactly one is expected:
    // repeated readings must not announce the connection again.
    QSignalSpy connection(&w, &RotoreFrm::connectionChanged);
    typeAddress(&w, local(server.port()));
    click(&w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    QCOMPARE(connection.count(), 1);
    QCOMPARE(connection.at(0).at(0).toBool(), true);
    QVERIFY(corto->isEnabled() && lungo->isEnabled());

    // the offset is added to what is sent; the status says where the antenna goes
    auto* offset = typeOffset(&w, QStringLiteral("10"));
    QCOMPARE(offset->value(), 10.0);
    // from the keyboard, as a contester turns it between two QSOs
    w.activateWindow();
    // Alt shortcuts reach only the active window; without this wait the key could be lost on a
    // slow desktop.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The long path's key. The pair's 121.4 plus the offset of 10 is 131.4, which lies inside the
    // limits and is sent as it is; the status names the direction first and the rotator's own
    // figure in brackets.
    QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(status(&w), QString::fromUtf8("In rotazione verso 121,4\u00b0 (rotore 131,4\u00b0)"),
                              kAnswerMs);
    const std::vector<std::string> received = server.received();
    QVERIFY(std::find(received.begin(), received.end(), "+P 131.4 0") != received.end());

    // Two equal locators have no direction between them. The buttons must go off though the
    // connection still holds, because there is nothing to send.
    const std::optional<PairResults> coincident = ComputePair(DecodeAsTheWindow("JN61FV"), DecodeAsTheWindow("JN61FV"));
    w.setPair(coincident);
    QVERIFY(!corto->isEnabled() && !lungo->isEnabled());
    QCOMPARE(Control<QLabel>(&w, "Direzioni")->text(),
             QString::fromUtf8("Nessuna direzione: i punti coincidono o un locator \u00e8 fuori dalla griglia"));
    w.close();
}

void RotoreFrmTest::realRotatorShortAndLongPathStopAndPark() {
    // Zero if the variable is unset or no number, and the test is then skipped rather than failed.
    const int port = qEnvironmentVariableIntValue("VELMORA_ROTCTLD_PORT");
    if (port == 0)
        QSKIP("no rotctld: run through with_rotctld.sh");
    RotoreFrm w;
    w.show();
    w.setPair(jn61fvToFn31pr());
    QSignalSpy positions(&w, &RotoreFrm::positionChanged);
    QSignalSpy connection(&w, &RotoreFrm::connectionChanged);
    typeAddress(&w, local(port));
    click(&w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    QVERIFY2(status(&w).contains(QString::fromUtf8("-180,0\u00b0..450,0\u00b0")), qPrintable(status(&w)));

    // raw is what the rotator reads, shown what the window says. The first turn ends at -58.6 on
    // the rotator and at 301,4 in the window: the same direction, reached by the shorter way from
    // the start.
    const struct {
        const char* button;
        double raw;
        const char* shown;
    } turns[] = {{"PercorsoCorto", -58.6, "301,4\u00b0"}, {"PercorsoLungo", 121.4, "121,4\u00b0"}};
    for (const auto& t : turns) {
        click(&w, t.button);
        QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Arrivato: ") + QString::fromUtf8(t.shown)),
                                 kTurnMs);
        // Asked of the server itself, so the check does not rest on the window's word. The margin
        // of one degree allows for a rotator that stops close to its target.
        const std::optional<double> raw = rawPosition(port);
        QVERIFY(raw);
        QVERIFY2(std::fabs(*raw - t.raw) <= 1.0, qPrintable(QString::number(*raw)));
    }
    // Without this the loop below would pass on an empty list. The readings go negative during the
    // first turn, so the loop shows that the signal carries the folded heading.
    QVERIFY(!positions.isEmpty());
    for (const QList<QVariant>& p : positions)
        QVERIFY(p.at(0).toDouble() >= 0 && p.at(0).toDouble() < 360);

    click(&w, "Ferma");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w) == QStringLiteral("Rotore fermato"), kAnswerMs);
    // The status alone would only show that the window believes it; the server's log shows that
    // the command got through to the rotator's driver.
    QTRY_VERIFY_WITH_TIMEOUT(logHas("VELMORA_ROTCTLD_LOG", "dummy_rot_stop"), kAnswerMs);
    click(&w, "Parcheggia");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w) == QStringLiteral("In parcheggio"), kAnswerMs);
    QTRY_VERIFY_WITH_TIMEOUT(logHas("VELMORA_ROTCTLD_LOG", "dummy_rot_park"), kAnswerMs);

    click(&w, "Scollega");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w) == QStringLiteral("Scollegato"), kAnswerMs);
    // One signal for connecting and one for disconnecting. A disconnect asked for by the user also
    // clears the position, unlike a connection that breaks, where the last reading stays.
    QCOMPARE(connection.count(), 2);
    QCOMPARE(connection.at(1).at(0).toBool(), false);
    QCOMPARE(Control<QLabel>(&w, "Posizione")->text(), QStringLiteral("---"));
    w.close();
}

void RotoreFrmTest::refusalsSayWhyAndKeepTheConnection_data() {
    QTest::addColumn<QString>("minAz");
    QTest::addColumn<QString>("maxAz");
    QTest::addColumn<bool>("refuseTurns");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("sent");
    // In 0 to 180 neither 301.4 nor -58.6 fits, so the window refuses by itself and names the
    // limits.
    QTest::newRow("out of its limits, nothing sent")
        << "0.000000" << "180.000000" << false
        << QString::fromUtf8("Il rotore non arriva a 301,4\u00b0: i suoi limiti sono 0,0\u00b0..180,0\u00b0") << false;
    // Here 301.4 is within the limits and the command goes out; it is the server that answers -1,
    // and the message carries its number.
    QTest::newRow("refused by the rotator")
        << "0.000000" << "360.000000" << true
        << QString::fromUtf8("Il rotore rifiuta 301,4\u00b0: valore non valido (RPRT -1), limiti 0,0\u00b0..360,0\u00b0")
        << true;
}

void RotoreFrmTest::refusalsSayWhyAndKeepTheConnection() {
    QFETCH(QString, minAz);
    QFETCH(QString, maxAz);
    QFETCH(bool, refuseTurns);
    QFETCH(QString, says);
    QFETCH(bool, sent);
    FakeRotctld server(FakeRotctld::Rotator(minAz.toStdString(), maxAz.toStdString(), refuseTurns));
    RotoreFrm w;
    w.show();
    w.setPair(jn61fvToFn31pr());
    typeAddress(&w, local(server.port()));
    click(&w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    click(&w, "PercorsoCorto");
    QTRY_COMPARE_WITH_TIMEOUT(status(&w), says, kAnswerMs);
    // The "+P " prefix with its capital and blank leaves out the "+p" polls, which go on in both
    // rows. Looking at the wire tells a refusal made by the window from one made by the rotator,
    // whatever the status says.
    bool anyTurn = false;
    for (const std::string& line : server.received())
        anyTurn |= line.rfind("+P ", 0) == 0;
    QCOMPARE(anyTurn, sent);
    QVERIFY(Control<QPushButton>(&w, "Ferma")->isEnabled());  // still connected
    w.close();
}

void RotoreFrmTest::serversThatFailGiveTheirMessageWhileBothWindowsRespond_data() {
    QTest::addColumn<int>("behaviour");  // 0 silent, 1 half a line then closed, 2 nobody there
    QTest::addColumn<QString>("says");
    QTest::newRow("silent") << 0 << "Nessuna risposta dal rotore";
    QTest::newRow("half a line, then closed") << 1 << "Connessione persa con 127.0.0.1:";
    QTest::newRow("nobody listening") << 2 << "Connessione rifiutata da 127.0.0.1:";
    QTest::newRow("not rotctld") << 3 << "Risposta non valida: non sembra rotctld";
}

void RotoreFrmTest::serversThatFailGiveTheirMessageWhileBothWindowsRespond() {
    QFETCH(int, behaviour);
    QFETCH(QString, says);
    // Held by pointer so that one row can end the server before the window connects.
    auto server = std::make_unique<FakeRotctld>([behaviour](const std::string&) {
        if (behaviour == 3)  // another server on rotctld's port
            return FakeRotctld::Answer{"SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n"};
        // The bytes stop inside the third line and the connection closes, so the window is left
        // with a dump that cannot be completed.
        return behaviour == 0 ? FakeRotctld::Answer{} : FakeRotctld::Answer{"1\n1\nmin_az=0", true};
    });
    // Read before the server may be destroyed. Its port is then very likely still free, and a
    // connection to it is refused.
    const int port = server->port();
    if (behaviour == 2)
        server.reset();  // the port is free again: nobody there

    fixture_.reset();
    Form1 form(fixture_.platform);
    form.show();
    Control<QAction>(&form, "mnuRotore")->trigger();
    auto* w = form.findChild<RotoreFrm*>(QStringLiteral("RotoreFrm"));
    QVERIFY(w && w->isVisible());
    typeAddress(w, local(port));
    click(w, "Collega");
    // while the window waits for its rotator (3 s at most), both windows take the keyboard
    QTest::keyClicks(Control<QLineEdit>(&form, "LxLocator"), QStringLiteral("JN61FV"));
    // The keys went in while the answer was still awaited. If the connection were made on the
    // thread of the windows, they would freeze and the texts would not be there yet.
    QCOMPARE(Control<QLineEdit>(&form, "LxLocator")->text(), QStringLiteral("JN61FV"));
    auto* offset = Control<QDoubleSpinBox>(w, "Offset");
    // One step up from the default of zero, hence 1.0.
    QTest::keyClick(offset, Qt::Key_Up);
    QCOMPARE(offset->value(), 1.0);
    // Only the start is compared, because the messages about the connection go on with the port,
    // which differs from run to run.
    QTRY_VERIFY_WITH_TIMEOUT(status(w).startsWith(says), kAnswerMs);
    QVERIFY(Control<QPushButton>(w, "Collega")->isEnabled());  // ready to try again
    QVERIFY(!Control<QPushButton>(w, "Ferma")->isEnabled());
    form.close();
    // Closing the main window ends the program once, even with the rotator window open and its
    // connection failed.
    QCOMPARE(fixture_.programEnds, 1);
}

void RotoreFrmTest::keepsTheAddressAndTheOffset() {
    FakeRotctld server(FakeRotctld::Rotator("0.000000", "360.000000"));
    {
        // The inner block destroys this window before the next is built, so the values can only
        // have come from the settings. The address is kept because it connected.
        RotoreFrm w;
        w.show();
        typeAddress(&w, local(server.port()));
        click(&w, "Collega");
        QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
        auto* offset = typeOffset(&w, QStringLiteral("-12,5"));
        // Typed with a comma, read as a number: the field takes the Italian decimal sign.
        QCOMPARE(offset->value(), -12.5);
        w.close();
    }
    RotoreFrm again;
    QCOMPARE(Control<QLineEdit>(&again, "Indirizzo")->text(), local(server.port()));
    QCOMPARE(Control<QDoubleSpinBox>(&again, "Offset")->value(), -12.5);
}

void RotoreFrmTest::movesWhatTheOldSpellingKept_data() {
    QTest::addColumn<QVariantMap>("old");  // under "rotore/", as earlier versions kept them
    QTest::addColumn<QVariantMap>("now");  // under "Rotore/"
    QTest::addColumn<QString>("address");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QVariantMap>("moved");  // the "Rotore" group afterwards
    const QVariantMap none;
    // -7.5 is exact in binary, so it can be compared as a number and as text without a margin.
    const QVariantMap both{{"indirizzo", "127.0.0.1:4600"}, {"offset", -7.5}};
    QTest::newRow("address and offset") << both << none << "127.0.0.1:4600" << -7.5 << both;
    QTest::newRow("a key the window does not read")
        << QVariantMap{{"altro", "x"}} << none << "localhost:4533" << 0.0 << QVariantMap{{"altro", "x"}};
    QTest::newRow("the new spelling wins, the rest moves")
        << both << QVariantMap{{"indirizzo", "127.0.0.1:4700"}} << "127.0.0.1:4700" << -7.5
        << QVariantMap{{"indirizzo", "127.0.0.1:4700"}, {"offset", -7.5}};
}

void RotoreFrmTest::movesWhatTheOldSpellingKept() {
    QFETCH(QVariantMap, old);
    QFETCH(QVariantMap, now);
    QFETCH(QString, address);
    QFETCH(double, offset);
    QFETCH(QVariantMap, moved);
    {
        // old first: where keys ignore case (Windows) both spellings are one key, set last by the new
        QSettings s = UserSettings();
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            s.setValue(QStringLiteral("rotore/") + it.key(), it.value());
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            s.setValue(SettingsKey(kRotorGroup, qPrintable(it.key())), it.value());
    }
    // Building the window is enough to move the old keys; it is not shown.
    RotoreFrm w;
    QCOMPARE(Control<QLineEdit>(&w, "Indirizzo")->text(), address);
    QCOMPARE(Control<QDoubleSpinBox>(&w, "Offset")->value(), offset);

    QSettings s = UserSettings();
    s.sync();
    QFile file(s.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is read as plain text, because where QSettings ignores case it would find the group
    // under either spelling. Only the raw section header shows which one is in use.
    const QByteArray text = file.readAll();
    QVERIFY2(text.contains("[Rotore]") && !text.contains("[rotore]"), text.constData());
    s.beginGroup(kRotorGroup);
    QVariantMap kept;
    for (const QString& key : s.allKeys())
        kept.insert(key, s.value(key));
    // Keys first, so that one left over or lost shows even when all the values that remain are
    // right.
    QCOMPARE(kept.keys(), moved.keys());
    // Compared as text: values read from an INI file come back as strings, while the table holds a
    // double.
    for (auto it = moved.cbegin(); it != moved.cend(); ++it)
        QCOMPARE(kept.value(it.key()).toString(), it.value().toString());
}

void RotoreFrmTest::theMainWindowOpensOneOwnedWindowAndNeverTurns() {
    FakeRotctld server(FakeRotctld::Rotator("-180.000000", "450.000000"));
    fixture_.reset();
    Form1 form(fixture_.platform);
    form.show();
    form.typeAndCompute(QStringLiteral("JN61FV"), QStringLiteral("FN31PR"));
    QAction* item = Control<QAction>(&form, "mnuRotore");
    // Triggered twice on purpose: the second must find the window already there instead of making
    // another.
    item->trigger();
    item->trigger();
    const QList<RotoreFrm*> windows = form.findChildren<RotoreFrm*>();
    QCOMPARE(windows.size(), 1);
    RotoreFrm* w = windows.first();
    QVERIFY(w->isWindow() && w->isVisible());  // a window of its own, owned by the main one
    QCOMPARE(w->parentWidget(), &form);
    // With a pair computed by the main window the label names both locators; a pair handed over by
    // setPair() alone shows only the directions.
    QCOMPARE(Control<QLabel>(w, "Direzioni")->text(),
             QString::fromUtf8("JN61FV \u2192 FN31PR: corto 301,4\u00b0, lungo 121,4\u00b0"));

    typeAddress(w, local(server.port()));
    click(w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    // A new pair while connected must change the directions shown and nothing else: the antenna
    // moves only when asked.
    form.typeAndCompute(QStringLiteral("JN61FV"), QStringLiteral("JN45FL"));
    QVERIFY(!Control<QLabel>(w, "Direzioni")->text().contains(QString::fromUtf8("301,4\u00b0")));
    QTest::qWait(1200);  // two polls: a turn would have gone out by now
    // Both forms of the command are looked for, plain and extended. Polls are in the list too and
    // pass.
    for (const std::string& line : server.received())
        QVERIFY2(line.rfind("P ", 0) != 0 && line.rfind("+P ", 0) != 0, line.c_str());
    form.close();
    QCOMPARE(fixture_.programEnds, 1);
}

void RotoreFrmTest::theMapDrawsTheBeamWhileConnected() {
    FakeRotctld server(FakeRotctld::Rotator("-180.000000", "450.000000"));
    fixture_.reset();
    Form1 form(fixture_.platform);
    form.show();
    form.typeAndCompute(QStringLiteral("JN61FV"), QStringLiteral("FN31PR"));
    // the map opened first, the rotator second: the beam must follow either way round
    Control<QAction>(&form, "mnuMappa")->trigger();
    Control<QAction>(&form, "mnuRotore")->trigger();
    auto* map = form.findChild<MappaFrm*>();
    auto* w = form.findChild<RotoreFrm*>(QStringLiteral("RotoreFrm"));
    QVERIFY(map && w);
    auto* canvas = Control<MapCanvas>(map, "MapArea");
    // The scene is asked for anew each time at a fixed size, so the result does not depend on how
    // large the window is. With no connection there is no beam.
    QVERIFY(canvas->scene(400, 400).beam.empty());

    typeAddress(w, local(server.port()));
    click(w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(!canvas->scene(400, 400).beam.empty(), kAnswerMs);
    click(w, "Scollega");
    // The beam must go when the connection does, or the map would show a direction nobody is
    // reading.
    QTRY_VERIFY_WITH_TIMEOUT(canvas->scene(400, 400).beam.empty(), kAnswerMs);
    form.close();
    QCOMPARE(fixture_.programEnds, 1);
}

void RotoreFrmTest::theMapsMenuTurnsTheAntenna() {
    Follower rotator;
    fixture_.reset();
    Form1 form(fixture_.platform);
    form.show();
    form.typeAndCompute(QStringLiteral("JN61FV"), QStringLiteral("FN31PR"));
    // connected before the map is opened: the map knows it all the same
    Control<QAction>(&form, "mnuRotore")->trigger();
    auto* w = form.findChild<RotoreFrm*>(QStringLiteral("RotoreFrm"));
    QVERIFY(w);
    // the turn is to the bearing clicked: the rotator is sent it plus the offset
    typeOffset(w, QStringLiteral("10"));
    typeAddress(w, local(rotator.server().port()));
    click(w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    Control<QAction>(&form, "mnuMappa")->trigger();
    auto* map = form.findChild<MappaFrm*>();
    QVERIFY(map);
    // The click position below comes from the canvas's frame, which has its true size only once
    // the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(map));
    auto* canvas = Control<MapCanvas>(map, "MapArea");
    // east of home, within the disc however small the window, on the map's right-button menu
    const azmap::MapFrame frame = canvas->frame();
    // Seven tenths of the radius to the right of the centre: clear of home and of the rim at any
    // size.
    const QPoint east(qRound(frame.centre().x + 0.7 * frame.radiusPx()), qRound(frame.centre().y));
    QCOMPARE(ContextMenuAt(canvas, east, QStringLiteral("Gira l'antenna qui")),
             (QStringList{QStringLiteral("Usa come DX"), QStringLiteral("Gira l'antenna qui")}));
    // The bearing is worked out from the pixel after rounding, not taken as 90, since rounding can
    // move the point slightly off due east. In kilometres y points north, so atan2(x, y) counts
    // clockwise from north.
    const azmap::MapPoint km = canvas->frame().toKm({double(east.x()), double(east.y())});
    const double bearing = std::atan2(km.x, km.y) * 180 / M_PI;
    // The command carries the offset and the status below does not. For a bearing of exactly 90
    // the line would be "+P 100.0 0" and the window would say 90,0.
    const std::string sent = "+P " + QString::number(bearing + 10, 'f', 1).toStdString() + " 0";
    QTRY_COMPARE_WITH_TIMEOUT(status(w), QStringLiteral("Arrivato: %1\u00b0").arg(bearing, 0, 'f', 1).replace('.', ','),
                              kAnswerMs);
    const std::vector<std::string> received = rotator.server().received();
    QVERIFY2(std::find(received.begin(), received.end(), sent) != received.end(), sent.c_str());

    // once the connection ends, the menu has no turn in it
    click(w, "Scollega");
    QTRY_VERIFY_WITH_TIMEOUT(!w->isConnected(), kAnswerMs);
    // The menu is asked for at the same point, so only the connection can account for the missing
    // entry.
    QCOMPARE(ContextMenuAt(canvas, east, QString()), QStringList{QStringLiteral("Usa come DX")});
    form.close();
    QCOMPARE(fixture_.programEnds, 1);
}

void RotoreFrmTest::theAntennasHeadingIsTheReadingLessTheOffset() {
    Follower rotator;
    fixture_.reset();
    Form1 form(fixture_.platform);
    form.show();
    form.typeAndCompute(QStringLiteral("JN61FV"), QStringLiteral("KO64MM"));  // 40,1 degrees
    Control<QAction>(&form, "mnuMappa")->trigger();
    Control<QAction>(&form, "mnuRotore")->trigger();
    auto* map = form.findChild<MappaFrm*>();
    auto* w = form.findChild<RotoreFrm*>(QStringLiteral("RotoreFrm"));
    QVERIFY(map && w);
    QSignalSpy headings(w, &RotoreFrm::positionChanged);
    typeOffset(w, QStringLiteral("10"));
    typeAddress(w, local(rotator.server().port()));
    click(w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    click(w, "PercorsoCorto");
    // 40.1 plus 10 is sent as 50.1, and the Follower reads back 50.1. Every display must take the
    // 10 off again; one that did not would show 50,1.
    QTRY_COMPARE_WITH_TIMEOUT(status(w), QString::fromUtf8("Arrivato: 40,1\u00b0"), kAnswerMs);
    const std::vector<std::string> received = rotator.server().received();
    QVERIFY(std::find(received.begin(), received.end(), "+P 50.1 0") != received.end());  // the offset added
    QCOMPARE(Control<QLabel>(w, "Posizione")->text(), QString::fromUtf8("40,1\u00b0"));
    // 50.1 - 10 is not exactly 40.1 in binary, so the compass and the signal are compared with a
    // tiny margin.
    QVERIFY(std::fabs(*Control<Compass>(w, "Bussola")->azimuth() - 40.1) < 1e-9);
    QVERIFY(std::fabs(headings.last().at(0).toDouble() - 40.1) < 1e-9);
    const double wedge = wedgeHeading(Control<MapCanvas>(map, "MapArea")->scene(400, 400).beam);
    // The wedge is drawn on a projected map, and its heading is measured from the drawn points,
    // hence the wider margin. It is still far below the 10 degrees that a forgotten offset would
    // add.
    QVERIFY2(std::fabs(wedge - 40.1) < 0.5, qPrintable(QString::number(wedge)));
    form.close();
    QCOMPARE(fixture_.programEnds, 1);
}

void RotoreFrmTest::aDroppedConnectionKeepsTheFocusAndTheLastPosition() {
    Follower rotator;
    RotoreFrm w;
    w.show();
    w.setPair(jn61fvToFn31pr());
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    typeAddress(&w, local(rotator.server().port()));
    QTest::keyClick(Control<QLineEdit>(&w, "Indirizzo"), Qt::Key_Enter);
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    // Waits for a first reading, so that there is a last position to keep when the connection
    // breaks.
    QTRY_COMPARE_WITH_TIMEOUT(Control<QLabel>(&w, "Posizione")->text(), QString::fromUtf8("0,0\u00b0"), kAnswerMs);
    Control<QPushButton>(&w, "PercorsoCorto")->setFocus();
    QTest::keyClick(&w, Qt::Key_Tab);  // on to "Percorso lungo", as the operator moves
    // Focus is put on a button that the loss of the connection will disable. That is the case of
    // interest: Qt moves the focus on from a widget that is disabled.
    QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(&w, "PercorsoLungo"));
    rotator.dropAtTheNextPoll();
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Connessione persa")), kAnswerMs);
    // The focus must land on the button that connects again. Left to Qt it could end on a field
    // where the operator's next key changes something.
    QCOMPARE(QApplication::focusWidget(), Control<QPushButton>(&w, "Collega"));
    QVERIFY2(status(&w).contains(QStringLiteral("ultima posizione letta alle ")), qPrintable(status(&w)));
    auto* position = Control<QLabel>(&w, "Posizione");
    QCOMPARE(position->text(), QString::fromUtf8("0,0\u00b0"));
    // The text stays but is greyed, and the compass is marked stale, so an old reading does not
    // pass for a current one.
    QVERIFY(!position->isEnabled());  // greyed: no longer read
    QVERIFY(Control<Compass>(&w, "Bussola")->stale());
    // a key now starts a new connection; the offset is as it was
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // Had the focus moved to the offset, the Up key would have made it 1.0 and the next turn would
    // be off by a degree.
    QCOMPARE(Control<QDoubleSpinBox>(&w, "Offset")->value(), 0.0);
    w.close();
}

void RotoreFrmTest::scollegaRightAfterCollegaHolds() {
    FakeRotctld silent([](const std::string&) { return FakeRotctld::Answer{}; });
    RotoreFrm w(nullptr, {2000, 3600 * 1000});  // an hour: only the cancel ends the wait
    w.show();
    // Repeated because the cancel can fall at different moments of the connection's start, in its
    // thread or on the wire. Each run must end as a disconnect, not as an error.
    for (int run = 0; run < 10; ++run) {
        typeAddress(&w, local(silent.port()));
        click(&w, "Collega");
        click(&w, "Scollega");
        QTRY_COMPARE_WITH_TIMEOUT(status(&w), QStringLiteral("Scollegato"), kAnswerMs);
    }
    w.close();
}

void RotoreFrmTest::aParkEndsWhenTheRotatorStops() {
    Follower rotator;
    RotoreFrm w;
    w.show();
    typeAddress(&w, local(rotator.server().port()));
    click(&w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    click(&w, "Parcheggia");
    // The zero report to a park says only that the command was taken. This server's reading does
    // not change afterwards, so the window can see that the rotator stands still, and it must
    // leave "In parcheggio" for the final message.
    QTRY_COMPARE_WITH_TIMEOUT(status(&w), QString::fromUtf8("Parcheggiato: 0,0\u00b0"), kAnswerMs);
    w.close();
}

void RotoreFrmTest::anAddressThatNeverConnectedIsNotKept() {
    int port = 0;
    {
        // Started only to be given a free port; after the inner block nothing listens on it, and a
        // connection is refused at once.
        FakeRotctld gone(FakeRotctld::Rotator("0", "360"));
        port = gone.port();
    }
    {
        RotoreFrm w;
        w.show();
        typeAddress(&w, local(port));  // nobody listens there
        click(&w, "Collega");
        QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Connessione rifiutata")), kAnswerMs);
        w.close();
    }
    RotoreFrm again;
    // Back to the default, not the address typed: a mistyped one must not greet the user at the
    // next start.
    QCOMPARE(Control<QLineEdit>(&again, "Indirizzo")->text(), QStringLiteral("localhost:4533"));
}

void RotoreFrmTest::turnsToATypedAzimuth_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");  // empty: nothing sent
    QTest::addColumn<QString>("says");
    // The offset is 5 in all rows: 45.5 is sent as 50.5. 360 plus 5 folds to 5.0, and the window
    // calls the direction 0,0.
    QTest::newRow("with a comma") << "45,5" << "+P 50.5 0" << QString::fromUtf8("Arrivato: 45,5\u00b0");
    QTest::newRow("with a dot") << "45.5" << "+P 50.5 0" << QString::fromUtf8("Arrivato: 45,5\u00b0");
    QTest::newRow("north as 360") << "360" << "+P 5.0 0" << QString::fromUtf8("Arrivato: 0,0\u00b0");
    QTest::newRow("beyond a turn") << "400" << "" << "Vai a: serve un azimut da 0 a 360 gradi";
    QTest::newRow("no number") << "nord" << "" << "Vai a: serve un azimut da 0 a 360 gradi";
}

void RotoreFrmTest::turnsToATypedAzimuth() {
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, says);
    Follower rotator;
    RotoreFrm w;
    w.show();
    typeOffset(&w, QStringLiteral("5"));
    typeAddress(&w, local(rotator.server().port()));
    click(&w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    auto* field = Control<QLineEdit>(&w, "VaiA");
    QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);  // its label's key
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClicks(field, typed);
    QTest::keyClick(field, Qt::Key_Return);
    // For a refused entry the message appears while still connected, so it is the number and not
    // the connection that stops the turn.
    QTRY_COMPARE_WITH_TIMEOUT(status(&w), says, kAnswerMs);
    bool anyTurn = false;
    for (const std::string& line : rotator.server().received())
        anyTurn |= line.rfind("+P ", 0) == 0;
    // Checked apart from the exact command, so that a refused entry is shown to have sent no turn
    // at all, not merely none with the expected figure.
    QCOMPARE(anyTurn, !sent.isEmpty());
    if (!sent.isEmpty()) {
        const std::vector<std::string> received = rotator.server().received();
        QVERIFY(std::find(received.begin(), received.end(), sent.toStdString()) != received.end());
    }
    w.close();
}

void RotoreFrmTest::theCompassGrowsWithTheWindow() {
    RotoreFrm w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* compass = Control<Compass>(&w, "Bussola");
    // The compass at the window's opening size, the base for the growth measured below.
    const QRect small = compass->geometry();
    const QSize more(300, 200);
    w.resize(w.minimumSize() + more);
    QTRY_COMPARE(w.size(), w.minimumSize() + more);
    // The window gains 300 by 200 and the compass stays square, so it can take only the smaller
    // gain, 200 both ways. The loop below checks that the growth neither covers the other controls
    // nor pushes them out of the window.
    QCOMPARE(compass->size(), small.size() + QSize(200, 200));  // square, as large as the room allows
    const char* others[] = {"Posizione", "Direzioni", "Offset", "VaiA", "PercorsoCorto", "Parcheggia", "Stato"};
    for (const char* name : others) {
        const QRect r = Control<QWidget>(&w, name)->geometry();
        QVERIFY2(!r.intersects(compass->geometry()), name);
        QVERIFY2(w.rect().contains(r), name);
    }
    w.close();
}

void RotoreFrmTest::thePresetsAreTheUsersOwn() {
    Follower rotator;
    {
        RotoreFrm w;
        w.show();
        auto* first = Control<QPushButton>(&w, "Preset1");
        QCOMPARE(first->text(), QStringLiteral("&1 libero"));
        // Must exist before the click: the editor is modal, so mouseClick() does not return until
        // it is closed. The function fills in the box while the click is still waiting.
        ModalWatcher watcher([](QWidget* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Preset 1"));
            QTest::keyClicks(Control<QLineEdit>(box, "Nome"), QStringLiteral("JA"));
            QTest::keyClicks(Control<QLineEdit>(box, "Azimut"), QStringLiteral("35,5"));
        });
        QTest::mouseClick(first, Qt::LeftButton);  // an empty preset: its editor
        // If no box had opened, the function with its checks would not have run, and nothing else
        // here would say so directly.
        QVERIFY(watcher.seen());
        // The ampersand makes the digit the button's Alt key, which the second half of the test
        // uses; the name given by the user replaces only the words after it.
        QCOMPARE(first->text(), QStringLiteral("&1 JA"));
        QCOMPARE(Control<QPushButton>(&w, "Preset2")->text(), QStringLiteral("&2 libero"));
        w.close();
    }
    RotoreFrm w;  // kept between runs
    w.show();
    QCOMPARE(Control<QPushButton>(&w, "Preset1")->text(), QStringLiteral("&1 JA"));
    typeAddress(&w, local(rotator.server().port()));
    click(&w, "Collega");
    QTRY_VERIFY_WITH_TIMEOUT(status(&w).startsWith(QStringLiteral("Collegato")), kAnswerMs);
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The offset is zero in this window, so the preset's 35.5 goes out unchanged.
    QTest::keyClick(&w, Qt::Key_1, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(status(&w), QString::fromUtf8("Arrivato: 35,5\u00b0"), kAnswerMs);
    const std::vector<std::string> received = rotator.server().received();
    QVERIFY(std::find(received.begin(), received.end(), "+P 35.5 0") != received.end());
    w.close();
}

void RotoreFrmTest::aKeptOffsetThatCannotBeIsReplaced_data() {
    QTest::addColumn<QString>("kept");
    QTest::addColumn<double>("offset");
    QTest::addColumn<bool>("said");
    QTest::newRow("nan") << "nan" << 0.0 << true;  // once read as 180: the long path for the short
    QTest::newRow("infinite") << "inf" << 0.0 << true;
    QTest::newRow("beyond the range") << "200" << 0.0 << true;
    QTest::newRow("no number") << "dieci" << 0.0 << true;
    QTest::newRow("a good one") << "-12.5" << -12.5 << false;
}

void RotoreFrmTest::aKeptOffsetThatCannotBeIsReplaced() {
    QFETCH(QString, kept);
    QFETCH(double, offset);
    QFETCH(bool, said);
    // Written as text before the window is built, as a settings file would hold it; the window
    // reads it in its constructor.
    UserSettings().setValue(SettingsKey(kRotorGroup, "offset"), kept);
    RotoreFrm w;
    QCOMPARE(Control<QDoubleSpinBox>(&w, "Offset")->value(), offset);
    // The message quotes the kept text as it stood, so the user can see what was dropped. A good
    // value must bring no message.
    QCOMPARE(status(&w).contains(QStringLiteral("L'offset salvato (") + kept + QStringLiteral(")")), said);
    // The replacement is written back as well, so the next start finds a usable offset and does
    // not repeat the message.
    QCOMPARE(UserSettings().value(SettingsKey(kRotorGroup, "offset")).toDouble(), offset);
}

QTEST_MAIN(RotoreFrmTest)
#include "rotorfrm_test.moc"
