#include "mappafrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <cmath>

#include "azmap/log_layer.h"
#include "azmap/map_file.h"
#include "azmap/readout.h"
#include "geometry/maidenhead.h"
#include "geometry/region1.h"
#include "logformats/edi.h"
#include "logformats/worked.h"
#include "mainwindow/toolkit/toolkit.h"
#include "mainwindow/toolkit/usersettings.h"
#include "mapdraw/map_file.h"
#include "mapwindow/mapcanvas.h"
#include "text/bearing.h"
#include "text/system_error_text.h"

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

// How near the pointer must be to a QSO's mark, in pixels, for the readout to name it.
constexpr double kQsoPickPx = 6;

QString text(const std::string& s) { return QString::fromStdString(s); }

// The bytes of a log as an ADIF reader's input.
logformats::adif::Read readFrom(std::string_view bytes) {
    return [bytes](char* to, std::size_t room) mutable {
        const std::size_t n = std::min(room, bytes.size());
        std::copy_n(bytes.data(), n, to);
        bytes.remove_prefix(n);
        return static_cast<long>(n);
    };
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
    connect(MapArea, &MapCanvas::DoubleClick, this, &MappaFrm::MapArea_DoubleClick);
    connect(MapArea, &MapCanvas::Menu, this, &MappaFrm::MapArea_Menu);
    Punto = Named(new QLabel(this), "Punto");
    ApriLogCmd = Named(new QPushButton(QStringLiteral("Apri log..."), this), "ApriLogCmd");
    ApriLogCmd->setToolTip(QStringLiteral("Un log EDI o ADIF sulla mappa: i QSO, i quadrati lavorati e l'ODX"));
    connect(ApriLogCmd, &QPushButton::clicked, this, &MappaFrm::ApriLogCmd_Click);
    ChiudiLogCmd = Named(new QPushButton(QStringLiteral("Chiudi log"), this), "ChiudiLogCmd");
    ChiudiLogCmd->setEnabled(false);
    connect(ChiudiLogCmd, &QPushButton::clicked, this, &MappaFrm::ChiudiLogCmd_Click);
    BandaCmb = Named(new QComboBox(this), "BandaCmb");
    BandaCmb->setToolTip(QStringLiteral("La banda dei QSO mostrati"));
    BandaCmb->setVisible(false);
    connect(BandaCmb, &QComboBox::currentIndexChanged, this, &MappaFrm::BandaCmb_Change);
    Legenda = Named(new QLabel(this), "Legenda");
    Legenda->setVisible(false);
    Legenda->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // what the pointer and the log say never widens the window, nor moves the map under it
    for (QLabel* l : {Readout, Punto, Legenda})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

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
    auto* marks = new QHBoxLayout;
    marks->addWidget(NotteChk);
    marks->addWidget(Punto, 1);
    column->addLayout(marks);
    auto* logRow = new QHBoxLayout;
    logRow->addWidget(ApriLogCmd);
    logRow->addWidget(ChiudiLogCmd);
    logRow->addWidget(BandaCmb);
    logRow->addStretch(1);
    column->addLayout(logRow);
    column->addWidget(Legenda);
}

void MappaFrm::setStations(GeoPoint home, const QString& homeText, std::optional<GeoPoint> dx,
                           const QString& dxText) {
    stations_ = Stations{home, homeText, dx, dxText};
    applyStations();
}

// The main window's stations, except that an open log's home is the centre.
void MappaFrm::applyStations() {
    azmap::MapRequest r;
    if (stations_) {
        r.home = stations_->home;
        r.homeText = stations_->homeText.toStdString();
        r.dx = stations_->dx;
        r.dxText = stations_->dxText.toStdString();
    }
    if (log_) {
        r.home = log_->home();
        r.homeText = log_->log().home;
    }
    if (stations_ || log_)
        MapArea->setRequest(r);
    else
        MapArea->setRequest(std::nullopt);
    MapArea->setMark(std::nullopt);
    Readout->clear();
    Punto->clear();
}

