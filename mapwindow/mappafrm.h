// The map window "Mappa": the azimuthal map of the last computation, centred on home.
#pragma once

#include <QDateTime>
#include <QWidget>
#include <optional>

#include "azmap/projection.h"
#include "geometry/locator.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace velmora {

class MapCanvas;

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

public slots:
    /// The antenna's heading, degrees clockwise from north: drawn as a wedge of the width
    /// set in the window, until clearBeam().
    void setBeamHeading(double azimuthDeg);
    void clearBeam();

signals:
    /// A click on the map chose this 6-character locator for the DX.
    void locatorChosen(const QString& locator);

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void keepSettings() const;
    void showBeam();
    void showNight();

    void MapArea_Hover(std::optional<azmap::MapPoint> place);
    void MapArea_Click(azmap::MapPoint place);
    void MapArea_Wheel(int steps);
    void ZoomInCmd_Click();
    void ZoomOutCmd_Click();
    void BeamWidth_Change(int degrees);
    void NotteChk_Click(bool checked);
    void SaveCmd_Click();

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
};

}  // namespace velmora
