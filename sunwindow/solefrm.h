// The Sun window "Sole": the day's dawn, sunrise, noon, sunset and dusk at both ends of the
// last computation, where the Sun stands there now, and the day's greyline.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "geometry/locator.h"
#include "geometry/maidenhead.h"

class QDateEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTimer;

namespace velmora {

class SoleFrm : public QWidget {
    Q_OBJECT
public:
    /// What the window takes for now, in UTC: the system's clock unless a test hands in its own.
    using Clock = std::function<QDateTime()>;

    /// owner: the main window, which owns it and which it stays above (a top-level window of
    /// its own). Not modal. Its place is its opener's to give (PlaceToolWindow); its date is
    /// today's in UTC, and stays today's across midnight while the user has not changed it.
    explicit SoleFrm(QWidget* owner = nullptr, Clock clock = {});

    /// The two ends, classic signs (north and WEST positive), with their locators as they are
    /// to be shown. Until the first call the window says there is no computation.
    void setStations(GeoPoint home, const QString& homeText, GeoPoint dx, const QString& dxText);

signals:
    /// "Mostra sulla mappa": the map's night at this moment (UTC, the window's date and the
    /// time typed beside the button); nothing, from "Segui l'orologio": the night follows
    /// the clock again.
    void nightTimeChosen(std::optional<QDateTime> utc);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum Column { kHome, kLocal, kDx, kColumns };
    static constexpr int kEventRows = 5;  // dawn, sunrise, noon, sunset, dusk

    struct End {
        QString locator;
        LatLon place;
    };

    void createControls();
    void createTable(QGridLayout* grid);
    void showDay();
    void showEnd(int end, const QDate& date);
    void showNow();
    void waitForTheNextMinute();

    void Data_Change();
    void Oggi_Click();
    void MostraMappa_Click();
    void SeguiOrologio_Click();
    void Orologio_Timer();

    Clock clock_;
    QDate today_;                    // the UTC date of the last look at the clock
    std::optional<End> ends_[2];     // home, DX; empty before the first computation

    QLabel* Stazioni = nullptr;      // the two locators, or that there is no computation
    QLabel* DataLbl = nullptr;       // "&Data (UTC):"
    QDateEdit* Data = nullptr;       // the day shown, UTC
    QPushButton* Oggi = nullptr;     // "&Oggi"
    QLabel* Titoli[kColumns] = {};   // "Casa, UTC", "Casa, ora locale", "DX, UTC"
    QLabel* Eventi[kEventRows][kColumns] = {};  // the times, rows as the captions
    QLabel* Note[2] = {};            // polar day or night, or a locator off the grid
    QLabel* AdessoLbl = nullptr;     // "Adesso, 14:05 UTC"
    QLabel* Azimut[2] = {};          // the Sun's azimuth now, home and DX
    QLabel* Elevazione[2] = {};      // and its elevation
    QLabel* LineaGrigiaLbl = nullptr;  // "Linea grigia (UTC):"
    QLabel* LineaGrigia = nullptr;   // the day's spans, or "nessuna"
    QLabel* OraMappaLbl = nullptr;   // "Ora per la ma&ppa (UTC):"
    QTimeEdit* OraMappa = nullptr;   // HH:MM UTC
    QPushButton* MostraMappa = nullptr;    // "Mostra sulla &mappa"
    QPushButton* SeguiOrologio = nullptr;  // "&Segui l'orologio"
    QTimer* Orologio = nullptr;      // the minute's refresh, running only while shown
};

}  // namespace velmora
