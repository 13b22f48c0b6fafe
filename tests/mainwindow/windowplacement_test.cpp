// Where the tool windows open: the rule on rectangles, then "Mappa" and "Rotore" opened from
// the menu as a user does, beside the main window and inside the screen, and what they keep.
#include <QAction>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "mainwindow/form1.h"
#include "mainwindow/toolkit/usersettings.h"
#include "mainwindow/toolkit/windowplacement.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// "name: x,y WxH in x,y WxH", for a failure to show where the window went
QByteArray where(const QWidget* w, const QRect& area) {
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return (w->objectName() + QStringLiteral(": ") + text(w->frameGeometry()) + QStringLiteral(" in ") + text(area))
        .toUtf8();
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<QRect>)

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void placesBeside_data();
    void placesBeside();
    void keepsInside_data();
    void keepsInside();
    void opensBesideTheMainWindowInsideTheScreen();
    void comesBackWithTheSizeTheUserChose();

private:
    QWidget* open(const char* item, const char* name);
    QRect area() const { return form_->screen()->availableGeometry(); }

    QTemporaryDir settingsDir_;
    Form1* form_ = nullptr;
    WindowFixture env_;
};

void WindowPlacementTest::initTestCase() {
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QVERIFY(UserSettings().fileName().startsWith(settingsDir_.path()));
}

void WindowPlacementTest::init() {
    UserSettings().clear();
    env_.reset();
    form_ = new Form1(env_.platform);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    // where a user with a small screen keeps it; centred, a big window has room on no side
    form_->move(area().topLeft());
    QTRY_COMPARE(form_->frameGeometry().topLeft(), area().topLeft());
}

void WindowPlacementTest::cleanup() {
    delete form_;
    form_ = nullptr;
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

// the tool's item of "Strumenti", as a user chooses it
QWidget* WindowPlacementTest::open(const char* item, const char* name) {
    Control<QAction>(form_, item)->trigger();
    auto* w = form_->findChild<QWidget*>(QString::fromLatin1(name));
    return w && QTest::qWaitForWindowExposed(w) ? w : nullptr;
}

void WindowPlacementTest::placesBeside_data() {
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<std::vector<QRect>>("others");
    QTest::addColumn<QRect>("placed");
    const QRect screen(0, 0, 1280, 984);  // 1280x1024 less a taskbar
    QTest::newRow("right, level with the owner")
        << QRect(100, 100, 300, 200) << QSize(400, 300) << QSize(200, 200) << screen << std::vector<QRect>{}
        << QRect(408, 100, 400, 300);
    QTest::newRow("left where the right has no room")
        << QRect(800, 100, 400, 200) << QSize(400, 300) << QSize(200, 200) << screen << std::vector<QRect>{}
        << QRect(392, 100, 400, 300);
    QTest::newRow("below a wide owner")
        << QRect(200, 100, 900, 200) << QSize(400, 300) << QSize(400, 300) << screen << std::vector<QRect>{}
        << QRect(200, 308, 400, 300);
    QTest::newRow("above an owner at the bottom")
        << QRect(200, 700, 900, 200) << QSize(400, 300) << QSize(400, 300) << screen << std::vector<QRect>{}
        << QRect(200, 392, 400, 300);
    QTest::newRow("moved up off the taskbar")
        << QRect(100, 700, 300, 200) << QSize(400, 500) << QSize(200, 200) << screen << std::vector<QRect>{}
        << QRect(408, 484, 400, 500);
    QTest::newRow("under the window already on the right")
        << QRect(100, 100, 300, 200) << QSize(300, 200) << QSize(300, 200) << screen
        << std::vector<QRect>{QRect(408, 100, 400, 300)} << QRect(408, 408, 300, 200);
    // a centred owner at 96 dpi, the map's default frame: shrunk into the side with most room
    QTest::newRow("shrunk beside rather than over the owner")
        << QRect(440, 387, 400, 250) << QSize(648, 730) << QSize(400, 300) << screen << std::vector<QRect>{}
        << QRect(848, 254, 432, 730);
    // a screen of 1600x1000 at 144 dpi; the area starts where the screen does not
    QTest::newRow("another origin")
        << QRect(1700, 40, 500, 300) << QSize(370, 220) << QSize(370, 220) << QRect(1600, 0, 1067, 627)
        << std::vector<QRect>{} << QRect(2208, 40, 370, 220);
    // 144 dpi on 1600x1000, the main window centred: no side holds the map's smallest, which
    // goes where it covers the least of it
    QTest::newRow("least over the owner")
        << QRect(349, 120, 368, 427) << QSize(656, 723) << QSize(508, 300) << QRect(0, 0, 1067, 667)
        << std::vector<QRect>{} << QRect(349, 367, 656, 300);
    // the same on 1280x1024: above would cover less, but the title bar and the menus too
    QTest::newRow("never over the owner's title bar and menus")
        << QRect(243, 128, 368, 434) << QSize(656, 723) << QSize(456, 278) << QRect(0, 0, 853, 683)
        << std::vector<QRect>{} << QRect(197, 405, 656, 278);
    // no side holds even the smallest: over the owner, but on the screen, at its full size
    QTest::newRow("no room anywhere")
        << QRect(0, 0, 1280, 984) << QSize(400, 300) << QSize(400, 300) << screen << std::vector<QRect>{}
        << QRect(880, 0, 400, 300);
}

void WindowPlacementTest::placesBeside() {
    QFETCH(QRect, owner);
    QFETCH(QSize, wanted);
    QFETCH(QSize, minimum);
    QFETCH(QRect, area);
    QFETCH(std::vector<QRect>, others);
    QFETCH(QRect, placed);
    const QRect got = PlaceBeside(owner, wanted, minimum, area, others);
    QCOMPARE(got, placed);
    QVERIFY(area.contains(got));
}

void WindowPlacementTest::keepsInside_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("inside");
    QTest::newRow("already inside") << QRect(100, 50, 400, 300) << QSize(100, 100) << QRect(100, 50, 400, 300);
    QTest::newRow("past the right and the bottom")
        << QRect(1000, 800, 400, 300) << QSize(100, 100) << QRect(880, 684, 400, 300);
    QTest::newRow("left of the screen") << QRect(-300, 20, 400, 300) << QSize(100, 100) << QRect(0, 20, 400, 300);
    QTest::newRow("larger than the screen")
        << QRect(100, 50, 1400, 1100) << QSize(100, 100) << QRect(0, 0, 1280, 984);
    QTest::newRow("smallest larger than the screen")
        << QRect(100, 50, 1400, 1100) << QSize(1300, 500) << QRect(0, 0, 1300, 984);
}

