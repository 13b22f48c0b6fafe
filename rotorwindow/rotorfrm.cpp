#include "rotorfrm.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "mainwindow/qrbmdl/qrbmdl.h"
#include "mainwindow/toolkit/toolkit.h"
#include "mainwindow/toolkit/twips.h"
#include "mainwindow/toolkit/usersettings.h"
#include "rotator/bearing.h"
#include "rotator/turning.h"
#include "rotorwindow/compass.h"
#include "rotorwindow/rotorlink.h"

namespace velmora {
namespace {

constexpr int kClientWidth = 5535;
constexpr int kClientHeight = 3735;

QString addressKey() { return SettingsKey(kRotorGroup, "indirizzo"); }
QString offsetKey() { return SettingsKey(kRotorGroup, "offset"); }

// The rotator room's reason as a sentence of its own, the tool's words.
QString noDirectionText() {
    QString text = QString::fromUtf8(rotator::kNoDirectionText);
    text[0] = text[0].toUpper();
    return text;
}

QString degrees(double d) { return QString::fromStdString(rotator::DegreesText(d)); }

template <typename W>
W* placed(W* w, const char* name, int left, int top, int width, int height) {
    Named(w, name)->setGeometry(TwipsRect(left, top, width, height));
    return w;
}

// Each button has its Alt key: a contester turns the beam many times an hour.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height) {
    auto* b = placed(new QPushButton(caption, parent), name, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

RotoreFrm::RotoreFrm(QWidget* parent, rotator::Timeouts timeouts) : QWidget(parent) {
    setObjectName(QStringLiteral("RotoreFrm"));
    setWindowTitle(QStringLiteral("Rotore"));
    // a window of its own, owned by the main window: kept above it, also while that is on top
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DefaultDesignFont());
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    link_ = new RotorLink(timeouts);
    link_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, link_, &QObject::deleteLater);
    connect(link_, &RotorLink::opened, this, &RotoreFrm::link_Opened);
    connect(link_, &RotorLink::position, this, &RotoreFrm::link_Position);
    connect(link_, &RotorLink::done, this, &RotoreFrm::link_Done);
    connect(link_, &RotorLink::refused, this, &RotoreFrm::link_Refused);
    connect(link_, &RotorLink::closed, this, &RotoreFrm::link_Closed);
    thread_.start();

