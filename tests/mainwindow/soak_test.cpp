// Long use of the real main window: a seeded random walk of user actions, with the
// window's invariants checked after every step; and repeated opening of the modal windows
// without growth. VELMORA_SOAK_SEED and VELMORA_SOAK_STEPS replay or lengthen a run. The
// Windows build runs fewer: under Wine a window opens some ten times slower than on Linux,
// and the same count would take most of a slow machine's test time.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

#include "mainwindow/form1.h"
#include "modal_watcher.h"
#include "type_text.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// Pieces of text a user might type or paste: plain, lower case, accented, other scripts,
// emoji beyond the basic plane, and punctuation.
const QStringList kPieces = {
    "J", "N", "6", "1", "F", "W", "jn", "o", "q", "m", "45", "AA", "xx", "9",
    QString::fromUtf8("\xC3\xA0"), QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xC3\x9F"),
    QString::fromUtf8("\xC3\xB1"), QString::fromUtf8("\xC5\x93"), QString::fromUtf8("\xE2\x82\xAC"),
    QString::fromUtf8("\xD0\x96"), QString::fromUtf8("\xE6\x97\xA5"), QString::fromUtf8("\xF0\x9F\x93\xA1"),
    QString::fromUtf8("\xF0\x9F\x98\x80"), "{", "?", " ", "-", "'",
};

#if defined(_WIN32)
constexpr int kWalkSteps = 5000;
constexpr int kOpenings = 200;
#else
constexpr int kWalkSteps = 20000;
constexpr int kOpenings = 1000;
#endif

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomUse();
    void modalWindowsLeaveNothingBehind();

private:
    WindowFixture env_;
};

