#include "form1.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolTip>

#include <cmath>
#include <tuple>

#include "geodesic/pair.h"
#include "geometry/coordinate_report.h"
#include "text/bearing.h"
#include "text/decimal_text.h"
#include "geometry/maidenhead.h"
#include "geometry/window_field.h"
#include "callwindow/nominativofrm.h"
#include "infowindow/infofrm.h"
#include "mainwindow/qrbmdl/qrbmdl.h"
#include "mainwindow/toolkit/toolkit.h"
#include "mainwindow/toolkit/twips.h"
#include "mainwindow/toolkit/usersettings.h"
#include "mainwindow/toolkit/windowplacement.h"
#include "mapwindow/mappafrm.h"
#include "resources/pictures.h"
#include "rotorwindow/rotorfrm.h"
#include "settings/build_settings.h"
#include "sunwindow/solefrm.h"

namespace velmora {
namespace {

constexpr int kClientWidth = 5550;
constexpr int kClientHeight = 5910;
// what each place of a locator holds: field letters, square digits, subsquare letters
const QStringList kLocatorAlphabets = {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR", "0123456789",
                                       "0123456789",         "ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"};

const QColor kBlue(0, 0, 255);
const QColor kLightYellow(255, 255, 192);
const QColor kLightCyan(192, 255, 255);

QFont sansSerif(double points, bool bold = true, bool italic = false) {
    return DesignFont(QStringLiteral("MS Sans Serif"), points, bold, italic);
}

// Makes, names and places a control (twips, relative to the client area or, inside
// Frame1, to the frame).
template <typename W>
W* placed(W* w, const char* name, int left, int top, int width, int height) {
    Named(w, name)->setGeometry(TwipsRect(left, top, width, height));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, const QFont& font, int left, int top,
              int width, int height) {
    auto* l = placed(new QLabel(caption, parent), name, left, top, width, height);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}

QString shownNumber(double wholeNumber) { return QString::number(static_cast<qlonglong>(wholeNumber)); }

// The numbers of the texts added to the classic window, written as velmora-qrb's readable
// lines write them, whatever the desktop's locale.
QString italianNumber(double value, int decimals) { return QString::fromStdString(ItalianNumber(value, decimals)); }

// What hovering a result adds to the classic number, one fact a line: the miles, the other
// way round the Earth, and the ellipsoid, at the points the number was computed from.
struct ResultTips {
    QString qrb, localAzi, dxAzi;
};

ResultTips resultTips(const PairResults& pair) {
    const LongPathResult& longPath = pair.longPath;
    const Wgs84Result& wgs84 = pair.wgs84;
    const QChar degree(0x00B0);
    const QString coincide = QStringLiteral("i due punti coincidono");
    const QString offTheGrid = QStringLiteral("Ellissoide WGS84: nessun valore, un locator \u00e8 fuori dalla griglia");
    const bool ellipsoid = std::isfinite(wgs84.Qrb);

    QString qrb = QStringLiteral("Percorso corto in miglia: %1 mi\n").arg(shownNumber(pair.miles));
    if (longPath.HasDirection)
        qrb += QStringLiteral("Percorso lungo: %1 km, %2 mi\n")
                   .arg(shownNumber(longPath.Qrb), shownNumber(longPath.Miles));
    else
        qrb += QStringLiteral("Percorso lungo: nessuno, ") + coincide + QLatin1Char('\n');
    qrb += ellipsoid ? QStringLiteral("Ellissoide WGS84: %1 km").arg(italianNumber(wgs84.Qrb, 1)) : offTheGrid;

    const auto bearing = [&](double longAzi, double wgs84Azi) {
        QString tip = longPath.HasDirection ? QStringLiteral("Percorso lungo: %1%2\n").arg(shownNumber(longAzi), degree)
                                            : QStringLiteral("Percorso lungo: nessuna direzione, ") + coincide +
                                                  QLatin1Char('\n');
        if (!ellipsoid)
            return tip + offTheGrid;
        if (!HasWgs84Bearings(wgs84))
            return tip + QStringLiteral("Ellissoide WGS84: nessuna direzione, ") + coincide;
        return tip + QStringLiteral("Ellissoide WGS84: %1%2").arg(italianNumber(ShownBearing(wgs84Azi), 1), degree);
    };
    return {qrb, bearing(longPath.LocalAzi, wgs84.LocalAzi), bearing(longPath.DXAzi, wgs84.DXAzi)};
}

// An empty field has nothing to correct yet.
QString locatorHint(const QString& text) {
    const auto hint = text.isEmpty() ? std::nullopt : FieldLocatorHint(text.toStdString());
    return hint ? QString::fromStdString(LocatorErrorText(*hint)) : QString();
}

void showHint(QWidget* field, const QString& hint) {
    field->setToolTip(hint);
    field->setAccessibleDescription(hint);
}

GeoPoint decodeField(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return DecodeField(std::u32string(ucs4.begin(), ucs4.end()));
}

}  // namespace

Form1::Form1(PlatformCalls& platform, QWidget* parent) : QMainWindow(parent), platform_(platform) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(ProgramIcon());
    // a fixed caption bar without system menu, close, minimize or maximize button
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    MendQtFontsUnderWine();
    setFont(DefaultDesignFont());
    QToolTip::setFont(DefaultDesignFont());
    createMenus();
    createControls();
    fitAndOrder();
    LxLocator->setFocus();
    Form_Load();
}