    createControls();
    setPair(std::nullopt);
    setStatus(QStringLiteral("Non collegato"));
    if (parent)
        move(parent->frameGeometry().topRight() + QPoint(8, 0));
    else
        QRBmdl::CenterForm(this);
}

RotoreFrm::~RotoreFrm() {
    link_->cancel = true;
    thread_.quit();
    thread_.wait();
}

void RotoreFrm::createControls() {
    const QSettings kept = UserSettings();
    const QString defaultAddress = QString::fromStdString(rotator::DefaultAddressText());
    Label1 = placed(new QLabel(QStringLiteral("&Indirizzo:"), this), "Label1", 120, 165, 960, 255);
    Indirizzo = placed(new QLineEdit(kept.value(addressKey(), defaultAddress).toString(), this), "Indirizzo", 1080,
                       120, 2280, 315);
    Indirizzo->setMaxLength(255);
    Indirizzo->setAccessibleName(QStringLiteral("Indirizzo di rotctld"));
    Label1->setBuddy(Indirizzo);
    Collega = button(this, "Collega", QStringLiteral("&Collega"), 3465, 120, 975, 315);
    connect(Collega, &QPushButton::clicked, this, &RotoreFrm::Collega_Click);
    connect(Indirizzo, &QLineEdit::returnPressed, this, [this] {
        if (Collega->isEnabled())
            Collega_Click();
    });
    Scollega = button(this, "Scollega", QStringLiteral("&Scollega"), 4500, 120, 975, 315);
    connect(Scollega, &QPushButton::clicked, this, &RotoreFrm::Scollega_Click);

    Bussola = placed(new Compass(this), "Bussola", 120, 600, 1800, 1800);
    Posizione = placed(new QLabel(QStringLiteral("---"), this), "Posizione", 2040, 600, 3435, 495);
    Posizione->setFont(DesignFont(QStringLiteral("Arial"), 18, true));
    Posizione->setAccessibleName(QStringLiteral("Posizione del rotore"));
    Direzioni = placed(new QLabel(this), "Direzioni", 2040, 1155, 3435, 495);
    Direzioni->setWordWrap(true);
    Label2 = placed(new QLabel(QStringLiteral("Offset &antenna:"), this), "Label2", 2040, 1800, 1440, 255);
    Offset = placed(new QDoubleSpinBox(this), "Offset", 3540, 1755, 1215, 315);
    Offset->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    Offset->setRange(-180, 180);
    Offset->setDecimals(1);
    Offset->setSingleStep(1);
    Offset->setSuffix(QStringLiteral("\u00b0"));
    Offset->setValue(kept.value(offsetKey(), 0.0).toDouble());
    Offset->setToolTip(QStringLiteral("Gradi aggiunti a ogni direzione inviata al rotore"));
    Offset->setAccessibleName(QStringLiteral("Offset antenna"));
    Label2->setBuddy(Offset);
    connect(Offset, &QDoubleSpinBox::valueChanged, this, &RotoreFrm::Offset_Change);

    PercorsoCorto = button(this, "PercorsoCorto", QStringLiteral("Percorso c&orto"), 120, 2550, 1260, 375);
    connect(PercorsoCorto, &QPushButton::clicked, this, &RotoreFrm::PercorsoCorto_Click);
    PercorsoLungo = button(this, "PercorsoLungo", QStringLiteral("Percorso l&ungo"), 1470, 2550, 1260, 375);
    connect(PercorsoLungo, &QPushButton::clicked, this, &RotoreFrm::PercorsoLungo_Click);
    Ferma = button(this, "Ferma", QStringLiteral("&Ferma"), 2820, 2550, 1260, 375);
    connect(Ferma, &QPushButton::clicked, this, &RotoreFrm::Ferma_Click);
    Parcheggia = button(this, "Parcheggia", QStringLiteral("&Parcheggia"), 4170, 2550, 1305, 375);
    connect(Parcheggia, &QPushButton::clicked, this, &RotoreFrm::Parcheggia_Click);

    Stato = placed(new QLabel(this), "Stato", 120, 3060, 5355, 555);
    Stato->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Stato->setWordWrap(true);
    Stato->setTextFormat(Qt::PlainText);
    Stato->setAccessibleName(QStringLiteral("Stato"));

    FitFontsToBoxes(this);
    setTabOrder(Indirizzo, Collega);
    setTabOrder(Collega, Scollega);
    setTabOrder(Scollega, PercorsoCorto);
    setTabOrder(PercorsoCorto, PercorsoLungo);
    setTabOrder(PercorsoLungo, Ferma);
    setTabOrder(Ferma, Parcheggia);
    setTabOrder(Parcheggia, Offset);
}

void RotoreFrm::setPair(const std::optional<PairResults>& pair) {
    shortPath_.reset();
    if (pair && HasWgs84Bearings(pair->wgs84))
        shortPath_ = pair->wgs84.LocalAzi;
    if (shortPath_)
        Direzioni->setText(QStringLiteral("Percorso corto %1, lungo %2")
                               .arg(degrees(rotator::AimBearing(*shortPath_, false, 0)),
                                    degrees(rotator::AimBearing(*shortPath_, true, 0))));
    else
        Direzioni->setText(pair ? noDirectionText()
                                : QStringLiteral("Nessun calcolo: calcola prima il QRB nella finestra principale"));
    enableCommands();
}

void RotoreFrm::enableCommands() {
    const bool open = state_ == State::Open;
    Collega->setEnabled(state_ == State::Closed);
    Scollega->setEnabled(state_ != State::Closed);  // also to give up a connection that hangs
    Indirizzo->setReadOnly(state_ != State::Closed);
    PercorsoCorto->setEnabled(open && shortPath_);
    PercorsoLungo->setEnabled(open && shortPath_);
    Ferma->setEnabled(open);
    Parcheggia->setEnabled(open);
}

void RotoreFrm::setStatus(const QString& text) {
    Stato->setText(text);
    Stato->setAccessibleDescription(text);
}

void RotoreFrm::Collega_Click() {
    const rotator::AddressParse parsed = rotator::ParseAddress(Indirizzo->text().toStdString());
    if (!parsed.address) {
        setStatus(QStringLiteral("Indirizzo non valido: ") + QString::fromStdString(parsed.problem));
        return;
    }
    UserSettings().setValue(addressKey(), Indirizzo->text().trimmed());
    state_ = State::Opening;
    enableCommands();
    setStatus(QStringLiteral("Collegamento a %1...").arg(QString::fromStdString(rotator::AddressText(*parsed.address))));
    const QString host = QString::fromStdString(parsed.address->host);
    const int port = parsed.address->port;
    QMetaObject::invokeMethod(link_, [link = link_, host, port] { link->open(host, port); }, Qt::QueuedConnection);
}

void RotoreFrm::Scollega_Click() {
    link_->cancel = true;  // a connect or a reply still awaited gives up now
    QMetaObject::invokeMethod(
        link_, [link = link_] { link->close(QStringLiteral("Scollegato")); }, Qt::QueuedConnection);
}

void RotoreFrm::turnTo(bool longPath) {
    if (!shortPath_ || state_ != State::Open)
        return;
    aim(rotator::AimBearing(*shortPath_, longPath, Offset->value()));
}

void RotoreFrm::turnToBearing(double azimuthDeg) {
    if (state_ == State::Open)
        aim(rotator::AimBearing(azimuthDeg, false, Offset->value()));
}

// the number sent, as the compass and the link take it
void RotoreFrm::aim(double bearing) {
    shownTarget_ = bearing;
    sent_.reset();
    Bussola->setTarget(bearing);
    QMetaObject::invokeMethod(link_, [link = link_, bearing] { link->turn(bearing); }, Qt::QueuedConnection);
}

void RotoreFrm::PercorsoCorto_Click() { turnTo(false); }

void RotoreFrm::PercorsoLungo_Click() { turnTo(true); }

void RotoreFrm::Ferma_Click() {
    QMetaObject::invokeMethod(link_, [link = link_] { link->stop(); }, Qt::QueuedConnection);
}

void RotoreFrm::Parcheggia_Click() {
    QMetaObject::invokeMethod(link_, [link = link_] { link->park(); }, Qt::QueuedConnection);
}

void RotoreFrm::Offset_Change() { UserSettings().setValue(offsetKey(), Offset->value()); }

void RotoreFrm::link_Opened(const QString& text) {
    if (state_ != State::Opening)
        return;
    state_ = State::Open;
    enableCommands();
    setStatus(text);
    emit connectionChanged(true);
}

void RotoreFrm::link_Position(double azimuth) {
    if (state_ != State::Open)
        return;
    const double shown = ShownBearing(azimuth);
    Bussola->setAzimuth(shown);
    Posizione->setText(degrees(shown));
    Posizione->setAccessibleDescription(Posizione->text());
    if (sent_ && rotator::HasArrived(azimuth, *sent_)) {
        sent_.reset();
        Bussola->setTarget(std::nullopt);
        setStatus(QStringLiteral("Raggiunto %1").arg(degrees(shownTarget_)));
    }
    emit positionChanged(shown);
}

void RotoreFrm::link_Done(const QString& text, double sent) {
    if (state_ != State::Open)
        return;
    if (std::isfinite(sent)) {
        sent_ = sent;
    } else {  // stopped or parking: no longer on the way to the bearing
        sent_.reset();
        Bussola->setTarget(std::nullopt);
    }
    setStatus(text);
}

void RotoreFrm::link_Refused(const QString& text) {
    if (state_ != State::Open)
        return;
    sent_.reset();
    Bussola->setTarget(std::nullopt);
    setStatus(text);
}

void RotoreFrm::link_Closed(const QString& text) {
    const bool wasOpen = state_ == State::Open;
    state_ = State::Closed;
    sent_.reset();
    Bussola->setTarget(std::nullopt);
    Bussola->setAzimuth(std::nullopt);
    Posizione->setText(QStringLiteral("---"));
    enableCommands();
    setStatus(text);
    if (wasOpen)
        emit connectionChanged(false);
}

}  // namespace velmora
