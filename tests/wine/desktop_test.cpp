// The main window on Windows' own platform with the real platform calls, run under Wine on
// a virtual desktop: what the recording fake stands in for in the other window tests, seen
// through user32 as Windows keeps it.
//
//   desktop_test BROWSER_RECORD VELMORA_EXE
// BROWSER_RECORD is the file the prefix's stand-in browser writes the URL it was given to
// (see run.sh); VELMORA_EXE the program, started to see how it ends.
#include <windows.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "mainwindow/form1.h"
#include "mainwindow/qrbmdl/qrbmdl.h"
#include "modal_watcher.h"
#include "settings/build_settings.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

QString gBrowserRecord;
QString gProgram;

HWND hwndOf(QWidget* w) { return reinterpret_cast<HWND>(w->winId()); }

// Keys as the keyboard gives them, to whichever window has the focus.
void pressKeys(std::initializer_list<WORD> down) {
    std::vector<INPUT> in;
    for (WORD vk : down) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        in.push_back(i);
    }
    for (auto it = down.end(); it != down.begin();) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

struct FindWindowOf {
    DWORD pid;
    HWND found = nullptr;
};

BOOL CALLBACK visibleWindowOf(HWND hwnd, LPARAM param) {
    auto* f = reinterpret_cast<FindWindowOf*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == f->pid && IsWindowVisible(hwnd)) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensAtTheTableSizeCentred();
    void onTopSetsAndClearsTheTopmostStyle();
    void pictureOpensTheHomePageThroughTheShell();
    void enterComputes();
    void infosOpensModallyAndItsOkCloses();
    void errorBoxShowsWithItsOk();
    void programEndsWithStatusZero_data();
    void programEndsWithStatusZero();

private:
    template <typename T>
    T* control(const char* name) {
        return Control<T>(form_, name);
    }

    Form1* form_ = nullptr;
    WindowFixture env_;
};

void DesktopTest::init() {
    form_ = new Form1(*Win32PlatformCalls());
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void DesktopTest::cleanup() {
    delete form_;
    form_ = nullptr;
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

void DesktopTest::opensAtTheTableSizeCentred() {
    const HWND hwnd = hwndOf(form_);
    QCOMPARE(GetDpiForWindow(hwnd), 96u);
    RECT client{};
    GetClientRect(hwnd, &client);
    QCOMPARE(QSize(client.right, client.bottom), form_->size());
    QCOMPARE(form_->centralWidget()->size(), QSize(370, 394));
    // centred on the screen, frame included. CenterForm knows the frame Qt computes for the
    // window's style; Wine draws its caption 4 px taller than that, so the centres may part
    // by half of it.
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    const QString where = QStringLiteral("%1,%2 to %3,%4 on %5x%6")
                              .arg(outer.left).arg(outer.top).arg(outer.right).arg(outer.bottom)
                              .arg(screenW).arg(screenH);
    QVERIFY2(std::abs(outer.left + outer.right - screenW) <= 4, qPrintable(where));
    QVERIFY2(std::abs(outer.top + outer.bottom - screenH) <= 4, qPrintable(where));
}

void DesktopTest::onTopSetsAndClearsTheTopmostStyle() {
    const HWND hwnd = hwndOf(form_);
    auto topmost = [&] { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    QVERIFY(!topmost());
    auto* box = control<QCheckBox>("OnTopChk");
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(topmost());
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!topmost());
}

void DesktopTest::pictureOpensTheHomePageThroughTheShell() {
    QFile::remove(gBrowserRecord);
    QTest::mouseClick(control<QLabel>("VopHomePct"), Qt::LeftButton, {}, QPoint(20, 20));
    // the shell starts the browser on its own
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(gBrowserRecord), 60000);
    QFile record(gBrowserRecord);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(record.readAll()).trimmed(), QStringLiteral(VELMORA_HOME_URL));
}

void DesktopTest::enterComputes() {
    QTest::keyClicks(control<QLineEdit>("LxLocator"), "JN61FV");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(control<QLineEdit>("DxLocator"), "FN31PR");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(control<QLabel>("SSQRB")->text(), QStringLiteral("6736"));
}

void DesktopTest::infosOpensModallyAndItsOkCloses() {
    HWND activeWhileOpen = nullptr, infoWindow = nullptr;
    bool mainBlocked = false;
    ModalWatcher watcher([&](QWidget* info) {
        activeWhileOpen = GetActiveWindow();
        infoWindow = hwndOf(info);
        mainBlocked = !IsWindowEnabled(hwndOf(form_));
        QTest::mouseClick(info->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    QTest::keyClick(form_, Qt::Key_Question, Qt::AltModifier);
    QMenu* info = control<QMenu>("mnuInfo");
    QTRY_VERIFY(info->isVisible());
    QTest::keyClick(info, Qt::Key_Return);
    QVERIFY(watcher.seen());
    QCOMPARE(watcher.box().objectName, QStringLiteral("InfoFrm"));
    QCOMPARE(activeWhileOpen, infoWindow);  // it has the keyboard
    QVERIFY(mainBlocked);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(IsWindowEnabled(hwndOf(form_)));
}

void DesktopTest::errorBoxShowsWithItsOk() {
    QTest::keyClicks(control<QLineEdit>("LxLocator"), "JN61FV");  // nothing computed yet
    ModalWatcher watcher;
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    QVERIFY(watcher.seen());
    QCOMPARE(watcher.box().icon, QMessageBox::Critical);
    QCOMPARE(watcher.box().buttons, QList<QString>({"OK"}));
    QVERIFY(!QApplication::activeModalWidget());
}

void DesktopTest::programEndsWithStatusZero_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Fine Programma") << "button";
    QTest::newRow("Alt+F, U") << "menu";
}

void DesktopTest::programEndsWithStatusZero() {
    QFETCH(QString, how);
    // where the button is, from this process's own copy of the window
    const QPoint button = control<QPushButton>("Command1")->geometry().center();
    const QPoint inWindow = control<QPushButton>("Command1")->parentWidget()->mapTo(form_, button);
    form_->hide();

    QProcess velmora;
    velmora.start(gProgram, {});
    QVERIFY2(velmora.waitForStarted(), qPrintable(velmora.errorString()));
    FindWindowOf f{static_cast<DWORD>(velmora.processId())};
    QTRY_VERIFY_WITH_TIMEOUT((EnumWindows(visibleWindowOf, reinterpret_cast<LPARAM>(&f)), f.found), 60000);
    SetForegroundWindow(f.found);
    QTRY_COMPARE_WITH_TIMEOUT(GetForegroundWindow(), f.found, 30000);
    if (how == "button") {
        const LPARAM at = MAKELPARAM(inWindow.x(), inWindow.y());
        PostMessageW(f.found, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(f.found, WM_LBUTTONUP, 0, at);
    } else {
        pressKeys({VK_MENU, 'F'});
        QTest::qWait(300);  // the menu opens
        pressKeys({'U'});
    }
    QVERIFY2(velmora.waitForFinished(60000), "Velmora is still running");
    QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(velmora.exitCode(), 0);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: desktop_test BROWSER_RECORD VELMORA_EXE [QTEST_OPTION...]\n");
        return 2;
    }
    gBrowserRecord = args.takeAt(1);
    gProgram = args.takeAt(1);
    DesktopTest test;
    return QTest::qExec(&test, args);
}

#include "desktop_test.moc"