QString MappaFrm::openLog(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // in the words the program uses for every file (Qt's own are in English)
        const QFileInfo info(path);
        const int error = !info.exists() ? ENOENT : info.isDir() ? EISDIR : EACCES;
        return path + QStringLiteral(": ") + text(SystemErrorText(error));
    }
    if (file.size() > static_cast<qint64>(logformats::edi::kMaxLogBytes))
        return path + QStringLiteral(": troppo grande per un log");
    const QByteArray bytes = file.readAll();
    const std::string_view all(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // the main window's home stands in for a log that names none
    const std::string home = stations_ ? stations_->homeText.toStdString() : std::string();
    const LocatorParse parsed = ParseLocator(home);
    logformats::WorkedLog log;
    const QString suffix = QFileInfo(path).suffix().toLower();
    bool adif = suffix == QLatin1String("adi") || suffix == QLatin1String("adif");
    if (!adif) {
        log = logformats::WorkedEdi(all, Region1Centre(home) ? home : std::string());
        adif = log.notThisFormat;
    }
    if (adif)
        log = logformats::WorkedAdif(readFrom(all), parsed && parsed.square->length >= 4 ? home : std::string());
    if (!log.problem.empty())
        return path + QStringLiteral(": ") + text(log.problem);
    log_ = std::make_shared<const azmap::LogLayer>(std::move(log));
    logName_ = name;
    {
        const QSignalBlocker quiet(BandaCmb);
        BandaCmb->clear();
        BandaCmb->addItem(QString::fromLatin1(azmap::kAllBands));
        for (const std::string& band : log_->log().bands)
            BandaCmb->addItem(text(band));
    }
    BandaCmb->setVisible(!log_->log().bands.empty());
    ChiudiLogCmd->setEnabled(true);
    MapArea->setLog(log_, azmap::kAllBands);
    applyStations();
    showLegend();
    return {};
}

void MappaFrm::closeLog() {
    log_.reset();
    logName_.clear();
    MapArea->setLog(nullptr, {});
    BandaCmb->clear();
    BandaCmb->setVisible(false);
    ChiudiLogCmd->setEnabled(false);
    applyStations();
    showLegend();
}

void MappaFrm::showLegend() {
    Legenda->setVisible(log_ != nullptr);
    if (!log_) {
        Legenda->clear();
        return;
    }
    const std::string& band = MapArea->band();
    const logformats::WorkedLog& log = log_->log();
    QString legend = logName_ + QStringLiteral(": %1 QSO disegnati").arg(log_->count(band));
    if (const std::string left = logformats::UnworkedSummary(log); !left.empty())
        legend += QStringLiteral("; non disegnati %1").arg(text(left));
    legend += QStringLiteral("\nQuadrati: %1").arg(log_->squares(band).size());
    if (const auto odx = log_->odx(band)) {
        const azmap::LogSpot& s = log_->spots()[*odx];
        const logformats::WorkedQso& q = log.qsos[s.qso];
        legend += QStringLiteral("   ODX: %1 %2, %3 km").arg(text(q.call), text(q.locator), italian(std::floor(s.km), 0));
    }
    legend += QStringLiteral("\nCasa: %1").arg(text(log.home));
    legend += log.homeFromLog ? QStringLiteral(" (dal log)")
                              : QStringLiteral(" (della finestra principale: %1)").arg(text(log.homeNote));
    Legenda->setText(legend);
}

double MappaFrm::radiusKm() const { return MapArea->radiusKm(); }

void MappaFrm::setRadiusKm(double radiusKm) {
    MapArea->setRadiusKm(radiusKm);
    Readout->clear();  // until the pointer moves: it told the old zoom's pixel
}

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

void MappaFrm::setRotorConnected(bool connected) { rotorConnected_ = connected; }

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