Form1::~Form1() = default;

void Form1::createMenus() {
    mnuFile = Named(menuBar()->addMenu(QStringLiteral("&File")), "mnuFile");
    mnuFileEsci = Named(mnuFile->addAction(QStringLiteral("&Uscita Programma")), "mnuFileEsci");
    connect(mnuFileEsci, &QAction::triggered, this, &Form1::mnuFileEsci_Click);
    mnuStrumenti = Named(menuBar()->addMenu(QStringLiteral("&Strumenti")), "mnuStrumenti");
    mnuRotore = Named(mnuStrumenti->addAction(QStringLiteral("&Rotore...")), "mnuRotore");
    connect(mnuRotore, &QAction::triggered, this, &Form1::mnuRotore_Click);
    mnuMappa = Named(mnuStrumenti->addAction(QStringLiteral("&Mappa...")), "mnuMappa");
    connect(mnuMappa, &QAction::triggered, this, &Form1::mnuMappa_Click);
    mnuSole = Named(mnuStrumenti->addAction(QStringLiteral("&Sole...")), "mnuSole");
    connect(mnuSole, &QAction::triggered, this, &Form1::mnuSole_Click);
    mnuNominativo = Named(mnuStrumenti->addAction(QStringLiteral("&Nominativo...")), "mnuNominativo");
    connect(mnuNominativo, &QAction::triggered, this, &Form1::mnuNominativo_Click);
    mnuInfo = Named(menuBar()->addMenu(QStringLiteral("&?")), "mnuInfo");
    mnuAbout = Named(mnuInfo->addAction(QStringLiteral("Infos...")), "mnuAbout");
    connect(mnuAbout, &QAction::triggered, this, &Form1::mnuAbout_Click);
}

