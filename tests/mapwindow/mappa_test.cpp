// The map window as a user meets it: opened from the menu, following the computations,
// clicks on the map (a mark, the DX, the antenna), zoom, the beam, the night, saving, what
// it keeps, and a whole log drawn on it.
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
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
#include "tool_window.h"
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
    void clicksThatMeanIt();
    void readoutToAPixel();
    void logOnTheMap();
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
    // the pointer to a pixel of the canvas, through the map's own window: on offscreen a
    // move by the cursor's position would go to whichever window was made first there
    void moveTo(MappaFrm* map, QPoint at) { QTest::mouseMove(map->windowHandle(), canvas(map)->mapTo(map, at)); }
    // the map's right-button menu at a pixel: its entries, and the one chosen (if any)
    // "Apri log..." with a path typed in its dialog; the box that follows, if asked for
    void openThroughDialog(MappaFrm* map, const QString& path, std::unique_ptr<ModalWatcher>* box = nullptr);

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
    VERIFY_NO_WINDOW_LEFT_OPEN();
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

void MappaTest::clicksThatMeanIt() {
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
    moveTo(map, at);
    QTRY_VERIFY2(Control<QLabel>(map, "Readout")->text().startsWith(QLatin1String(target)),
                 qPrintable(Control<QLabel>(map, "Readout")->text()));
    QVERIFY(Control<QLabel>(map, "Readout")->text().contains(QStringLiteral(" km")));

    // a click that only brings the map forward changes nothing
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QTest::mouseClick(canvas(map), Qt::LeftButton, {}, at);
    QVERIFY(!canvas(map)->mark());
    QVERIFY(Control<QLabel>(map, "Punto")->text().isEmpty());
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QLatin1String("FN31PR"));

    // with the map in front, a click marks the place and tells it, the DX stays
    map->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(map));
    QApplication::processEvents();  // the activation reaches the map's controls
    moveTo(map, at + QPoint(30, 20));
    moveTo(map, at);
    QTest::mouseClick(canvas(map), Qt::LeftButton, {}, at);
    QVERIFY(canvas(map)->mark());
    const QString marked = Control<QLabel>(map, "Punto")->text();
    QVERIFY2(marked.startsWith(QStringLiteral("Punto: ") + QLatin1String(target)) && marked.contains(QStringLiteral(" km")) &&
                 marked.endsWith(QStringLiteral("\u00b0")),
             qPrintable(marked));
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QLatin1String("FN31PR"));

    // a double-click makes it the DX
    QTest::mouseDClick(canvas(map), Qt::LeftButton, {}, at);
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QLatin1String(target));
    // computed as typing it and pressing Enter would
    const QrbResult qrb = ComputeQrb(DecodeLocator("JN61FV"), DecodeLocator(target));
    QCOMPARE(Control<QLabel>(form_, "SSQRB")->text(), QString::number(qrb.Qrb));
    QCOMPARE(Control<QLabel>(form_, "SSLocalAzi")->text(), QString::number(qrb.LocalAzi));
    QCOMPARE(form_->lastPair()->dx.lat, DecodeLocator(target).lat);
    QCOMPARE(QString::fromStdString(canvas(map)->request()->dxText), QLatin1String(target));
    QVERIFY(map->isVisible());

    // the right button: "Usa come DX"; the antenna only while "Rotore" is connected
    const char* other = "JN61HX";
    const QStringList entries = ContextMenuAt(canvas(map), pixelOf(map, other), QStringLiteral("Usa come DX"));
    QCOMPARE(entries, QStringList{QStringLiteral("Usa come DX")});
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QLatin1String(other));
    QSignalSpy turned(map, &MappaFrm::antennaTurnRequested);
    map->setRotorConnected(true);
    const QPoint east = canvas(map)->rect().center() + QPoint(100, 0);  // due east of home
    QCOMPARE(ContextMenuAt(canvas(map), east, QStringLiteral("Gira l'antenna qui")),
             (QStringList{QStringLiteral("Usa come DX"), QStringLiteral("Gira l'antenna qui")}));
    QCOMPARE(turned.size(), 1);
    const azmap::MapPoint km = canvas(map)->frame().toKm({double(east.x()), double(east.y())});
    QCOMPARE(turned.front().front().toDouble(), std::fmod(std::atan2(km.x, km.y) * 180 / M_PI + 360, 360));
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QLatin1String(other));  // the DX as it was
}