void SoakTest::randomUse() {
    const quint32 seed = qEnvironmentVariableIsSet("VELMORA_SOAK_SEED")
                             ? quint32(qEnvironmentVariableIntValue("VELMORA_SOAK_SEED"))
                             : 20261222u;
    const int steps = qEnvironmentVariableIsSet("VELMORA_SOAK_STEPS")
                          ? qEnvironmentVariableIntValue("VELMORA_SOAK_STEPS")
                          : kWalkSteps;
    qInfo("soak seed %u, %d steps (replay with VELMORA_SOAK_SEED=%u)", seed, steps, seed);
    QRandomGenerator rng(seed);

    Form1 form(env_.platform);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* home = form.findChild<QLineEdit*>("LxLocator");
    auto* dx = form.findChild<QLineEdit*>("DxLocator");
    auto* onTop = form.findChild<QCheckBox*>("OnTopChk");
    auto* compute = form.findChild<QPushButton*>("esegui");
    auto* report = form.findChild<QPushButton*>("Command2");
    QAction* about = form.findChild<QAction*>("mnuAbout");
    auto* exitButton = form.findChild<QPushButton*>("Command1");
    QSignalSpy homeChanged(home, &QLineEdit::textChanged), dxChanged(dx, &QLineEdit::textChanged);
    // every control a click may land on, except the exit button
    const QStringList clickable = {"LxLocator", "DxLocator", "esegui", "Command2", "VopHomePct", "OnTopChk",
                                   "Label1",    "Label2",    "Label3", "SSQRB",    "Frame1"};
    const QRegularExpression wholeNumber(QStringLiteral("^(0|[1-9][0-9]{0,4})$"));

    QString action;
    auto fail = [&](int step, const char* what) {
        return QStringLiteral("seed %1, step %2 (%3): %4").arg(seed).arg(step).arg(action, QLatin1String(what));
    };
    for (int step = 0; step < steps; ++step) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        // Enter or Space on "Coordinate" and the menu open modal windows; close any that opens
        ModalWatcher watcher;
        const int kind = int(rng.bounded(100));
        if (focus == exitButton && ((kind >= 75 && kind < 83) || (kind >= 90 && kind < 94))) {
            // Enter or Space would press the exit button and end the walk, as a click would
            action = "tab past the exit button";
            QTest::keyClick(focus, Qt::Key_Tab);
        } else if (kind < 35) {
            QString text;
            for (int n = int(rng.bounded(1, 4)); n > 0; --n)
                text += kPieces[int(rng.bounded(kPieces.size()))];
            action = "type " + text;
            typeText(focus, text);
        } else if (kind < 40) {
            QString text;
            for (int n = int(rng.bounded(4, 12)); n > 0; --n)
                text += kPieces[int(rng.bounded(kPieces.size()))];
            action = "paste " + text;
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        } else if (kind < 55) {
            action = "tab";
            QTest::keyClick(focus, Qt::Key_Tab);
        } else if (kind < 63) {
            action = "shift+tab";
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (kind < 75) {
            const QString name = clickable[int(rng.bounded(clickable.size()))];
            action = "click " + name;
            QWidget* target = form.findChild<QWidget*>(name);
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
            if (name == "Command2" && target->isEnabled())
                QVERIFY2(watcher.seen(), qPrintable(fail(step, "no coordinate box")));
        } else if (kind < 83) {
            action = "enter";
            QTest::keyClick(focus, Qt::Key_Return);
        } else if (kind < 86) {
            action = "esc";
            QTest::keyClick(focus, Qt::Key_Escape);
        } else if (kind < 90) {
            action = "backspace";
            QTest::keyClick(focus, Qt::Key_Backspace);
        } else if (kind < 94) {
            action = "space";
            QTest::keyClick(focus, Qt::Key_Space);
            if (focus == report)
                QVERIFY2(watcher.seen(), qPrintable(fail(step, "no coordinate box")));
        } else if (kind < 97) {
            action = "click OnTopChk";
            QTest::mouseClick(onTop, Qt::LeftButton);
        } else {
            action = "Infos...";
            about->trigger();
            QVERIFY2(watcher.seen(), qPrintable(fail(step, "no information window")));
        }

        for (const char* name : {"SSQRB", "SSLocalAzi", "SSDXAzi"}) {
            const QString shown = form.findChild<QLabel*>(name)->text();
            QVERIFY2(shown == "000" || wholeNumber.match(shown).hasMatch(), qPrintable(fail(step, name)));
        }
        QVERIFY2((form.onTopFlag() == -1) == onTop->isChecked() &&
                     (form.onTopFlag() == 0 || form.onTopFlag() == -1),
                 qPrintable(fail(step, "OnTopFlag and the check box disagree")));
        const bool changed = !homeChanged.isEmpty() || !dxChanged.isEmpty();
        QVERIFY2(compute->isEnabled() == changed && report->isEnabled() == changed,
                 qPrintable(fail(step, "buttons do not follow the first change")));
        for (QLineEdit* field : {home, dx})
            QVERIFY2(field->text().size() <= 6 && (field->text().isEmpty() || !field->text().back().isHighSurrogate()),
                     qPrintable(fail(step, "field text broken")));
        QVERIFY2(!QApplication::activeModalWidget(), qPrintable(fail(step, "a modal window stayed open")));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(w == &form || !w->isVisible(), qPrintable(fail(step, "a window was left behind")));
        QVERIFY2(form.isVisible() && env_.programEnds == 0, qPrintable(fail(step, "the program ended")));
    }
}

void SoakTest::modalWindowsLeaveNothingBehind() {
    Form1 form(env_.platform);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(form.findChild<QLineEdit*>("LxLocator"), "JN61FV");
    auto* report = form.findChild<QPushButton*>("Command2");
    QAction* about = form.findChild<QAction*>("mnuAbout");
    auto cycle = [&](int times) {
        for (int i = 0; i < times; ++i) {
            {
                ModalWatcher watcher;
                about->trigger();
            }
            ModalWatcher watcher;
            QTest::mouseClick(report, Qt::LeftButton);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    cycle(50);  // let caches (fonts, styles, pixmaps) fill first
    const qsizetype widgets = QApplication::allWidgets().size();
    const long before = residentKiB();
    cycle(kOpenings);
    QCOMPARE(QApplication::allWidgets().size(), widgets);
    const long grown = residentKiB() - before;
#if defined(__SANITIZE_ADDRESS__)
    Q_UNUSED(grown);
    QSKIP("AddressSanitizer keeps freed memory in quarantine: resident size is not comparable");
#elif defined(_WIN32)
    Q_UNUSED(grown);  // no /proc for a Windows program: the widget count is the check
#else
    qInfo("resident memory grew by %ld KiB over %d openings of each window", grown, kOpenings);
    QVERIFY2(grown < 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
#endif
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
