// The information window: credits and a one-line hint, closed with "Ok...".
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmora {

class LineControl;
class PictureBox;

class InfoFrm : public QDialog {
    Q_OBJECT
public:
    /// Created for each showing, with no owner; exec() shows it modally.
    explicit InfoFrm(QWidget* parent = nullptr);
    ~InfoFrm() override;
    void setVisible(bool visible) override;

private:
    void Form_Load();
    void Command1_Click();

    QPushButton* Command1 = nullptr;
    PictureBox* Picture1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label2 = nullptr;
    LineControl* Line1 = nullptr;
    QLabel* Label1 = nullptr;
};

}  // namespace velmora
