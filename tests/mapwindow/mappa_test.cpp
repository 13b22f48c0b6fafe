// The map window as a user meets it: opened from the menu, following the computations,
// a click on the map choosing the DX, zoom, the beam, the night, saving, and what it keeps.
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "azmap/drawing.h"
#include "geometry/locator.h"
#include "geometry/maidenhead.h"
#include "geometry/qrb.h"
#include "mainwindow/form1.h"
#include "mainwindow/toolkit/usersettings.h"
#include "mapwindow/mapcanvas.h"
#include "mapwindow/mappafrm.h"
#include "modal_watcher.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

class MappaTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensFromTheMenuAndFollows();
    void clickOnTheMapChoosesTheDx();
    void zoomStaysWithinItsBounds();
    void beamWedge();
    void nightFollowsTheBoxAndTheClock();
    void nightCostsNothingUntilShown();
    void savesPngAndSvg();
    void keepsSizeAndZoom();

private:
    MappaFrm* openMap();
    MapCanvas* canvas(MappaFrm* map) { return Control<MapCanvas>(map, "MapArea"); }
    // the pixel of the canvas where a locator's centre is drawn
    QPoint pixelOf(MappaFrm* map, const char* locator);

    QTemporaryDir settingsDir_;
    Form1* form_ = nullptr;
    WindowFixture env_;
};

void MappaTest::initTestCase() {
    // the map keeps its settings: here, not in the user's own
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QVERIFY(UserSettings().fileName().startsWith(settingsDir_.path()));
    // Qt's own dialog stands for the system's, which no test can fill in
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void MappaTest::init() {
    env_.reset();
    form_ = new Form1(env_.platform);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void MappaTest::cleanup() {
    delete form_;  // and the map it owns
    form_ = nullptr;
    QVERIFY2(WindowFixture::openWindows().isEmpty(), qPrintable(WindowFixture::openWindows().join(", ") + " left open"));
}

MappaFrm* MappaTest::openMap() {
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_))
        return nullptr;
    QTest::keyClick(form_, Qt::Key_S, Qt::AltModifier);
    auto* tools = Control<QMenu>(form_, "mnuStrumenti");
    if (!QTest::qWaitFor([&] { return tools->isVisible(); }, 5000))
        return nullptr;
    QTest::keyClick(tools, Qt::Key_M);
    auto* map = form_->findChild<MappaFrm*>();
    if (!map || !QTest::qWaitFor([&] { return map->isVisible() && map->isActiveWindow(); }, 5000))
        return nullptr;
    return map;
}

QPoint MappaTest::pixelOf(MappaFrm* map, const char* locator) {
    MapCanvas* c = canvas(map);
    const azmap::MapFrame frame = c->frame();
    const azmap::Projection projection(c->request()->home);
    const azmap::Px px = frame.toPx(projection.forward(ToGeoPoint(ParseLocator(locator).square->centre)));
    return {qRound(px.x), qRound(px.y)};
}

void MappaTest::opensFromTheMenuAndFollows() {
    form_->typeAndCompute("jn61fv", "fn31pr");
    MappaFrm* map = openMap();
    QVERIFY(map);
    QCOMPARE(map->windowTitle(), QStringLiteral("Mappa"));
    QVERIFY(!map->isModal());
    QCOMPARE(map->parentWidget(), form_);
    QVERIFY(map->isWindow());
    const auto& shown = canvas(map)->request();
    QVERIFY(shown);
    QCOMPARE(QString::fromStdString(shown->homeText), QStringLiteral("JN61FV"));
    QCOMPARE(QString::fromStdString(shown->dxText), QStringLiteral("FN31PR"));
    QCOMPARE(shown->dx->lat, form_->lastPair()->dx.lat);

    // a new computation in the main window moves the map with it
    form_->typeAndCompute("IN80DO", "RE78IR");
    QCOMPARE(QString::fromStdString(canvas(map)->request()->homeText), QStringLiteral("IN80DO"));
    QCOMPARE(canvas(map)->request()->home.lon, form_->lastPair()->home.lon);

    // the menu opens the same window again, not a second one
    map->close();
    QCOMPARE(openMap(), map);
    QCOMPARE(form_->findChildren<MappaFrm*>().size(), 1);
}

