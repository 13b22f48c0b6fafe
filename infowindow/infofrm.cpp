#include "infofrm.h"

#include <QLabel>
#include <QPushButton>

#include "mainwindow/qrbmdl/qrbmdl.h"
#include "mainwindow/toolkit/toolkit.h"
#include "mainwindow/toolkit/twips.h"
#include "resources/pictures.h"
#include "settings/build_settings.h"

namespace velmora {
namespace {

constexpr int kClientWidth = 4065;
constexpr int kClientHeight = 2445;

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect twipsGeometry) {
    auto* l = Named(new QLabel(text, parent), name);
    l->setGeometry(twipsGeometry);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // the credits come from the build settings: shown as typed, never read as markup
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

InfoFrm::InfoFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InfoFrm"));
    setWindowTitle(QStringLiteral("Informazioni sul programma"));
    // a tool window: narrow caption with only its close button, kept out of the taskbar
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    // a blank icon, or the window manager would borrow the main window's
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    setWindowIcon(QIcon(blank));
    setFont(DefaultDesignFont());
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    Command1 = Named(new QPushButton(QStringLiteral("Ok..."), this), "Command1");
    Command1->setGeometry(TwipsRect(2760, 2040, 1215, 255));
    Command1->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true));

    Picture1 = Named(new PictureBox(this), "Picture1");
    const QPixmap portrait = LoadPicture(u"portrait");
    Picture1->setPixmap(portrait);
    Picture1->setGeometry(QRect(TwipsPoint(120, 120), portrait.deviceIndependentSize().toSize()));
    Picture1->setFrameStyle(QFrame::NoFrame);
    Picture1->setBackgroundRole(QPalette::Base);
    Picture1->setForegroundRole(QPalette::Text);
    Picture1->setAccessibleName(QStringLiteral("Foto dell'autore"));

    Label4 = label(this, "Label4",
                   QStringLiteral("Per calcolare la distanza tra due stazioni: basta inserire i due locator... "
                                  "et voil\u00e0!"),
                   TwipsRect(1800, 1320, 2055, 735));
    Label4->setWordWrap(true);
    Label3 = label(this, "Label3", QStringLiteral("E-Mail: ") + QStringLiteral(VELMORA_AUTHOR_EMAIL),
                   TwipsRect(1800, 1080, 1815, 255));
    SetColor(Label3, QPalette::WindowText, QColor(0, 0, 255));
    // a configured address may be longer than the design allows: widen rather than clip
    Label3->resize(qMax(Label3->width(), qMin(Label3->sizeHint().width(), width() - Label3->x())), Label3->height());
    Label2 = label(this, "Label2",
                   QStringLiteral("Programma realizzato da ") + QStringLiteral(VELMORA_AUTHOR_NAME) +
                       QStringLiteral(", ") + QStringLiteral(VELMORA_AUTHOR_CALL) + QStringLiteral("."),
                   TwipsRect(1800, 600, 1815, 375));
    Label2->setWordWrap(true);
    Line1 = Named(new LineControl(TwipsPoint(1800, 480), TwipsPoint(3960, 480), 1, this), "Line1");
    Label1 = label(this, "Label1", QStringLiteral("Informazioni:"), TwipsRect(1920, 120, 1770, 360));
    Label1->setFont(DesignFont(QStringLiteral("Arial"), 15.75));
    SetColor(Label1, QPalette::WindowText, QColor(192, 0, 0));
    FitFontsToBoxes(this);
    Label1->resize(Label1->sizeHint());

    setTabOrder(Picture1, Command1);
    new DefaultButtonKeys(this, Command1);
    connect(Command1, &QPushButton::clicked, this, &InfoFrm::Command1_Click);
    Picture1->setFocus();
    Form_Load();
}

InfoFrm::~InfoFrm() = default;

// Windows shows a tool window without activating it, so the main window would keep the
// keyboard and Enter would not reach "Ok...": a modal window takes it.
void InfoFrm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (visible)
        activateWindow();
}

void InfoFrm::Form_Load() { QRBmdl::CenterForm(this); }

void InfoFrm::Command1_Click() { accept(); }

}  // namespace velmora
