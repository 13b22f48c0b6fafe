#include "rotorfrm.h"

#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "mainwindow/toolkit/toolkit.h"
#include "mainwindow/toolkit/twips.h"
#include "mainwindow/toolkit/usersettings.h"
#include "rotator/bearing.h"
#include "rotator/turning.h"
#include "rotorwindow/compass.h"
#include "rotorwindow/rotorlink.h"
#include "text/printable.h"

namespace velmora {
namespace {

constexpr int kClientWidth = 5535;
constexpr int kClientHeight = 4185;
constexpr int kCompassSide = 1800;

QString addressKey() { return SettingsKey(kRotorGroup, "indirizzo"); }
QString presetKey(int index, const char* what) {
    return SettingsKey(kRotorGroup, qPrintable(QStringLiteral("preset%1_%2").arg(index + 1).arg(QLatin1String(what))));
}

// An azimuth as an Italian types it, with a comma, or with a dot as the tool's numbers
// have it: 0..360, folded as shown. Nothing for anything else.
std::optional<double> typedAzimuth(const QString& text) {
    bool ok = false;
    const double d = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < 0 || d > 360)
        return std::nullopt;
    return ShownBearing(d);
}

// The editor of a preset: its name and azimuth, both empty to clear it. False when given up.
bool editPreset(QWidget* parent, int index, QString& name, QString& azimuth) {
    QDialog box(parent);
    box.setObjectName(QStringLiteral("PresetFrm"));
    box.setWindowTitle(QStringLiteral("Preset %1").arg(index + 1));
    auto* form = new QFormLayout(&box);
    auto* nameField = Named(new QLineEdit(name, &box), "Nome");
    nameField->setMaxLength(24);
    auto* azimuthField = Named(new QLineEdit(azimuth, &box), "Azimut");
    azimuthField->setToolTip(QStringLiteral("Dove punta l'antenna, in gradi da 0 a 360"));
    form->addRow(QStringLiteral("&Nome:"), nameField);
    form->addRow(QStringLiteral("&Azimut:"), azimuthField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    if (box.exec() != QDialog::Accepted)
        return false;
    name = nameField->text().trimmed();
    azimuth = azimuthField->text().trimmed();
    return true;
}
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
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFont(DefaultDesignFont());
    setMinimumSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    resize(minimumSize());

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
    setStatus(offsetProblem_.isEmpty() ? QStringLiteral("Non collegato")
                                       : QStringLiteral("Non collegato. ") + offsetProblem_);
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

    Bussola = placed(new Compass(this), "Bussola", 120, 600, kCompassSide, kCompassSide);
    Posizione = placed(new QLabel(QStringLiteral("---"), this), "Posizione", 2040, 600, 3435, 495);
    Posizione->setFont(DesignFont(QStringLiteral("Arial"), 18, true));
    Posizione->setAccessibleName(QStringLiteral("Posizione del rotore"));
    Posizione->setToolTip(QStringLiteral("Dove punta l'antenna: la lettura del rotore meno l'offset antenna"));
    Direzioni = placed(new QLabel(this), "Direzioni", 2040, 1155, 3435, 495);
    Direzioni->setWordWrap(true);
    Label2 = placed(new QLabel(QStringLiteral("Offset &antenna:"), this), "Label2", 2040, 1800, 1440, 255);
    Offset = placed(new QDoubleSpinBox(this), "Offset", 3540, 1755, 1215, 315);
    Offset->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    Offset->setRange(-180, 180);
    Offset->setDecimals(1);
    Offset->setSingleStep(1);
    Offset->setSuffix(QStringLiteral("\u00b0"));
    readOffset(kept);
    Offset->setToolTip(QStringLiteral("Gradi aggiunti a ogni direzione inviata al rotore; la posizione mostrata "
                                      "\u00e8 la lettura del rotore meno l'offset"));
    Offset->setAccessibleName(QStringLiteral("Offset antenna"));
    Label2->setBuddy(Offset);
    connect(Offset, &QDoubleSpinBox::valueChanged, this, &RotoreFrm::Offset_Change);
    Label3 = placed(new QLabel(QStringLiteral("&Vai a:"), this), "Label3", 2040, 2220, 1440, 255);
    VaiA = placed(new QLineEdit(this), "VaiA", 3540, 2175, 1215, 315);
    VaiA->setAccessibleName(QStringLiteral("Vai a un azimut"));
    VaiA->setToolTip(QStringLiteral("Dove far puntare l'antenna, in gradi da 0 a 360 (l'offset \u00e8 aggiunto): "
                                    "Invio per girare"));
    Label3->setBuddy(VaiA);
    connect(VaiA, &QLineEdit::returnPressed, this, &RotoreFrm::VaiA_Enter);
    Vai = button(this, "Vai", QStringLiteral("Vai"), 4815, 2175, 660, 315);
    connect(Vai, &QPushButton::clicked, this, &RotoreFrm::VaiA_Enter);

    PercorsoCorto = button(this, "PercorsoCorto", QStringLiteral("Percorso c&orto"), 120, 2550, 1260, 375);
    connect(PercorsoCorto, &QPushButton::clicked, this, &RotoreFrm::PercorsoCorto_Click);
    PercorsoLungo = button(this, "PercorsoLungo", QStringLiteral("Percorso l&ungo"), 1470, 2550, 1260, 375);
    connect(PercorsoLungo, &QPushButton::clicked, this, &RotoreFrm::PercorsoLungo_Click);
    Ferma = button(this, "Ferma", QStringLiteral("&Ferma"), 2820, 2550, 1260, 375);
    connect(Ferma, &QPushButton::clicked, this, &RotoreFrm::Ferma_Click);
    Parcheggia = button(this, "Parcheggia", QStringLiteral("&Parcheggia"), 4170, 2550, 1305, 375);
    connect(Parcheggia, &QPushButton::clicked, this, &RotoreFrm::Parcheggia_Click);

    createPresets(kept);

    Stato = placed(new QLabel(this), "Stato", 120, 3510, 5355, 555);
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
    setTabOrder(Offset, VaiA);
    setTabOrder(VaiA, Vai);
    setTabOrder(Vai, Preset_[0]);
    for (int i = 1; i < kPresets; ++i)
        setTabOrder(Preset_[i - 1], Preset_[i]);

    rememberPlaces();
}

void RotoreFrm::createPresets(const QSettings& kept) {
    const int presetLeft[kPresets] = {120, 1470, 2820, 4170};
    const int presetWidth[kPresets] = {1260, 1260, 1260, 1305};
    for (int i = 0; i < kPresets; ++i) {
        const QByteArray name = QStringLiteral("Preset%1").arg(i + 1).toLatin1();
        Preset_[i] = button(this, name.constData(), QString(), presetLeft[i], 3000, presetWidth[i], 375);
        Preset_[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Preset_[i], &QPushButton::clicked, this, [this, i] { Preset_Click(i); });
        connect(Preset_[i], &QWidget::customContextMenuRequested, this, [this, i] {
            QMenu menu(this);
            menu.addAction(QStringLiteral("&Modifica..."), this, [this, i] { Preset_Edit(i); });
            menu.exec(QCursor::pos());
        });
        const QVariant heading = kept.value(presetKey(i, "azimut"));
        presets_[i].name = kept.value(presetKey(i, "nome")).toString();
        presets_[i].heading = heading.isValid() ? typedAzimuth(heading.toString()) : std::nullopt;
        showPreset(i);
    }
}

void RotoreFrm::rememberPlaces() {
    for (QWidget* w : {static_cast<QWidget*>(Posizione), static_cast<QWidget*>(Direzioni),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Offset), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(VaiA), static_cast<QWidget*>(Vai)})
        placed_.push_back({w, w->geometry(), Follows::Right});
    for (QWidget* w : {PercorsoCorto, PercorsoLungo, Ferma, Parcheggia, Preset_[0], Preset_[1], Preset_[2], Preset_[3]})
        placed_.push_back({w, w->geometry(), Follows::Down});
    placed_.push_back({Stato, Stato->geometry(), Follows::Down});
    placed_.push_back({Bussola, Bussola->geometry(), Follows::Grows});
}