void WindowPlacementTest::keepsInside() {
    QFETCH(QRect, frame);
    QFETCH(QSize, minimum);
    QFETCH(QRect, inside);
    QCOMPARE(KeptInside(frame, minimum, QRect(0, 0, 1280, 984)), inside);
}

void WindowPlacementTest::opensBesideTheMainWindowInsideTheScreen() {
    QWidget* map = open("mnuMappa", "MappaFrm");
    QVERIFY(map);
    QWidget* rotor = open("mnuRotore", "RotoreFrm");
    QVERIFY(rotor);
    const QRect owner = form_->frameGeometry();
    for (QWidget* w : {map, rotor}) {
        const QRect frame = w->frameGeometry();
        QVERIFY2(area().contains(frame), where(w, area()).constData());
        QVERIFY2(!frame.intersects(owner), where(w, area()).constData());
        QCOMPARE(w->screen(), form_->screen());
    }
    // activating the main window leaves it uncovered: a locator can be typed at once
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void WindowPlacementTest::comesBackWithTheSizeTheUserChose() {
    // a size kept on a larger screen, where the user left the window
    const QSize big(800, 2000);
    UserSettings().setValue(SettingsKey(kMapGroup, "dimensione"), big);
    QWidget* map = open("mnuMappa", "MappaFrm");
    QVERIFY(map);
    QVERIFY2(area().contains(map->frameGeometry()), where(map, area()).constData());
    QVERIFY(map->height() < big.height());
    map->close();
    QCOMPARE(UserSettings().value(SettingsKey(kMapGroup, "dimensione")).toSize(), big);

    // what the user chooses is what comes back, moved and resized
    map = open("mnuMappa", "MappaFrm");
    QVERIFY(map);
    // whole pixels of the screen at 120 and 144 dpi too, where Windows rounds the others
    const QPoint place = area().topLeft() + QPoint(100, 48);
    const QSize size(520, 420);
    map->move(place);
    map->resize(size);
    QTRY_COMPARE(map->pos(), place);
    QTRY_COMPARE(map->size(), size);
    delete form_;  // the program's end, the map still open
    form_ = new Form1(env_.platform);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    map = open("mnuMappa", "MappaFrm");
    QVERIFY(map);
    QCOMPARE(map->pos(), place);
    QCOMPARE(map->size(), size);
}

QTEST_MAIN(WindowPlacementTest)
#include "windowplacement_test.moc"
