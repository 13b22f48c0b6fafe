// The rotator window: turns the antenna through Hamlib's rotctld to the last computation's
// bearing, short or long path, and shows where it points.
#pragma once

#include <QThread>
#include <QWidget>
#include <optional>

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
    /// kept from the last run. timeouts: rotator::Client's, shorter in tests.
    explicit RotoreFrm(QWidget* parent = nullptr, rotator::Timeouts timeouts = {});
    /// Closes the connection; waits for the link's thread, whose waits a cancel cuts short.
    ~RotoreFrm() override;

    /// The pair the turn buttons aim at: its WGS84 azimuth at home as the tooltips show it,
    /// the long path opposite. Nothing, or a pair without a direction (coincident points, a
    /// locator off the grid), disables them. Never turns by itself.
    void setPair(const std::optional<PairResults>& pair);

    /// Whether it is connected to rotctld.
    bool isConnected() const { return state_ == State::Open; }

public slots:
    /// Turns the antenna to a bearing, degrees clockwise from north, as the turn buttons
    /// turn it to the pair's: the offset added. Nothing unless connected.
    void turnToBearing(double azimuthDeg);

signals:
    /// Each polled position, degrees clockwise from north in [0, 360).
    void positionChanged(double azimuthDeg);
    /// On connecting, and when the connection ends (by the user or not).
    void connectionChanged(bool connected);

private:
    void createControls();
    void enableCommands();
    void setStatus(const QString& text);
    void turnTo(bool longPath);
    void aim(double bearing);

    void Collega_Click();
    void Scollega_Click();
    void PercorsoCorto_Click();
    void PercorsoLungo_Click();
    void Ferma_Click();
    void Parcheggia_Click();
    void Offset_Change();

    void link_Opened(const QString& text);
    void link_Position(double azimuth);
    void link_Done(const QString& text, double sent);
    void link_Refused(const QString& text);
    void link_Closed(const QString& text);

    QThread thread_;
    RotorLink* link_ = nullptr;  // lives on thread_
    enum class State { Closed, Opening, Open } state_ = State::Closed;
    std::optional<double> shortPath_;  // the pair's bearing, shown
    std::optional<double> sent_;       // a turn under way: the number sent, rotator's degrees
    double shownTarget_ = 0;           // and the bearing it stands for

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
};

}  // namespace velmora
