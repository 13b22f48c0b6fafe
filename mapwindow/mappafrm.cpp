#include "mappafrm.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "azmap/map_file.h"
#include "geometry/maidenhead.h"
#include "mainwindow/toolkit/toolkit.h"
#include "mainwindow/toolkit/usersettings.h"
#include "mapdraw/map_file.h"
#include "mapwindow/mapcanvas.h"
#include "text/bearing.h"

namespace velmora {
namespace {

// One notch of the wheel, or one press of + or -, brings the rim this much closer.
constexpr double kZoomStep = 1.25;
constexpr int kDefaultBeamWidth = 30;
const QSize kDefaultSize(640, 700);

// The classic window keeps nothing; the map keeps its size, zoom and beam in its group.
QString key(const char* name) { return SettingsKey(kMapGroup, name); }

QString italian(double value, int decimals) { return QString::fromStdString(ItalianNumber(value, decimals)); }

// A moment of Qt's as the Sun's room counts it: the UTC date, and its seconds.
sun::UtcMoment momentOf(const QDateTime& t) {
    const QDateTime utc = t.toUTC();
    const QDate d = utc.date();
    return {{d.year(), d.month(), d.day()}, utc.time().msecsSinceStartOfDay() / 1000.0};
}

}  // namespace

MappaFrm::MappaFrm(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("MappaFrm"));
    setWindowTitle(QStringLiteral("Mappa"));
    createControls();
    const QSettings s = UserSettings();
    resize(kDefaultSize);  // the size the user chose is the placement's to give back
    MapArea->setRadiusKm(s.value(key("raggio"), azmap::kRimKm).toDouble());
    BeamWidth->setValue(s.value(key("fascio"), kDefaultBeamWidth).toInt());
    NotteChk->setChecked(s.value(key("notte"), false).toBool());  // drawn once shown
}

MappaFrm::~MappaFrm() { keepSettings(); }

void MappaFrm::createControls() {
    MapArea = Named(new MapCanvas(this), "MapArea");
    connect(MapArea, &MapCanvas::Hover, this, &MappaFrm::MapArea_Hover);
    connect(MapArea, &MapCanvas::Click, this, &MappaFrm::MapArea_Click);
    connect(MapArea, &MapCanvas::Wheel, this, &MappaFrm::MapArea_Wheel);

    Readout = Named(new QLabel(this), "Readout");
    Readout->setMinimumWidth(180);
    NotteChk = Named(new QCheckBox(QStringLiteral("Notte e linea grigia"), this), "NotteChk");
    NotteChk->setToolTip(QStringLiteral("La notte e il crepuscolo civile, ora o all'istante scelto in \u00abSole\u00bb"));
    connect(NotteChk, &QCheckBox::toggled, this, &MappaFrm::NotteChk_Click);
    BeamLbl = Named(new QLabel(QStringLiteral("Fascio:"), this), "BeamLbl");
    BeamWidth = Named(new QSpinBox(this), "BeamWidth");
    BeamWidth->setRange(5, 180);
    BeamWidth->setSuffix(QStringLiteral("\u00b0"));
    BeamWidth->setToolTip(QStringLiteral("Apertura del fascio dell'antenna"));
    BeamLbl->setBuddy(BeamWidth);
    connect(BeamWidth, &QSpinBox::valueChanged, this, &MappaFrm::BeamWidth_Change);
    ZoomOutCmd = Named(new QPushButton(QStringLiteral("\u2212"), this), "ZoomOutCmd");
    ZoomOutCmd->setToolTip(QStringLiteral("Allontana (tasto -)"));
    connect(ZoomOutCmd, &QPushButton::clicked, this, &MappaFrm::ZoomOutCmd_Click);
    ZoomInCmd = Named(new QPushButton(QStringLiteral("+"), this), "ZoomInCmd");
    ZoomInCmd->setToolTip(QStringLiteral("Avvicina (tasto +)"));
    connect(ZoomInCmd, &QPushButton::clicked, this, &MappaFrm::ZoomInCmd_Click);
    for (QPushButton* b : {ZoomOutCmd, ZoomInCmd}) {
        b->setFixedWidth(b->sizeHint().height() + 8);
        b->setFocusPolicy(Qt::NoFocus);  // the keyboard stays on the map
    }
    SaveCmd = Named(new QPushButton(QStringLiteral("Salva immagine..."), this), "SaveCmd");
    connect(SaveCmd, &QPushButton::clicked, this, &MappaFrm::SaveCmd_Click);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Readout, 1);
    bottom->addWidget(BeamLbl);
    bottom->addWidget(BeamWidth);
    bottom->addWidget(ZoomOutCmd);
    bottom->addWidget(ZoomInCmd);
    bottom->addWidget(SaveCmd);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(MapArea, 1);
    column->addLayout(bottom);
    column->addWidget(NotteChk, 0, Qt::AlignLeft);  // on a line of its own: the window no wider than it was
}

void MappaFrm::setStations(GeoPoint home, const QString& homeText, std::optional<GeoPoint> dx,
                           const QString& dxText) {
    azmap::MapRequest r;
    r.home = home;
    r.homeText = homeText.toStdString();
    r.dx = dx;
    r.dxText = dxText.toStdString();
    MapArea->setRequest(r);
    Readout->clear();
}

double MappaFrm::radiusKm() const { return MapArea->radiusKm(); }

void MappaFrm::setRadiusKm(double radiusKm) { MapArea->setRadiusKm(radiusKm); }

void MappaFrm::zoomIn() { setRadiusKm(radiusKm() / kZoomStep); }

void MappaFrm::zoomOut() { setRadiusKm(radiusKm() * kZoomStep); }