// What a place says: the QSO drawn there, or its locator, distance and bearing to no more
// than a pixel of this zoom tells. Empty off the map.
QString MappaFrm::describe(azmap::MapPoint place) const {
    const auto& request = MapArea->request();
    if (!request)
        return {};
    const azmap::MapFrame frame = MapArea->frame();
    const double kmPerPx = frame.radiusKm() / frame.radiusPx();
    const auto bearingText = [](double deg) { return text(BearingText(deg, DecimalMark::Comma)) + QStringLiteral("\u00b0"); };
    if (log_)
        if (const auto i = log_->nearest(place, kQsoPickPx * kmPerPx, MapArea->band())) {
            const azmap::LogSpot& s = log_->spots()[*i];
            const logformats::WorkedQso& q = log_->log().qsos[s.qso];
            QString t = QStringLiteral("%1 %2   %3 km   %4").arg(text(q.call), text(q.locator), italian(s.km, 0),
                                                                  bearingText(s.bearingDeg));
            if (!q.time.empty())
                t += QStringLiteral("   %1 UTC").arg(text(q.time));
            return t;
        }
    const azmap::Resolution resolution = azmap::ResolutionAt(kmPerPx);
    const std::optional<GeoPoint> point = azmap::Projection(request->home).inverse(place);
    const LocatorEncode locator = point ? EncodeLocator(ToLatLon(*point), resolution.locatorLength) : LocatorEncode{};
    if (!locator)
        return {};
    const double km = std::hypot(place.x, place.y);
    return QStringLiteral("%1   %2 km   %3")
        .arg(text(*locator.text), italian(azmap::RoundedKm(km, resolution), resolution.decimals),
             bearingText(std::atan2(place.x, place.y) / azmap::kRadPerDeg));
}

// The locator a place stands for as the DX: the QSO's own when one is drawn there, else
// the place's 6-character locator. Empty off the map.
QString MappaFrm::locatorOf(azmap::MapPoint place) const {
    const auto& request = MapArea->request();
    if (!request)
        return {};
    if (log_) {
        const azmap::MapFrame frame = MapArea->frame();
        if (const auto i = log_->nearest(place, kQsoPickPx * frame.radiusKm() / frame.radiusPx(), MapArea->band()))
            return text(log_->log().qsos[log_->spots()[*i].qso].locator);
    }
    const std::optional<GeoPoint> point = azmap::Projection(request->home).inverse(place);
    const LocatorEncode locator = point ? EncodeLocator(ToLatLon(*point), 6) : LocatorEncode{};
    return locator ? text(*locator.text) : QString();
}

void MappaFrm::MapArea_Hover(std::optional<azmap::MapPoint> place) {
    Readout->setText(place ? describe(*place) : QString());
}

void MappaFrm::MapArea_Click(azmap::MapPoint place) {
    const QString what = describe(place);
    if (what.isEmpty())
        return;
    MapArea->setMark(place);
    Punto->setText(QStringLiteral("Punto: ") + what);
}

void MappaFrm::MapArea_DoubleClick(azmap::MapPoint place) {
    if (const QString locator = locatorOf(place); !locator.isEmpty())
        emit locatorChosen(locator);
}

void MappaFrm::MapArea_Menu(azmap::MapPoint place, QPoint global) {
    const QString locator = locatorOf(place);
    if (locator.isEmpty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MapMenu"));
    menu.addAction(QStringLiteral("Usa come DX"), this, [this, locator] { emit locatorChosen(locator); });
    if (rotorConnected_ && std::hypot(place.x, place.y) > 0) {
        const double bearing = azmap::FoldDegrees(std::atan2(place.x, place.y) / azmap::kRadPerDeg);
        menu.addAction(QStringLiteral("Gira l'antenna qui"), this, [this, bearing] { emit antennaTurnRequested(bearing); });
    }
    menu.exec(global);
}

void MappaFrm::ApriLogCmd_Click() {
    // Qt's own dialog, as "Salva immagine...": the same on both systems, and one a test fills in
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Apri log"), QString(),
        QStringLiteral("Log EDI o ADIF (*.edi *.EDI *.adi *.ADI *.adif *.ADIF);;Tutti i file (*)"), nullptr,
        QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    if (const QString problem = openLog(path); !problem.isEmpty())
        ShowMessageBox(this, QStringLiteral("Non \u00e8 stato possibile aprire il log:\r") + problem,
                       QStringLiteral("Apri log"), QMessageBox::Critical);
}

void MappaFrm::ChiudiLogCmd_Click() { closeLog(); }

void MappaFrm::BandaCmb_Change(int index) {
    if (!log_ || index < 0)
        return;
    MapArea->setLog(log_, BandaCmb->itemText(index).toStdString());
    showLegend();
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