void Form1::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("Form1Client"));
    client->setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    setCentralWidget(client);
    // the menus and the fixed client area make the window's size: the window manager works
    // out its frame from that while the controls are made, and centring finds it ready
    layout()->activate();
    setFixedSize(sizeHint());
    QRBmdl::PrepareCenterForm(this);

    OnTopChk = placed(new ClickOnChangeCheckBox(QStringLiteral("Sempre in primo piano"), client), "OnTopChk", 2640,
                      2400, 2775, 315);
    OnTopChk->setFont(sansSerif(9.75));
    connect(OnTopChk, &ClickOnChangeCheckBox::Click, this, &Form1::OnTopChk_Click);

    VopHomePct = placed(new PictureBox(client), "VopHomePct", 240, 1080, 1815, 1575);
    VopHomePct->setPixmap(LoadPicture(u"house"));
    VopHomePct->setToolTip(QStringLiteral("Clicca e visita il mio sito!"));
    VopHomePct->setCursor(Qt::PointingHandCursor);  // it opens a page, as a link does
    VopHomePct->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    VopHomePct->setAutoFillBackground(true);
    SetColor(VopHomePct, QPalette::Window, kLightYellow);
    connect(VopHomePct, &PictureBox::Click, this, &Form1::VopHomePct_Click);

    Command1 = placed(new QPushButton(QStringLiteral("Fine Programma"), client), "Command1", 3720, 5160, 1455, 375);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    Command2 = placed(new QPushButton(QStringLiteral("Coordinate"), client), "Command2", 2040, 5160, 1455, 375);
    Command2->setEnabled(false);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    esegui = placed(new QPushButton(QStringLiteral("Esegue Calcoli."), client), "esegui", 360, 5160, 1455, 375);
    esegui->setEnabled(false);
    connect(esegui, &QPushButton::clicked, this, &Form1::esegui_Click);

    DxLocator = placed(new TextBox(client), "DxLocator", 4200, 1800, 1095, 390);
    connect(DxLocator, &QLineEdit::textChanged, this, &Form1::DxLocator_Change);
    connect(DxLocator, &TextBox::LostFocus, this, &Form1::DxLocator_LostFocus);
    LxLocator = placed(new TextBox(client), "LxLocator", 4200, 1200, 1095, 390);
    connect(LxLocator, &QLineEdit::textChanged, this, &Form1::LxLocator_Change);
    connect(LxLocator, &TextBox::LostFocus, this, &Form1::LxLocator_LostFocus);
    for (TextBox* box : {DxLocator, LxLocator}) {
        box->setMaxLength(kFieldUnits);
        box->setPositionAlphabets(kLocatorAlphabets);
        box->setFont(DesignFont(QStringLiteral("Arial"), 11.25, true));
        SetColor(box, QPalette::Base, kLightCyan);
        SetColor(box, QPalette::Text, Qt::black);
    }

    Frame1 = placed(new QGroupBox(QStringLiteral("Calcoli Eseguiti:"), client), "Frame1", 240, 2760, 5055, 2175);
    Frame1->setFont(sansSerif(9.75, true, true));
    SSDXAzi = label(Frame1, "SSDXAzi", QStringLiteral("000"), sansSerif(12), 3840, 1680, 1215, 375);
    SSLocalAzi = label(Frame1, "SSLocalAzi", QStringLiteral("000"), sansSerif(12), 3840, 1080, 1215, 375);
    SSQRB = label(Frame1, "SSQRB", QStringLiteral("000"), sansSerif(12), 3840, 480, 1215, 375);
    Label6 = label(Frame1, "Label6", QStringLiteral("AZIMUT Stazione DX:"), sansSerif(9.75),
                   480, 1680, 3015, 375);
    Label5 = label(Frame1, "Label5", QStringLiteral("AZIMUT Stazione Locale:"), sansSerif(9.75),
                   600, 1080, 3015, 375);
    Label4 = label(Frame1, "Label4", QStringLiteral("QRB (in Km.)"), sansSerif(9.75), 600, 480, 2895, 375);

    Label3 = label(client, "Label3", QStringLiteral("DX Locator:"), sansSerif(12), 2685, 1920, 1365, 300);
    Label2 = label(client, "Label2", QStringLiteral("Home Locator:"), sansSerif(12), 2280, 1320, 1815, 300);
    Line2 = Named(new LineControl(TwipsPoint(5520, 380), TwipsPoint(120, 380), 2, client), "Line2");
    Line1 = Named(new LineControl(TwipsPoint(120, 800), TwipsPoint(5520, 800), 2, client), "Line1");
    Label1 = label(client, "Label1", QStringLiteral("Calcolo Azimut e QRB..."),
                   DesignFont(QStringLiteral("Arial"), 18, true), 705, 360, 4125, 435);
    SetColor(Label1, QPalette::WindowText, kBlue);

    new DefaultButtonKeys(this, esegui);

    // what a screen reader announces: each field by its label, each result with its meaning
    LxLocator->setAccessibleName(Label2->text());
    DxLocator->setAccessibleName(Label3->text());
    VopHomePct->setAccessibleName(VopHomePct->toolTip());
    nameResults();
}

void Form1::nameResults() {
    SSQRB->setAccessibleName(Label4->text() + QLatin1Char(' ') + SSQRB->text());
    SSLocalAzi->setAccessibleName(Label5->text() + QLatin1Char(' ') + SSLocalAzi->text());
    SSDXAzi->setAccessibleName(Label6->text() + QLatin1Char(' ') + SSDXAzi->text());
}