void RotoreFrm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int grow = std::max(0, std::min(width() - minimumWidth(), height() - minimumHeight()));
    const int wider = std::max(0, width() - minimumWidth());
    for (const Placed& p : placed_) {
        QRect r = p.design;
        switch (p.follows) {
        case Follows::Right: r.translate(grow, 0); break;
        case Follows::Down:
            r.translate(0, grow);
            if (p.widget == Stato)
                r.setWidth(r.width() + wider);
            break;
        case Follows::Grows: r.setSize(r.size() + QSize(grow, grow)); break;
        }
        p.widget->setGeometry(r);
    }
}

void RotoreFrm::readOffset(const QSettings& kept) {
    const QVariant value = kept.value(offsetKey(), 0.0);
    bool ok = false;
    const double offset = value.toDouble(&ok);
    if (ok && std::isfinite(offset) && offset >= Offset->minimum() && offset <= Offset->maximum()) {
        Offset->setValue(offset);
        return;
    }
    // a hand-edited file, or one from elsewhere: a wrong offset would aim every turn wrong
    Offset->setValue(0);
    UserSettings().setValue(offsetKey(), 0.0);
    offsetProblem_ = QStringLiteral("L'offset salvato (%1) non \u00e8 un numero da -180 a 180: riportato a %2")
                         .arg(QString::fromStdString(Printable(value.toString().toStdString())), degrees(0));
}