void MappaFrm::setBeamHeading(double azimuthDeg) {
    beamHeading_ = azimuthDeg;
    showBeam();
}

void MappaFrm::clearBeam() {
    beamHeading_.reset();
    showBeam();
}

void MappaFrm::showBeam() { MapArea->setBeam(beamHeading_, BeamWidth->value()); }

void MappaFrm::setNightTime(std::optional<QDateTime> utc) {
    nightTime_ = utc;
    showNight();
}

void MappaFrm::showNightBox() { NotteChk->setChecked(true); }

// Nothing is computed, nor any timer made, until the box is ticked with the window shown:
// the program's start never pays for the Sun.
void MappaFrm::showNight() {
    const bool following = NotteChk->isChecked() && !nightTime_ && isVisible();
    if (minute_ && !following)
        minute_->stop();
    if (!NotteChk->isChecked()) {
        MapArea->setNight(std::nullopt);
        return;
    }
    if (nightTime_) {
        MapArea->setNight(momentOf(*nightTime_));
        return;
    }
    if (!following)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QTime t = now.time();
    QDateTime minute = now;
    minute.setTime(QTime(t.hour(), t.minute()));
    MapArea->setNight(momentOf(minute));
    if (!minute_) {
        minute_ = new QTimer(this);
        minute_->setSingleShot(true);
        minute_->setTimerType(Qt::PreciseTimer);
        connect(minute_, &QTimer::timeout, this, &MappaFrm::showNight);
    }
    minute_->start(60000 - (t.second() * 1000 + t.msec()));  // at the next minute's start
}

QString MappaFrm::saveImage(const QString& path) {
    const std::string name = path.toStdString();
    std::optional<mapdraw::MapFileProblem> problem;
    if (!MapArea->request())
        problem = mapdraw::MapFileProblem{false, "nessuna mappa da salvare"};
    else
        problem = mapdraw::WriteMapFile(MapArea->scene(MapArea->width(), MapArea->height()), name);
    // the path as Windows writes it, and as the user typed it there
    return problem ? QString::fromStdString(problem->message(QDir::toNativeSeparators(path).toStdString())) : QString();
}

void MappaFrm::keepSettings() const {
    QSettings s = UserSettings();
    s.setValue(key("raggio"), radiusKm());
    s.setValue(key("fascio"), BeamWidth->value());
    s.setValue(key("notte"), NotteChk->isChecked());
}

void MappaFrm::keyPressEvent(QKeyEvent* event) {
    // + and - wherever they are on the keyboard, = as + without Shift on many layouts
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomIn(); break;
    case Qt::Key_Minus: zoomOut(); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void MappaFrm::hideEvent(QHideEvent* event) {
    keepSettings();
    QWidget::hideEvent(event);
    showNight();  // the clock stops with the window
}

void MappaFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showNight();
}

void MappaFrm::MapArea_Hover(std::optional<azmap::MapPoint> place) {
    const auto& request = MapArea->request();
    if (!place || !request) {
        Readout->clear();
        return;
    }
    const std::optional<GeoPoint> point = azmap::Projection(request->home).inverse(*place);
    const LocatorEncode locator = point ? EncodeLocator(ToLatLon(*point), 6) : LocatorEncode{};
    if (!locator) {
        Readout->clear();
        return;
    }
    const double bearing = std::atan2(place->x, place->y) / azmap::kRadPerDeg;
    Readout->setText(QStringLiteral("%1   %2 km   %3\u00b0")
                         .arg(QString::fromStdString(*locator.text), italian(std::hypot(place->x, place->y), 1),
                              QString::fromStdString(BearingText(bearing, DecimalMark::Comma))));
}

void MappaFrm::MapArea_Click(azmap::MapPoint place) {
    const auto& request = MapArea->request();
    if (!request)
        return;
    const std::optional<GeoPoint> point = azmap::Projection(request->home).inverse(place);
    if (!point)
        return;
    if (const LocatorEncode locator = EncodeLocator(ToLatLon(*point), 6))
        emit locatorChosen(QString::fromStdString(*locator.text));
}

void MappaFrm::MapArea_Wheel(int steps) { setRadiusKm(radiusKm() / std::pow(kZoomStep, steps)); }

void MappaFrm::ZoomInCmd_Click() { zoomIn(); }

void MappaFrm::ZoomOutCmd_Click() { zoomOut(); }

void MappaFrm::BeamWidth_Change(int) { showBeam(); }

void MappaFrm::NotteChk_Click(bool) { showNight(); }

void MappaFrm::SaveCmd_Click() {
    // the system's own dialog, as the user knows it; the type chosen in it gives the format
    const QString png = QStringLiteral("Immagine PNG (*.png)"), svg = QStringLiteral("Disegno SVG (*.svg)");
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = UserSettings().value(key("cartella"), pictures).toString();
    QString chosen;
    const QString typed = QFileDialog::getSaveFileName(this, QStringLiteral("Salva immagine"),
                                                       QDir(folder).filePath(QStringLiteral("mappa.png")),
                                                       png + QStringLiteral(";;") + svg, &chosen);
    if (typed.isEmpty())
        return;
    const azmap::MapFormat format = chosen == svg ? azmap::MapFormat::Svg : azmap::MapFormat::Png;
    const QString path = QString::fromStdString(azmap::NameForFormat(typed.toStdString(), format));
    if (const QString problem = saveImage(path); !problem.isEmpty())
        ShowMessageBox(this, QStringLiteral("Non \u00e8 stato possibile scrivere il file:\r") + problem,
                       QStringLiteral("Salva immagine"), QMessageBox::Critical);
    else
        UserSettings().setValue(key("cartella"), QFileInfo(path).absolutePath());  // where the next one starts
}

}  // namespace velmora