void MappaTest::clickOnTheMapChoosesTheDx() {
    QTest::mouseClick(Control<QCheckBox>(form_, "OnTopChk"), Qt::LeftButton);  // kept on top
    QCOMPARE(form_->onTopFlag(), -1);
    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    // close in with the keyboard: from the whole Earth down to the closest view
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(canvas(map), Qt::Key_Plus);
    QCOMPARE(map->radiusKm(), azmap::kMinRadiusKm);

    const char* target = "JN62KD";
    const QPoint at = pixelOf(map, target);
    // to the map's own window: on offscreen a move by the cursor's position would go to
    // whichever window was made first there
    QTest::mouseMove(map->windowHandle(), canvas(map)->mapTo(map, at));
    QTRY_VERIFY2(Control<QLabel>(map, "Readout")->text().startsWith(QLatin1String(target)),
                 qPrintable(Control<QLabel>(map, "Readout")->text()));
    QVERIFY(Control<QLabel>(map, "Readout")->text().contains(QStringLiteral(" km")));

    QTest::mouseClick(canvas(map), Qt::LeftButton, {}, at);
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QLatin1String(target));
    // computed as typing it and pressing Enter would
    const QrbResult qrb = ComputeQrb(DecodeLocator("JN61FV"), DecodeLocator(target));
    QCOMPARE(Control<QLabel>(form_, "SSQRB")->text(), QString::number(qrb.Qrb));
    QCOMPARE(Control<QLabel>(form_, "SSLocalAzi")->text(), QString::number(qrb.LocalAzi));
    QCOMPARE(form_->lastPair()->dx.lat, DecodeLocator(target).lat);
    QCOMPARE(QString::fromStdString(canvas(map)->request()->dxText), QLatin1String(target));
    QVERIFY(map->isVisible());
}

void MappaTest::zoomStaysWithinItsBounds() {
    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    map->setRadiusKm(azmap::kRimKm);
    QTest::keyClick(canvas(map), Qt::Key_Minus);
    QCOMPARE(map->radiusKm(), azmap::kRimKm);  // no farther than the whole Earth
    QTest::keyClick(canvas(map), Qt::Key_Equal);  // + without Shift
    QCOMPARE(map->radiusKm(), azmap::kRimKm / 1.25);
    // the wheel, a notch away from the user: one step closer
    const QPointF centre = QRectF(canvas(map)->rect()).center();
    QWheelEvent wheel(centre, canvas(map)->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas(map), &wheel);
    QCOMPARE(map->radiusKm(), azmap::kRimKm / 1.25 / 1.25);
    QTest::mouseClick(Control<QPushButton>(map, "ZoomOutCmd"), Qt::LeftButton);
    QCOMPARE(map->radiusKm(), azmap::kRimKm / 1.25);
}

void MappaTest::beamWedge() {
    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    QVERIFY(canvas(map)->scene(400, 400).beam.empty());
    Control<QSpinBox>(map, "BeamWidth")->setValue(60);
    map->setBeamHeading(90);
    const azmap::MapScene s = canvas(map)->scene(400, 400);
    QVERIFY(s.beam.size() > 3);
    // from the centre out to the rim, between 60 and 120 degrees
    QCOMPARE(s.beam.front().x, s.centre.x);
    QCOMPARE(s.beam.front().y, s.centre.y);
    const auto bearingOf = [&](azmap::Px p) { return std::atan2(p.x - s.centre.x, s.centre.y - p.y) * 180 / M_PI; };
    QVERIFY(std::abs(bearingOf(s.beam[1]) - 60) < 1e-9);
    QVERIFY(std::abs(bearingOf(s.beam.back()) - 120) < 1e-9);
    QVERIFY(std::abs(std::hypot(s.beam[1].x - s.centre.x, s.beam[1].y - s.centre.y) - s.radiusPx) < 1e-9);
    map->clearBeam();
    QVERIFY(canvas(map)->scene(400, 400).beam.empty());
}

