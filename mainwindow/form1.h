// The main window: two locator fields, the results, and the commands.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <optional>

#include "geodesic/pair.h"
#include "geometry/locator.h"
#include "mainwindow/qrbmdl/qrbmdl.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace velmora {

class ClickOnChangeCheckBox;
class TextBox;
class LineControl;
class MappaFrm;
class NominativoFrm;
class PictureBox;
class RotoreFrm;
class SoleFrm;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    /// platform: the calls that put the window on top and open the home page; the real
    /// ones of this system unless a test hands in its own. Not owned.
    explicit Form1(PlatformCalls& platform = QRBmdl::Platform(), QWidget* parent = nullptr);
    ~Form1() override;

    /// Fills both fields as if the user had typed home, moved on, typed dx and pressed
    /// Enter: every change, focus-loss and compute event runs as it would then, and the DX
    /// field keeps the focus. For the locators given on the command line.
    void typeAndCompute(const QString& home, const QString& dx);

    /// Puts a locator in the DX field and computes, as typing it there and pressing Enter
    /// would: the field's change event, then the compute command. For the map's click.
    void enterDxLocator(const QString& dx);

    /// 0 while the window is not topmost, -1 while it is.
    std::int16_t onTopFlag() const { return OnTopFlag; }

    /// The results of the last run of the compute command; empty before the first.
    const std::optional<PairResults>& lastPair() const { return lastPair_; }

signals:
    /// After each run of the compute command, once the results are shown.
    void computed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createControls();
    void fitAndOrder();
    void nameResults();
    void computeCommand();
    void enableCommands();
    void releaseOnTop();
    void setTopmostBand(long insertAfter);
    void noBrowser();
    void showOnMap();
    void showNightOnMap(std::optional<QDateTime> utc);
    void showInSunWindow();
    void linkRotorToMap();

    void Form_Load();
    void Form_Terminate();
    void LxLocator_Change();
    void DxLocator_Change();
    void LxLocator_LostFocus();
    void DxLocator_LostFocus();
    void esegui_Click();
    void Command2_Click();
    void Command1_Click();
    void mnuFileEsci_Click();
    void mnuRotore_Click();
    void mnuMappa_Click();
    void mnuSole_Click();
    void mnuNominativo_Click();
    void mnuAbout_Click();
    void OnTopChk_Click();
    void VopHomePct_Click();

    PlatformCalls& platform_;
    StationCoords coords_;
    std::optional<PairResults> lastPair_;
    QString lastHomeText_, lastDxText_;  // the locators of lastPair_, as the windows show them
    std::int16_t OnTopFlag = 0;
    RotoreFrm* rotore_ = nullptr;  // made on first opening, then kept: it holds the connection

    QMenu* mnuFile = nullptr;  // "&File"
    QAction* mnuFileEsci = nullptr;  // "&Uscita Programma"
    QMenu* mnuStrumenti = nullptr;  // "&Strumenti", the windows beside the classic one
    QAction* mnuRotore = nullptr;  // "&Rotore..."
    QAction* mnuMappa = nullptr;  // "&Mappa..."
    QAction* mnuSole = nullptr;  // "&Sole..."
    QAction* mnuNominativo = nullptr;  // "&Nominativo..."
    QMenu* mnuInfo = nullptr;  // "&?"
    QAction* mnuAbout = nullptr;  // "Infos..."
    MappaFrm* mappa_ = nullptr;  // the map window, made on its first opening
    SoleFrm* sole_ = nullptr;  // the Sun window, made on its first opening
    NominativoFrm* nominativo_ = nullptr;  // the call window, made on its first opening

    ClickOnChangeCheckBox* OnTopChk = nullptr;  // "Sempre in primo piano"
    PictureBox* VopHomePct = nullptr;  // the house; opens the home page
    QPushButton* Command1 = nullptr;  // "Fine Programma"
    QPushButton* Command2 = nullptr;  // "Coordinate"
    QPushButton* esegui = nullptr;  // "Esegue Calcoli.", the default button
    TextBox* DxLocator = nullptr;  // the DX locator
    TextBox* LxLocator = nullptr;  // the home locator
    QGroupBox* Frame1 = nullptr;  // "Calcoli Eseguiti:"
    QLabel* SSDXAzi = nullptr;  // DX azimuth
    QLabel* SSLocalAzi = nullptr;  // local azimuth
    QLabel* SSQRB = nullptr;  // distance in km
    QLabel* Label6 = nullptr;  // "AZIMUT Stazione DX:"
    QLabel* Label5 = nullptr;  // "AZIMUT Stazione Locale:"
    QLabel* Label4 = nullptr;  // "QRB (in Km.)"
    QLabel* Label3 = nullptr;  // "DX Locator:"
    QLabel* Label2 = nullptr;  // "Home Locator:"
    LineControl* Line2 = nullptr;  // rule above the title
    LineControl* Line1 = nullptr;  // rule below the title
    QLabel* Label1 = nullptr;  // "Calcolo Azimut e QRB..."
};

}  // namespace velmora
