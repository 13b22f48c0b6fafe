// The main window: two locator fields, the results, and the commands.
#pragma once

#include <QMainWindow>
#include <cstdint>

#include "geometry/locator.h"
#include "mainwindow/qrbmdl/qrbmdl.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace velmora {

class ClickOnChangeCheckBox;
class FocusLossTextBox;
class LineControl;
class PictureBox;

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

    /// 0 while the window is not topmost, -1 while it is.
    std::int16_t onTopFlag() const { return OnTopFlag; }

signals:
    /// After each run of the compute command, once the results are shown.
    void computed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void layOutControls();
    void connectEvents();
    void nameResults();
    void computeCommand();
    void enableCommands();
    void releaseOnTop();
    void setTopmostBand(long insertAfter);
    void noBrowser();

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
    void mnuAbout_Click();
    void OnTopChk_Click();
    void VopHomePct_Click();

    PlatformCalls& platform_;
    StationCoords coords_;
    std::int16_t OnTopFlag = 0;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileEsci = nullptr;
    QMenu* mnuInfo = nullptr;
    QAction* mnuAbout = nullptr;

    ClickOnChangeCheckBox* OnTopChk = nullptr;
    PictureBox* VopHomePct = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* esegui = nullptr;
    FocusLossTextBox* DxLocator = nullptr;
    FocusLossTextBox* LxLocator = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* SSDXAzi = nullptr;
    QLabel* SSLocalAzi = nullptr;
    QLabel* SSQRB = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    LineControl* Line2 = nullptr;
    LineControl* Line1 = nullptr;
    QLabel* Label1 = nullptr;
};

}  // namespace velmora