void Form1::fitAndOrder() {
    FitFontsToBoxes(centralWidget());
    // these labels size themselves to their text from their top left corner
    for (QLabel* autoSized : {Label1, Label2, Label3})
        autoSized->resize(autoSized->sizeHint());

    setTabOrder(LxLocator, DxLocator);
    setTabOrder(DxLocator, esegui);
    setTabOrder(esegui, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, VopHomePct);
    setTabOrder(VopHomePct, OnTopChk);
}

void Form1::closeEvent(QCloseEvent* event) {
    // the window has no close button, but a window manager may still ask (Alt+F4,
    // logging out): end the program as the exit button does
    event->accept();
    Form_Terminate();
}

void Form1::Form_Load() { QRBmdl::CenterForm(this); }

void Form1::Form_Terminate() { QRBmdl::EndProgram(); }

void Form1::LxLocator_Change() {
    enableCommands();
    showHint(LxLocator, locatorHint(LxLocator->text()));
}

void Form1::DxLocator_Change() {
    enableCommands();
    showHint(DxLocator, locatorHint(DxLocator->text()));
}

void Form1::enableCommands() {
    esegui->setEnabled(true);
    Command2->setEnabled(true);
}

void Form1::LxLocator_LostFocus() { LxLocator->setText(LxLocator->text().toUpper()); }

void Form1::DxLocator_LostFocus() {
    DxLocator->setText(DxLocator->text().toUpper());
    esegui_Click();
}

void Form1::esegui_Click() { computeCommand(); }

void Form1::typeAndCompute(const QString& home, const QString& dx) {
    // setText keeps to the field's maximum length, as typing does
    LxLocator->setText(home);
    LxLocator_LostFocus();
    DxLocator->setText(dx);
    DxLocator->setFocus();
    esegui_Click();  // Enter presses the default button without moving the focus
}

void Form1::computeCommand() {
    const GeoPoint home = decodeField(LxLocator->text());
    coords_.LxLon = home.lon;
    coords_.LxLat = home.lat;
    const GeoPoint dx = decodeField(DxLocator->text());
    coords_.DxLon = dx.lon;
    coords_.DxLat = dx.lat;

    const PairResults pair = ComputePair(home, dx);
    lastPair_ = pair;
    lastHomeText_ = LxLocator->text().toUpper();
    lastDxText_ = DxLocator->text().toUpper();
    SSLocalAzi->setText(shownNumber(pair.qrb.LocalAzi));
    SSDXAzi->setText(shownNumber(pair.qrb.DXAzi));
    SSQRB->setText(shownNumber(pair.qrb.Qrb));
    const ResultTips tips = resultTips(pair);
    // a caption tells as much as its number: the pointer may rest on either
    for (auto [result, caption, tip] : {std::tuple(SSQRB, Label4, tips.qrb), {SSLocalAzi, Label5, tips.localAzi},
                                        {SSDXAzi, Label6, tips.dxAzi}})
        for (QLabel* shown : {result, caption}) {
            shown->setToolTip(tip);
            shown->setAccessibleDescription(tip);
        }
    nameResults();
    emit computed();
}

void Form1::Command2_Click() {
    const ReportBox box = CoordinateReport(coords_, LxLocator->text().toStdString());
    ShowMessageBox(this, QString::fromStdString(box.text), QString::fromStdString(box.title),
                   box.icon == kBoxCritical ? QMessageBox::Critical : QMessageBox::Information);
}

void Form1::Command1_Click() { close(); }

void Form1::mnuFileEsci_Click() { Command1_Click(); }

void Form1::mnuRotore_Click() {
    if (!rotore_) {
        rotore_ = new RotoreFrm(this);
        PlaceToolWindow(rotore_, this, kRotorGroup);
        rotore_->setPair(lastPair_, lastHomeText_, lastDxText_);
        // the bearings follow each computation; turning stays the user's click
        connect(this, &Form1::computed, rotore_, [this] { rotore_->setPair(lastPair_, lastHomeText_, lastDxText_); });
        linkRotorToMap();
    }
    rotore_->show();
    rotore_->raise();
    rotore_->activateWindow();
}

void Form1::mnuMappa_Click() {
    if (!mappa_) {
        mappa_ = new MappaFrm(this);
        PlaceToolWindow(mappa_, this, kMapGroup);
        connect(mappa_, &MappaFrm::locatorChosen, this, &Form1::enterDxLocator);
        connect(this, &Form1::computed, this, &Form1::showOnMap);
        showOnMap();
        linkRotorToMap();
    }
    mappa_->show();
    mappa_->raise();
    mappa_->activateWindow();
}