void MappaTest::nightFollowsTheBoxAndTheClock() {
    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    map->setRadiusKm(azmap::kRimKm);  // half the Earth is always in the night
    const auto timers = [&] { return map->findChildren<QTimer*>(); };
    auto* box = Control<QCheckBox>(map, "NotteChk");
    QCOMPARE(box->text(), QStringLiteral("Notte e linea grigia"));
    QVERIFY(!box->isChecked());
    QVERIFY(!canvas(map)->night());
    QVERIFY(timers().isEmpty());  // nothing for the night until it is asked for
    QVERIFY(canvas(map)->scene(400, 400).night.empty());

    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // the present minute, and a timer for the next one
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto night = canvas(map)->night();
    QVERIFY(night);
    const QDateTime drawn(QDate(night->date.year, night->date.month, night->date.day),
                          QTime::fromMSecsSinceStartOfDay(static_cast<int>(night->seconds * 1000)), Qt::UTC);
    QVERIFY2(drawn.secsTo(now) >= 0 && drawn.secsTo(now) < 60 && drawn.time().second() == 0,
             qPrintable(drawn.toString(Qt::ISODate)));
    azmap::MapScene s = canvas(map)->scene(400, 400);
    QVERIFY(!s.night.empty());
    QVERIFY(s.sun);
    QCOMPARE(timers().size(), 1);
    QTimer* minute = timers().front();
    QVERIFY(minute->isActive());
    QVERIFY(minute->remainingTime() <= 60000);
    // the clock stops with the window, and goes on when it is shown again
    map->hide();
    QVERIFY(!minute->isActive());
    map->show();
    QVERIFY(minute->isActive());

    // a time chosen elsewhere: that instant, in UTC whatever its zone, and no clock
    map->setNightTime(QDateTime(QDate(2027, 1, 4), QTime(19, 30), Qt::OffsetFromUTC, 3600));
    QVERIFY(canvas(map)->night());
    QCOMPARE(canvas(map)->night()->date, (sun::Date{2027, 1, 4}));
    QCOMPARE(canvas(map)->night()->seconds, 18.5 * 3600);
    QVERIFY(!minute->isActive());
    s = canvas(map)->scene(400, 400);
    azmap::MapRequest fixed = *canvas(map)->request();
    fixed.width = fixed.height = 400;
    fixed.marginPx = 40;
    fixed.nightAt = sun::UtcMoment{{2027, 1, 4}, 18.5 * 3600};
    const azmap::MapScene expected = azmap::BuildScene(fixed);
    QCOMPARE(s.night.size(), expected.night.size());
    QCOMPARE(s.night.front().front().x, expected.night.front().front().x);
    QCOMPARE(s.sun->y, expected.sun->y);
    map->setNightTime(std::nullopt);  // the clock's again
    QVERIFY(minute->isActive());

    // unticked: no night, no clock
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QVERIFY(!canvas(map)->night());
    s = canvas(map)->scene(400, 400);
    QVERIFY(s.night.empty() && s.twilight.empty() && !s.sun);
    QVERIFY(!minute->isActive());
}

void MappaTest::nightCostsNothingUntilShown() {
    UserSettings().setValue(SettingsKey(kMapGroup, "notte"), true);
    {
        MappaFrm kept;  // made, not shown: the box as it was left, nothing drawn for it yet
        QVERIFY(Control<QCheckBox>(&kept, "NotteChk")->isChecked());
        QVERIFY(!canvas(&kept)->night());
        QVERIFY(kept.findChildren<QTimer*>().isEmpty());
    }
    UserSettings().setValue(SettingsKey(kMapGroup, "notte"), false);
}