void RotoreFrm::setPair(const std::optional<PairResults>& pair, const QString& home, const QString& dx) {
    shortPath_.reset();
    if (pair && HasWgs84Bearings(pair->wgs84))
        shortPath_ = pair->wgs84.LocalAzi;
    const QString shortText = shortPath_ ? degrees(rotator::AimBearing(*shortPath_, false, 0)) : QString();
    const QString longText = shortPath_ ? degrees(rotator::AimBearing(*shortPath_, true, 0)) : QString();
    if (shortPath_ && !home.isEmpty() && !dx.isEmpty())
        Direzioni->setText(QStringLiteral("%1 \u2192 %2: corto %3, lungo %4").arg(home, dx, shortText, longText));
    else if (shortPath_)
        Direzioni->setText(QStringLiteral("Percorso corto %1, lungo %2").arg(shortText, longText));
    else
        Direzioni->setText(pair ? noDirectionText()
                                : QStringLiteral("Nessun calcolo: calcola prima il QRB nella finestra principale"));
    enableCommands();
}

void RotoreFrm::enableCommands() {
    // Qt hands the focus of a control it disables to the next one, the offset's box, where
    // the next key would change a kept setting: it goes to the button that acts now instead
    QWidget* const focused = focusWidget();
    const bool open = state_ == State::Open;
    Collega->setEnabled(state_ == State::Closed);
    Scollega->setEnabled(state_ != State::Closed);  // also to give up a connection that hangs
    Indirizzo->setReadOnly(state_ != State::Closed);
    PercorsoCorto->setEnabled(open && shortPath_);
    PercorsoLungo->setEnabled(open && shortPath_);
    Ferma->setEnabled(open);
    Parcheggia->setEnabled(open);
    VaiA->setEnabled(open);
    Vai->setEnabled(open);
    if (focused && !focused->isEnabled())
        (Collega->isEnabled() ? Collega : Scollega)->setFocus();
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
    connecting_ = Indirizzo->text().trimmed();  // kept as the default once it connects
    closing_ = false;
    Bussola->setStale(false);
    Bussola->setAzimuth(std::nullopt);
    Posizione->setText(QStringLiteral("---"));
    Posizione->setEnabled(true);
    state_ = State::Opening;
    enableCommands();
    setStatus(QStringLiteral("Collegamento a %1...").arg(QString::fromStdString(rotator::AddressText(*parsed.address))));
    const QString host = QString::fromStdString(parsed.address->host);
    const int port = parsed.address->port;
    link_->cancel = false;  // here, not on the link's thread: a Scollega right after this must hold
    QMetaObject::invokeMethod(link_, [link = link_, host, port] { link->open(host, port); }, Qt::QueuedConnection);
}

