// The rotator window: turns the antenna through Hamlib's rotctld to the last computation's
// bearing, short or long path, to a typed azimuth or to one of the user's presets, and
// shows where it points.
#pragma once

#include <QSettings>
#include <QThread>
#include <QTime>
#include <QWidget>
#include <optional>
#include <vector>

#include "geodesic/pair.h"
#include "rotator/client.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class Compass;
class RotorLink;

class RotoreFrm : public QWidget {
    Q_OBJECT
public:
    /// parent: the main window, which owns it and which it stays above (the window is a
    /// top-level window of its own, not a child control). Reads the address and the offset
    /// kept from the last run; an offset kept that is no number of -180..180 is replaced by
    /// 0, and the status says so. timeouts: rotator::Client's, shorter in tests.
    explicit RotoreFrm(QWidget* parent = nullptr, rotator::Timeouts timeouts = {});
    /// Closes the connection; waits for the link's thread, whose waits a cancel cuts short.
    ~RotoreFrm() override;

    /// The pair the turn buttons aim at: its WGS84 azimuth at home as the tooltips show it,
    /// the long path opposite. Nothing, or a pair without a direction (coincident points, a
    /// locator off the grid), disables them. Never turns by itself. home and dx, the
    /// locators as typed, name the pair in the bearings' line when given.
    void setPair(const std::optional<PairResults>& pair, const QString& home = {}, const QString& dx = {});

    /// Whether it is connected to rotctld.
    bool isConnected() const { return state_ == State::Open; }

public slots:
    /// Turns the antenna to point at a bearing, degrees clockwise from north, as the turn
    /// buttons and "Vai a" turn it: the rotator is sent the bearing plus the offset, and
    /// the compass shows the bearing. Nothing unless connected.
    void turnToBearing(double azimuthDeg);

signals:
    /// Where the antenna points at each polled position: the heading, the rotator's reading
    /// less the offset, degrees clockwise from north in [0, 360). The needle, the position
    /// and the status show the same heading.
    void positionChanged(double azimuthDeg);
    /// On connecting, and when the connection ends (by the user or not).
    void connectionChanged(bool connected);

protected:
    /// The compass takes the room the user gives the window, square; the controls beside
    /// and below it move aside.
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void readOffset(const QSettings& kept);
    void createPresets(const QSettings& kept);
    void rememberPlaces();
    void enableCommands();
    void setStatus(const QString& text);
    void turnTo(bool longPath);
    // heading: where the antenna is to point, degrees as shown; the offset is added here
    void turnToHeading(double heading);

    void Collega_Click();
    void Scollega_Click();
    void PercorsoCorto_Click();
    void PercorsoLungo_Click();
    void Ferma_Click();
    void Parcheggia_Click();
    void Offset_Change();
    void VaiA_Enter();
    void Preset_Click(int index);
    void Preset_Edit(int index);
    void showPreset(int index);

    void link_Opened(const QString& text);
    void link_Position(double azimuth);
    void link_Done(const QString& text, double sent);
    // The heading of a reading, or of a bearing sent, in the rotator's degrees.
    double heading(double reading) const;
    void link_Refused(const QString& text);
    void link_Closed(const QString& text);

    QThread thread_;
    RotorLink* link_ = nullptr;  // lives on thread_
    enum class State { Closed, Opening, Open } state_ = State::Closed;
    std::optional<double> shortPath_;  // the pair's bearing, shown
    std::optional<double> sent_;       // a turn under way: the number sent, rotator's degrees
    double shownTarget_ = 0;           // and the heading it stands for
    double bearingSent_ = 0;           // and the rotator's bearing, the offset added
    bool parkAsked_ = false;           // K sent, its answer awaited
    bool parking_ = false;             // parked, until the rotator stops moving
    QTime readAt_;                     // when the position shown was read
    std::optional<double> lastReading_;  // the previous poll's, to see the park end
    bool closing_ = false;             // the user's Scollega, not a connection dropped
    QString connecting_;               // the address as typed, kept once it connects
    QString offsetProblem_;            // an offset kept that could not be, said in the status

    QLabel* Label1 = nullptr;  // "&Indirizzo:"
    QLineEdit* Indirizzo = nullptr;  // host:port
    QPushButton* Collega = nullptr;  // "&Collega"
    QPushButton* Scollega = nullptr;  // "&Scollega"
    Compass* Bussola = nullptr;  // the needle
    QLabel* Posizione = nullptr;  // the position in degrees
    QLabel* Direzioni = nullptr;  // the pair's two bearings
    QLabel* Label2 = nullptr;  // "Offset &antenna:"
    QDoubleSpinBox* Offset = nullptr;  // degrees added to every bearing sent
    QPushButton* PercorsoCorto = nullptr;  // "Percorso c&orto"
    QPushButton* PercorsoLungo = nullptr;  // "Percorso l&ungo"
    QPushButton* Ferma = nullptr;  // "&Ferma": S
    QPushButton* Parcheggia = nullptr;  // "&Parcheggia": K
    QLabel* Stato = nullptr;  // the status line
    QLabel* Label3 = nullptr;  // "&Vai a:"
    QLineEdit* VaiA = nullptr;  // an azimuth typed, turned to on Enter
    QPushButton* Vai = nullptr;  // "Vai": the same as Enter in VaiA

    // The user's own directions: a name and the antenna's heading, kept between runs.
    struct Preset {
        QString name;
        std::optional<double> heading;
    };
    static constexpr int kPresets = 4;
    Preset presets_[kPresets];
    QPushButton* Preset_[kPresets] = {};  // "&1 name" .. "&4 name"; an empty one opens its editor

    // Where each control sits at the window's design size, and how it follows a larger one.
    enum class Follows { Right, Down, Grows };
    struct Placed {
        QWidget* widget;
        QRect design;
        Follows follows;
    };
    std::vector<Placed> placed_;
};

}  // namespace velmora