// The readout says no more than a pixel of the zoom can: the distance rounded to 1, 2 or 5
// times a power of ten no smaller than a pixel, the locator as long as a pixel resolves.
void MappaTest::readoutToAPixel() {
    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    map->resize(640, 700);
    QTRY_COMPARE(canvas(map)->width(), 632);
    struct Case {
        const char* name;
        double radiusKm;
        int locatorLength;
    };
    const Case cases[] = {
        {"whole Earth", azmap::kRimKm, 4},  // some 70 km a pixel: squares of 111 km, not subsquares
        {"closest", azmap::kMinRadiusKm, 6},
    };
    for (const Case& c : cases) {
        map->setRadiusKm(c.radiusKm);
        QVERIFY(Control<QLabel>(map, "Readout")->text().isEmpty());  // what it said was for the old zoom
        const QPoint at = canvas(map)->rect().center() + QPoint(37, -61 + 10 * int(&c - cases));
        moveTo(map, at);
        const QString shown = Control<QLabel>(map, "Readout")->text();
        const azmap::MapFrame frame = canvas(map)->frame();
        const double kmPerPx = frame.radiusKm() / frame.radiusPx();
        const QStringList parts = shown.split(QStringLiteral("   "));
        QVERIFY2(parts.size() == 3 && parts[0].size() == c.locatorLength,
                 qPrintable(QString(c.name) + ": " + shown + QStringLiteral(", %1 km a pixel").arg(kmPerPx)));
        // the number, in steps of the rounding
        const double km = QString(parts[1]).remove(QStringLiteral(" km")).remove('.').replace(',', '.').toDouble();
        double step = std::pow(10, std::floor(std::log10(kmPerPx)));
        for (double m : {1.0, 2.0, 5.0, 10.0})
            if (m * step >= kmPerPx) {
                step *= m;
                break;
            }
        QVERIFY2(std::abs(km / step - std::round(km / step)) < 1e-6, qPrintable(QString(c.name) + ": " + shown));
        const azmap::MapPoint place = frame.toKm({double(at.x()), double(at.y())});
        QVERIFY2(std::abs(km - std::hypot(place.x, place.y)) <= step / 2 + 1e-9, qPrintable(QString(c.name) + ": " + shown));
    }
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

void MappaTest::openThroughDialog(MappaFrm* map, const QString& path, std::unique_ptr<ModalWatcher>* box) {
    ModalWatcher dialog([&](QWidget* d) {
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setFocus();  // where Enter then opens
        QTest::keyClicks(name, path);
        if (box)
            *box = std::make_unique<ModalWatcher>();  // the next one, after the dialog
    });
    QTest::mouseClick(Control<QPushButton>(map, "ApriLogCmd"), Qt::LeftButton);
    QVERIFY(dialog.seen());
    QApplication::processEvents();  // the legend laid out, and the map with it
}

void MappaTest::logOnTheMap() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    // a contest log: one QSO marked D, one without a locator
    write("gara.edi", "[REG1TEST;1]\r\nTName=Prova\r\nPCall=IQ0RM\r\nPWWLo=JN63GN\r\nPBand=144 MHz\r\n"
                      "[QSORecords;4]\r\n"
                      "260502;1402;I4XCC;1;59;001;59;101;;JN54MK;0;;N;N;\r\n"
                      "260502;1405;OE3XUA;1;59;002;59;102;;JN88EF;0;;N;N;\r\n"
                      "260502;1409;I4XCC;1;59;003;59;103;;JN54MK;0;;N;N;D\r\n"
                      "260502;1413;IZ3QFG;1;59;004;59;104;;;0;;N;N;\r\n");
    // a logbook of two bands, its records agreeing on MY_GRIDSQUARE; and one without it
    write("libro.adi", "<ADIF_VER:5>3.1.4<EOH>\n"
                       "<CALL:6>DL1ABC<QSO_DATE:8>20260607<TIME_ON:4>0812<BAND:2>2m<GRIDSQUARE:6>JO62QM<MY_GRIDSQUARE:6>JO31NF<EOR>\n"
                       "<CALL:6>ON4AVJ<QSO_DATE:8>20260607<TIME_ON:4>0833<BAND:4>70cm<GRIDSQUARE:6>JO20KX<MY_GRIDSQUARE:6>JO31NF<EOR>\n"
                       "<CALL:5>G4DEZ<QSO_DATE:8>20260607<TIME_ON:4>0851<BAND:2>2M<GRIDSQUARE:4>IO91<MY_GRIDSQUARE:6>jo31nf<EOR>\n");
    write("senzacasa.adi", "<CALL:3>K1A<GRIDSQUARE:4>FN31<EOR>\n");
    write("rotto.edi", "questo non \xc3\xa8 un log\n");

    form_->typeAndCompute("JN61FV", "FN31PR");
    MappaFrm* map = openMap();
    QVERIFY(map);
    map->setRadiusKm(azmap::kRimKm);
    auto* legend = Control<QLabel>(map, "Legenda");
    auto* bands = Control<QComboBox>(map, "BandaCmb");
    QVERIFY(!legend->isVisible() && !bands->isVisible());
    QVERIFY(!Control<QPushButton>(map, "ChiudiLogCmd")->isEnabled());

    // the contest log: centred on its PWWLo, what is drawn and what is not in the legend
    openThroughDialog(map, dir.filePath("gara.edi"));
    QVERIFY(canvas(map)->log());
    QCOMPARE(QString::fromStdString(canvas(map)->request()->homeText), QStringLiteral("JN63GN"));
    QVERIFY2(legend->isVisible() && legend->text().startsWith(QStringLiteral("gara.edi: 2 QSO disegnati; non disegnati "
                                                                           "1 doppio, 1 senza locator\nQuadrati: 2   ODX: "
                                                                           "OE3XUA JN88EF,")),
             qPrintable(legend->text()));
    QVERIFY(legend->text().endsWith(QStringLiteral("Casa: JN63GN (dal log)")));
    QVERIFY(!bands->isVisible());  // one band to a contest log
    azmap::MapScene scene = canvas(map)->scene(canvas(map)->width(), canvas(map)->height());
    QVERIFY(scene.log);
    QCOMPARE(scene.log->qsos.size(), 2u);
    QVERIFY(scene.log->qsos.back().odx);

    // hovering a QSO names it; a double-click on it makes its locator the DX
    const QPoint qso = pixelOf(map, "JN54MK");
    moveTo(map, qso + QPoint(2, -1));  // near enough to the mark
    QTRY_VERIFY2(Control<QLabel>(map, "Readout")->text().startsWith(QStringLiteral("I4XCC JN54MK   ")),
                 qPrintable(Control<QLabel>(map, "Readout")->text()));
    QVERIFY(Control<QLabel>(map, "Readout")->text().endsWith(QStringLiteral("2026-05-02 14:02 UTC")));
    QTest::mouseDClick(canvas(map), Qt::LeftButton, {}, qso + QPoint(2, -1));
    QCOMPARE(Control<QLineEdit>(form_, "DxLocator")->text(), QStringLiteral("JN54MK"));
    QCOMPARE(form_->lastPair()->dx.lat, DecodeLocator("JN54MK").lat);
    // the log stays with a new computation, and so does its home
    QVERIFY(canvas(map)->log());
    QCOMPARE(QString::fromStdString(canvas(map)->request()->homeText), QStringLiteral("JN63GN"));

    // a log that cannot be read is refused in a box, and the one shown stays
    std::unique_ptr<ModalWatcher> box;
    openThroughDialog(map, dir.filePath("rotto.edi"), &box);
    QVERIFY(box && box->seen());
    QVERIFY2(box->box().text.startsWith(QStringLiteral("Non \u00e8 stato possibile aprire il log:\n")) &&
                 box->box().text.contains(QStringLiteral("non \u00e8 un file ADIF")),
             qPrintable(box->box().text));
    QVERIFY(legend->text().startsWith(QStringLiteral("gara.edi")));
    const QString missing = dir.filePath("nessuno.edi");
    QCOMPARE(map->openLog(missing), missing + QStringLiteral(": file inesistente"));

    // the logbook replaces it; its bands, "tutte" first
    openThroughDialog(map, dir.filePath("libro.adi"));
    QCOMPARE(QString::fromStdString(canvas(map)->request()->homeText), QStringLiteral("JO31NF"));
    QVERIFY(bands->isVisible());
    QStringList items;
    for (int i = 0; i < bands->count(); ++i)
        items << bands->itemText(i);
    QCOMPARE(items, (QStringList{QStringLiteral("tutte"), QStringLiteral("2m"), QStringLiteral("70cm")}));
    QVERIFY2(legend->text().startsWith(QStringLiteral("libro.adi: 3 QSO disegnati\n")), qPrintable(legend->text()));
    // a band by the keyboard: its QSOs alone, on the map and in the legend
    bands->setFocus();
    QTest::keyClick(bands, Qt::Key_Down);
    QCOMPARE(canvas(map)->band(), std::string("2m"));
    QVERIFY2(legend->text().startsWith(QStringLiteral("libro.adi: 2 QSO disegnati\nQuadrati: 2   ODX: G4DEZ IO91,")),
             qPrintable(legend->text()));
    scene = canvas(map)->scene(canvas(map)->width(), canvas(map)->height());
    QCOMPARE(scene.log->qsos.size(), 2u);

    // a log whose records name no home is drawn from the main window's, and says so
    openThroughDialog(map, dir.filePath("senzacasa.adi"));
    QCOMPARE(QString::fromStdString(canvas(map)->request()->homeText), QStringLiteral("JN61FV"));
    QVERIFY2(legend->text().endsWith(QStringLiteral("(della finestra principale: i record non hanno MY_GRIDSQUARE)")),
             qPrintable(legend->text()));
    QVERIFY(!bands->isVisible());

    // "Chiudi log": the main window's stations again
    QTest::mouseClick(Control<QPushButton>(map, "ChiudiLogCmd"), Qt::LeftButton);
    QVERIFY(!canvas(map)->log());
    QVERIFY(!legend->isVisible());
    QCOMPARE(QString::fromStdString(canvas(map)->request()->homeText), QStringLiteral("JN61FV"));
    QVERIFY(!canvas(map)->scene(400, 400).log);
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