void RotoreFrm::Scollega_Click() {
    closing_ = true;
    link_->cancel = true;  // a connect or a reply still awaited gives up now
    QMetaObject::invokeMethod(
        link_, [link = link_] { link->close(QStringLiteral("Scollegato")); }, Qt::QueuedConnection);
}

void RotoreFrm::turnTo(bool longPath) {
    if (shortPath_)
        turnToHeading(rotator::AimBearing(*shortPath_, longPath, 0));
}

void RotoreFrm::turnToBearing(double azimuthDeg) { turnToHeading(azimuthDeg); }

void RotoreFrm::VaiA_Enter() {
    if (state_ != State::Open)
        return;
    if (const std::optional<double> heading = typedAzimuth(VaiA->text()))
        turnToHeading(*heading);
    else
        setStatus(QStringLiteral("Vai a: serve un azimut da 0 a 360 gradi"));
}

void RotoreFrm::showPreset(int index) {
    const Preset& p = presets_[index];
    const bool set = p.heading.has_value();
    // an & of the name's own is no accelerator: the digit is
    QString name = set ? p.name : QStringLiteral("libero");
    Preset_[index]->setText(QStringLiteral("&%1 %2").arg(index + 1).arg(name.replace(QLatin1Char('&'), QStringLiteral("&&"))));
    Preset_[index]->setToolTip(set ? QStringLiteral("Gira l'antenna a %1 (tasto destro: modifica)").arg(degrees(*p.heading))
                                   : QStringLiteral("Preset libero: un clic per dargli nome e azimut"));
    Preset_[index]->setAccessibleDescription(Preset_[index]->toolTip());
}

void RotoreFrm::Preset_Click(int index) {
    if (!presets_[index].heading) {
        Preset_Edit(index);
        return;
    }
    if (state_ != State::Open) {
        setStatus(QStringLiteral("Non collegato: \"Collega\" prima di girare a %1").arg(presets_[index].name));
        return;
    }
    turnToHeading(*presets_[index].heading);
}

void RotoreFrm::Preset_Edit(int index) {
    Preset& p = presets_[index];
    QString name = p.name;
    // a new preset starts from where the antenna points, the likeliest direction to keep
    const std::optional<double> start = p.heading ? p.heading : Bussola->azimuth();
    QString azimuth = start ? QString::fromStdString(rotator::DegreesText(*start)).chopped(1) : QString();
    if (!editPreset(this, index, name, azimuth))
        return;
    QSettings kept = UserSettings();
    if (name.isEmpty() && azimuth.isEmpty()) {
        p = {};
        kept.remove(presetKey(index, "nome"));
        kept.remove(presetKey(index, "azimut"));
    } else if (const std::optional<double> heading = typedAzimuth(azimuth); heading && !name.isEmpty()) {
        p = {name, heading};
        kept.setValue(presetKey(index, "nome"), name);
        kept.setValue(presetKey(index, "azimut"), *heading);
    } else {
        setStatus(QStringLiteral("Preset %1 non cambiato: servono un nome e un azimut da 0 a 360 gradi").arg(index + 1));
        return;
    }
    showPreset(index);
}