void Form1::mnuSole_Click() {
    if (!sole_) {
        sole_ = new SoleFrm(this);
        PlaceToolWindow(sole_, this, kSunGroup);
        connect(this, &Form1::computed, this, &Form1::showInSunWindow);
        connect(sole_, &SoleFrm::nightTimeChosen, this, &Form1::showNightOnMap);
        showInSunWindow();
    }
    sole_->show();
    sole_->raise();
    sole_->activateWindow();
}

void Form1::mnuNominativo_Click() {
    if (!nominativo_) {
        nominativo_ = new NominativoFrm(this, [this] { return LxLocator->text(); });
        PlaceToolWindow(nominativo_, this, kCallGroup);
        // its point becomes the DX as a click on the map does: the other windows follow
        connect(nominativo_, &NominativoFrm::dxLocatorChosen, this, &Form1::enterDxLocator);
        connect(this, &Form1::computed, nominativo_, &NominativoFrm::refresh);
    }
    nominativo_->show();
    nominativo_->raise();
    nominativo_->activateWindow();
}

// "Mostra sulla mappa" brings the map forward with the night at that instant; following
// the clock again needs no map opened for it.
void Form1::showNightOnMap(std::optional<QDateTime> utc) {
    if (!utc && !mappa_)
        return;
    mnuMappa_Click();
    mappa_->setNightTime(utc);
    if (utc)
        mappa_->showNightBox();
}

void Form1::showInSunWindow() {
    if (lastPair_)
        sole_->setStations(lastPair_->home, lastHomeText_, lastPair_->dx, lastDxText_);
}

void Form1::linkRotorToMap() {
    // made once, by whichever of the two windows opens second
    if (!rotore_ || !mappa_)
        return;
    connect(rotore_, &RotoreFrm::positionChanged, mappa_, &MappaFrm::setBeamHeading);
    connect(rotore_, &RotoreFrm::connectionChanged, mappa_, [this](bool connected) {
        if (!connected)
            mappa_->clearBeam();
    });
    // the map's "Gira l'antenna qui", while connected
    connect(rotore_, &RotoreFrm::connectionChanged, mappa_, &MappaFrm::setRotorConnected);
    connect(mappa_, &MappaFrm::antennaTurnRequested, rotore_, &RotoreFrm::turnToBearing);
    mappa_->setRotorConnected(rotore_->isConnected());
}

void Form1::showOnMap() {
    if (lastPair_)
        mappa_->setStations(lastPair_->home, LxLocator->text().toUpper(), lastPair_->dx, DxLocator->text().toUpper());
}

void Form1::enterDxLocator(const QString& dx) {
    DxLocator->setText(dx);
    esegui_Click();  // Enter presses the default button
}

void Form1::mnuAbout_Click() {
    releaseOnTop();
    InfoFrm info;
    info.exec();
}

void Form1::setTopmostBand(long insertAfter) {
    platform_.SetWindowPos(winId(), insertAfter, 0, 0, 0, 0, kSwpNoSizeNoMove);
}

void Form1::releaseOnTop() {
    if (OnTopFlag == -1) {
        setTopmostBand(kHwndNoTopmost);
        OnTopChk->setChecked(false);  // runs OnTopChk_Click, which releases once more
    }
}

void Form1::OnTopChk_Click() {
    if (OnTopFlag == 0) {
        setTopmostBand(kHwndTopmost);
        OnTopFlag = -1;
    } else {
        setTopmostBand(kHwndNoTopmost);
        OnTopFlag = 0;
    }
}

void Form1::VopHomePct_Click() {
    // the opening may fail after the window is gone
    platform_.ShellExecuteA(winId(), nullptr, VELMORA_HOME_URL, nullptr, "c:\\", kSwShowNormal,
                            [window = QPointer<Form1>(this)] {
                                if (window)
                                    window->noBrowser();
                            });
}

void Form1::noBrowser() {
    ShowMessageBox(this,
                   QStringLiteral("Non \u00e8 stato possibile aprire il browser.\rPer visitare il sito, apri questo "
                                  "indirizzo:\r") +
                       QStringLiteral(VELMORA_HOME_URL),
                   QStringLiteral("Sito web"), QMessageBox::Information);
}

}  // namespace velmora
