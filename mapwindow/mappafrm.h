// The map window "Mappa": the azimuthal map of the last computation, centred on home.
#pragma once

#include <QDateTime>
#include <QWidget>
#include <memory>
#include <optional>

#include "azmap/projection.h"
#include "geometry/locator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace velmora {

class MapCanvas;
namespace azmap {
class LogLayer;
}

class MappaFrm : public QWidget {
    Q_OBJECT
public:
    /// owner: the window it belongs to; the map is a top-level window of its own above it
    /// (it stays reachable while the owner is kept on top). Not modal. Its size, zoom and
    /// beam width, and whether it shows the night, come from the settings of the last run.
    explicit MappaFrm(QWidget* owner = nullptr);
    ~MappaFrm() override;

    /// The stations to show, classic signs (north and WEST positive), with the texts
    /// written beside them; no dx for home alone.
    void setStations(GeoPoint home, const QString& homeText, std::optional<GeoPoint> dx, const QString& dxText);

    /// The distance at the rim, kept between runs; brought into 300 km..the whole Earth.
    double radiusKm() const;
    void setRadiusKm(double radiusKm);
    void zoomIn();
    void zoomOut();

    /// Writes the map as shown, by mapdraw::WriteMapFile: PNG or SVG as the name ends in
    /// .png or .svg, any other name refused. Empty when written, else the message the
    /// window shows: the path with the system's separators and the cause, in Italian
    /// ("C:\\Mappe\\mappa.png: file inesistente").
    QString saveImage(const QString& path);

    /// The moment of the night that "Notte e linea grigia" draws: none, the present minute,
    /// following the clock while the window is shown; a time, that instant (any time
    /// zone: it is taken in UTC). Draws nothing by itself while the box is not ticked.
    void setNightTime(std::optional<QDateTime> utc);

    /// Ticks "Notte e linea grigia", as a click on it would.
    void showNightBox();

    /// Draws a log (EDI .edi, ADIF .adi or .adif; the content decides) on the map of its
    /// home, in place of the log shown before, if any: every QSO that counts, the worked
    /// squares and the ODX, a legend, and a band selector for an ADIF log. A log whose
    /// records do not name one home is drawn from the main window's. Empty when drawn,
    /// else the message the window shows (the file's name and the log formats' words);
    /// then the log shown before stays.
    QString openLog(const QString& path);
    /// Takes the log away; the map is the main window's stations' again.
    void closeLog();

public slots:
    /// The antenna's heading, degrees clockwise from north: drawn as a wedge of the width
    /// set in the window, until clearBeam().
    void setBeamHeading(double azimuthDeg);
    void clearBeam();
    /// Whether "Rotore" is connected: the map's menu then offers to turn the antenna.
    void setRotorConnected(bool connected);

signals:
    /// A double-click on the map, or "Usa come DX" in its menu, chose this locator for the
    /// DX: a QSO's own, or the 6-character locator of a place.
    void locatorChosen(const QString& locator);
    /// "Gira l'antenna qui": the bearing from home to the place, degrees clockwise from
    /// north in [0, 360).
    void antennaTurnRequested(double azimuthDeg);

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void keepSettings() const;
    void showBeam();
    void showNight();
    void applyStations();
    void showLegend();
    QString describe(azmap::MapPoint place) const;
    QString locatorOf(azmap::MapPoint place) const;

    void MapArea_Hover(std::optional<azmap::MapPoint> place);
    void MapArea_Click(azmap::MapPoint place);
    void MapArea_DoubleClick(azmap::MapPoint place);
    void MapArea_Menu(azmap::MapPoint place, QPoint global);
    void ApriLogCmd_Click();
    void ChiudiLogCmd_Click();
    void BandaCmb_Change(int index);
    void MapArea_Wheel(int steps);
    void ZoomInCmd_Click();
    void ZoomOutCmd_Click();
    void BeamWidth_Change(int degrees);
    void NotteChk_Click(bool checked);
    void SaveCmd_Click();

    struct Stations {
        GeoPoint home;
        QString homeText;
        std::optional<GeoPoint> dx;
        QString dxText;
    };
    std::optional<Stations> stations_;  // the main window's
    std::shared_ptr<const azmap::LogLayer> log_;
    QString logName_;
    bool rotorConnected_ = false;
    std::optional<double> beamHeading_;
    std::optional<QDateTime> nightTime_;  // none: the clock's
    QTimer* minute_ = nullptr;  // the clock's next minute, made when the night is first shown

    MapCanvas* MapArea = nullptr;     // the map
    QLabel* Readout = nullptr;        // locator, distance and bearing under the pointer
    QCheckBox* NotteChk = nullptr;    // "Notte e linea grigia"
    QLabel* BeamLbl = nullptr;        // "Fascio:"
    QSpinBox* BeamWidth = nullptr;    // the wedge's width in degrees
    QPushButton* ZoomOutCmd = nullptr;  // "-"
    QPushButton* ZoomInCmd = nullptr;   // "+"
    QPushButton* SaveCmd = nullptr;   // "Salva immagine..."
    QLabel* Punto = nullptr;          // the point a click marked
    QPushButton* ApriLogCmd = nullptr;    // "Apri log..."
    QPushButton* ChiudiLogCmd = nullptr;  // "Chiudi log"
    QComboBox* BandaCmb = nullptr;    // the log's bands, "tutte" first
    QLabel* Legenda = nullptr;        // the log's name, what is drawn and why not
};

}  // namespace velmora