void RotoreFrm::turnToHeading(double heading) {
    if (state_ != State::Open)
        return;
    const double bearing = rotator::AimBearing(heading, false, Offset->value());
    shownTarget_ = heading;
    bearingSent_ = bearing;
    sent_.reset();
    parking_ = false;
    Bussola->setTarget(shownTarget_);
    QMetaObject::invokeMethod(link_, [link = link_, bearing] { link->turn(bearing); }, Qt::QueuedConnection);
}

void RotoreFrm::PercorsoCorto_Click() { turnTo(false); }

void RotoreFrm::PercorsoLungo_Click() { turnTo(true); }

void RotoreFrm::Ferma_Click() {
    parkAsked_ = false;
    QMetaObject::invokeMethod(link_, [link = link_] { link->stop(); }, Qt::QueuedConnection);
}

void RotoreFrm::Parcheggia_Click() {
    parkAsked_ = true;
    QMetaObject::invokeMethod(link_, [link = link_] { link->park(); }, Qt::QueuedConnection);
}

void RotoreFrm::Offset_Change() { UserSettings().setValue(offsetKey(), Offset->value()); }

void RotoreFrm::link_Opened(const QString& text) {
    if (state_ != State::Opening)
        return;
    state_ = State::Open;
    UserSettings().setValue(addressKey(), connecting_);
    enableCommands();
    setStatus(text);
    emit connectionChanged(true);
}

double RotoreFrm::heading(double reading) const { return ShownBearing(reading - Offset->value()); }

void RotoreFrm::link_Position(double azimuth) {
    if (state_ != State::Open)
        return;
    const double shown = heading(azimuth);
    Bussola->setAzimuth(shown);
    Posizione->setText(degrees(shown));
    Posizione->setAccessibleDescription(Posizione->text());
    readAt_ = QTime::currentTime();
    if (sent_ && rotator::HasArrived(azimuth, *sent_)) {
        sent_.reset();
        Bussola->setTarget(std::nullopt);
        setStatus(QStringLiteral("%1: %2").arg(QString::fromUtf8(rotator::kArrivedWord), degrees(shownTarget_)));
    }
    // a park has no target to arrive at: it has ended when the rotator stops moving
    if (parking_ && lastReading_ && std::fabs(*lastReading_ - azimuth) < 0.05) {
        parking_ = false;
        setStatus(QStringLiteral("Parcheggiato: %1").arg(degrees(shown)));
    }
    lastReading_ = azimuth;
    emit positionChanged(shown);
}

void RotoreFrm::link_Done(const QString& text, double sent) {
    if (state_ != State::Open)
        return;
    if (std::isfinite(sent)) {
        sent_ = sent;
        QStringList notes;
        if (bearingSent_ != shownTarget_)
            notes << QStringLiteral("rotore %1").arg(degrees(bearingSent_));
        if (sent != bearingSent_)
            notes << QStringLiteral("inviato %1").arg(degrees(sent));
        setStatus(QStringLiteral("In rotazione verso %1").arg(degrees(shownTarget_)) +
                  (notes.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(notes.join(QStringLiteral(", ")))));
        return;
    }
    // stopped or parking: no longer on the way to the bearing
    sent_.reset();
    Bussola->setTarget(std::nullopt);
    parking_ = parkAsked_;
    parkAsked_ = false;
    lastReading_.reset();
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
    const bool dropped = wasOpen && !closing_ && Bussola->azimuth();
    closing_ = false;
    state_ = State::Closed;
    sent_.reset();
    parking_ = false;
    lastReading_.reset();
    Bussola->setTarget(std::nullopt);
    if (dropped) {  // where the antenna was last seen is still worth knowing, as such
        Bussola->setStale(true);
        Posizione->setEnabled(false);
    } else {
        Bussola->setAzimuth(std::nullopt);
        Posizione->setText(QStringLiteral("---"));
    }
    enableCommands();
    setStatus(dropped ? text + QStringLiteral("; ultima posizione letta alle %1").arg(readAt_.toString(QStringLiteral("HH:mm:ss")))
                      : text);
    if (wasOpen)
        emit connectionChanged(false);
}

}  // namespace velmora