void MappaTest::savesPngAndSvg() {
    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    QTemporaryDir out;
    QCOMPARE(map->saveImage(out.filePath("mappa.svg")), QString());
    QFile svg(out.filePath("mappa.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("FN31PR</text>"));
    QCOMPARE(map->saveImage(out.filePath("grande.PNG")), QString());  // the ending in any case
    QCOMPARE(QImage(out.filePath("grande.PNG")).size(), canvas(map)->size());

    // what was not written, and why: the name and the cause, nothing left behind
    QVERIFY(QDir(out.path()).mkdir(QStringLiteral("cartella.svg")));
    const struct {
        const char* name;
        const char* cause;
    } refused[] = {
        {"no/such/folder/mappa.png", "file inesistente"},
        {"mappa.jpg", "il nome deve finire in .png o .svg"},
        {"mappa", "il nome deve finire in .png o .svg"},  // as the tool, no ending is added
        {"cartella.svg", "\u00e8 una cartella"},
#ifndef Q_OS_WIN
        // a folder that is there, but not the user's to write in, not even root's (Wine
        // says of it that it is not there)
        {"/sys/mappa.png", "permesso negato"},
#endif
    };
    for (const auto& r : refused) {
        const QString path = QDir::isAbsolutePath(QString::fromUtf8(r.name)) ? QString::fromUtf8(r.name)
                                                                          : out.filePath(QString::fromUtf8(r.name));
        QCOMPARE(map->saveImage(path),
                 QDir::toNativeSeparators(path) + QStringLiteral(": ") + QString::fromUtf8(r.cause));
    }
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("cartella.svg"), QStringLiteral("grande.PNG"), QStringLiteral("mappa.svg")}));

    // through the button and its dialog, as a user would
    QString startedIn;  // the folder the last dialog opened in
    const auto saveThroughDialog = [&](const QString& path, std::unique_ptr<ModalWatcher>* box, bool svg = false) {
        ModalWatcher dialog([&](QWidget* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            QVERIFY(files);
            startedIn = files->directory().absolutePath();
            if (svg) {  // the second type, by the keyboard, before the name is typed
                auto* type = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(type);
                type->setFocus();
                QTest::keyClick(type, Qt::Key_Down);
                QCOMPARE(type->currentIndex(), 1);
            }
            auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setFocus();  // where Enter then saves
            name->clear();
            QTest::keyClicks(name, path);
            if (box)
                *box = std::make_unique<ModalWatcher>();  // the next one, after the dialog
        });
        QTest::mouseClick(Control<QPushButton>(map, "SaveCmd"), Qt::LeftButton);
        QVERIFY(dialog.seen());
    };
    const QString png = out.filePath("dal dialogo.png");
    saveThroughDialog(png, nullptr);
    QCOMPARE(QImage(png).size(), canvas(map)->size());
    // the first in the user's pictures, where the system has them; then where the last went
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (QFileInfo(pictures).isDir())
        QCOMPARE(startedIn, QDir(pictures).absolutePath());
    // a name without an ending takes the type chosen in the dialog
    saveThroughDialog(out.filePath("senza fine"), nullptr);
    QCOMPARE(startedIn, QDir(out.path()).absolutePath());
    QCOMPARE(QImage(out.filePath("senza fine.png")).size(), canvas(map)->size());
    // the type chosen wins over another type's ending
    saveThroughDialog(out.filePath("vecchia.png"), nullptr, true);
    QFile retyped(out.filePath("vecchia.png.svg"));
    QVERIFY(retyped.open(QIODevice::ReadOnly));
    QVERIFY(retyped.readAll().startsWith("<?xml"));
    QVERIFY(!QFileInfo::exists(out.filePath("vecchia.png")));
    saveThroughDialog(out.filePath("disegno"), nullptr, true);
    QFile drawn(out.filePath("disegno.svg"));
    QVERIFY(drawn.open(QIODevice::ReadOnly));
    QVERIFY(drawn.readAll().startsWith("<?xml"));
    // a failure's box names the cause
    const QString missing = out.filePath("nessuna/cartella.png");
    std::unique_ptr<ModalWatcher> box;
    saveThroughDialog(missing, &box);
    QVERIFY(box && box->seen());
    QCOMPARE(box->box().text, QStringLiteral("Non \u00e8 stato possibile scrivere il file:\n") +
                                  QDir::toNativeSeparators(missing) + QStringLiteral(": file inesistente"));
    QCOMPARE(box->box().icon, QMessageBox::Critical);
}

void MappaTest::keepsSizeAndZoom() {
    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    map->resize(560, 620);
    map->setRadiusKm(1234);
    Control<QSpinBox>(map, "BeamWidth")->setValue(45);
    QTest::mouseClick(Control<QCheckBox>(map, "NotteChk"), Qt::LeftButton);
    map->close();
    delete form_;
    form_ = new Form1(env_.platform);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    map = openMap();
    QVERIFY(map);
    QCOMPARE(map->size(), QSize(560, 620));
    QCOMPARE(map->radiusKm(), 1234.0);
    QCOMPARE(Control<QSpinBox>(map, "BeamWidth")->value(), 45);
    QVERIFY(Control<QCheckBox>(map, "NotteChk")->isChecked());
    QVERIFY(canvas(map)->night());  // drawn now that it is shown
}

QTEST_MAIN(MappaTest)
#include "mappa_test.moc"
