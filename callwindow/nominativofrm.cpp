#include "nominativofrm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "cty/call_text.h"
#include "cty/country_file.h"
#include "geodesic/pair.h"
#include "geometry/maidenhead.h"
#include "mainwindow/toolkit/toolkit.h"
#include "mainwindow/toolkit/usersettings.h"
#include "text/strings.h"

namespace velmora {
namespace {

// what stands where a value is missing: no call looked up, or one of no entity
const QString kNone = QStringLiteral("\u2014");
const QString kPrompt = QStringLiteral("Scrivi un nominativo e premi Invio.");

struct ValueRow {
    const char* name;     // of the value; its caption's adds "Lbl"
    const char* caption;
};

const ValueRow kValueRows[] = {
    {"Entita", "Entit\u00e0:"},
    {"Prefisso", "Prefisso:"},
    {"Continente", "Continente:"},
    {"ZonaCq", "Zona CQ:"},
    {"ZonaItu", "Zona ITU:"},
    {"OraLocale", "Ora locale:"},
    {"Verso", "Verso:"},
    {"Casa", "Da casa:"},
    {"PercorsoCorto", "Percorso corto:"},
    {"PercorsoLungo", "Percorso lungo:"},
};

// The grid's rows, top to bottom, with a small gap before the file's.
enum Row { kCallRow = 0, kOutcomeRow = 1, kFirstValueRow = 2, kUseRow = 12, kGapRow = 13, kFileRow = 14 };

QString key(const char* name) { return SettingsKey(kCallGroup, name); }

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

std::filesystem::path pathOf(const QString& path) { return QFileInfo(path).filesystemFilePath(); }

QString shownPath(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
}

// Shows a value, which a screen reader reads after the label's name.
void showText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

template <typename W>
W* added(QGridLayout* grid, W* w, const char* name, int row, int column, int columnSpan = 1) {
    grid->addWidget(Named(w, name), row, column, 1, columnSpan);
    return w;
}

QLabel* valueLabel(QGridLayout* grid, const char* name, const QString& spoken, int row, int column, int span) {
    auto* l = added(grid, new QLabel(kNone, grid->parentWidget()), name, row, column, span);
    l->setTextFormat(Qt::PlainText);
    l->setAccessibleName(spoken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);  // a locator or a path to copy
    return l;
}

QPushButton* button(QGridLayout* grid, const char* name, const QString& caption, int row, int column,
                    int columnSpan = 1) {
    auto* b = added(grid, new QPushButton(caption, grid->parentWidget()), name, row, column, columnSpan);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

NominativoFrm::NominativoFrm(QWidget* owner, Home home, Clock clock)
    : QWidget(owner), home_(home ? std::move(home) : Home([] { return QString(); })),
      clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {
    setObjectName(QStringLiteral("NominativoFrm"));
    setWindowTitle(QStringLiteral("Nominativo"));
    // a window of its own, owned by the main window: kept above it, also while that is on top
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DefaultDesignFont());
    createControls();
    loadCountryFile();
    clearValues();
}

NominativoFrm::~NominativoFrm() = default;

// Texts of every length, from a call's entity to a file's path: a grid sized to them.
void NominativoFrm::createControls() {
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(12);
    grid->setRowMinimumHeight(kGapRow, 8);
    // room for the longest usual line, so that the window keeps its size from call to call
    grid->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(
                                       QStringLiteral("IL27GS (il punto del file per il prefisso EB8)")));

    NominativoLbl = added(grid, new QLabel(QStringLiteral("&Nominativo:"), this), "NominativoLbl", kCallRow, 0);
    Nominativo = added(grid, new QLineEdit(this), "Nominativo", kCallRow, 1);
    Nominativo->setMaxLength(32);
    Nominativo->setAccessibleName(QStringLiteral("Nominativo"));
    NominativoLbl->setBuddy(Nominativo);
    Cerca = button(grid, "Cerca", QStringLiteral("&Cerca"), kCallRow, 2);
    Cerca->setToolTip(QStringLiteral("L'entit\u00e0 del nominativo nel file dei paesi (anche con Invio)"));
    connect(Cerca, &QPushButton::clicked, this, &NominativoFrm::Cerca_Click);
    connect(Nominativo, &QLineEdit::returnPressed, this, &NominativoFrm::Cerca_Click);

    Esito = valueLabel(grid, "Esito", QStringLiteral("Esito"), kOutcomeRow, 0, 3);
    Esito->setWordWrap(true);
    createValues(grid, kFirstValueRow);

    UsaComeDx = button(grid, "UsaComeDx", QStringLiteral("&Usa come DX"), kUseRow, 2);
    UsaComeDx->setToolTip(QStringLiteral("Il locator del punto come DX nella finestra principale, e il calcolo"));
    connect(UsaComeDx, &QPushButton::clicked, this, &NominativoFrm::UsaComeDx_Click);

    createFileRows(grid, kFileRow);

    Orologio = new QTimer(this);
    Orologio->setObjectName(QStringLiteral("Orologio"));
    Orologio->setSingleShot(true);
    Orologio->setTimerType(Qt::PreciseTimer);  // never early: each tick lands in its minute
    connect(Orologio, &QTimer::timeout, this, &NominativoFrm::Orologio_Timer);
}

void NominativoFrm::createValues(QGridLayout* grid, int firstRow) {
    for (int v = 0; v < kValues; ++v) {
        const QString caption = QString::fromUtf8(kValueRows[v].caption);
        added(grid, new QLabel(caption, this), (QByteArray(kValueRows[v].name) + "Lbl").constData(), firstRow + v, 0);
        Valori[v] = valueLabel(grid, kValueRows[v].name, caption.chopped(1), firstRow + v, 1, 2);
    }
    Valori[kLocalTime]->setToolTip(QStringLiteral("L'ora solare dell'entit\u00e0: il file non conosce l'ora legale"));
}

void NominativoFrm::createFileRows(QGridLayout* grid, int firstRow) {
    added(grid, new QLabel(QStringLiteral("File dei paesi:"), this), "FileLbl", firstRow, 0);
    File = valueLabel(grid, "File", QStringLiteral("File dei paesi"), firstRow, 1, 2);
    File->setWordWrap(true);
    added(grid, new QLabel(QStringLiteral("Versione:"), this), "VersioneLbl", firstRow + 1, 0);
    Versione = valueLabel(grid, "Versione", QStringLiteral("Versione del file dei paesi"), firstRow + 1, 1, 2);
    Avviso = valueLabel(grid, "Avviso", QStringLiteral("Avviso sul file dei paesi"), firstRow + 2, 0, 3);
    Avviso->setWordWrap(true);
    ScegliFile = button(grid, "ScegliFile", QStringLiteral("Scegli &file..."), firstRow + 3, 1);
    ScegliFile->setToolTip(QStringLiteral("Un altro cty.dat, per esempio uno pi\u00f9 recente"));
    connect(ScegliFile, &QPushButton::clicked, this, &NominativoFrm::ScegliFile_Click);
    FileInstallato = button(grid, "FileInstallato", QStringLiteral("File &installato"), firstRow + 3, 2);
    FileInstallato->setToolTip(QStringLiteral("Torna al cty.dat installato con il programma"));
    connect(FileInstallato, &QPushButton::clicked, this, &NominativoFrm::FileInstallato_Click);
}

// Reads a country file into the resolver; what went wrong, naming the file, else nothing.
QString NominativoFrm::readCountryFile(const std::filesystem::path& path) {
    cty::CountryFileProblem problem;
    std::optional<cty::CountryFile> file = cty::ReadCountryFile(path, problem);
    if (!file)
        return shownPath(path) + QStringLiteral(": ") + fromUtf8(LineText(problem.line, problem.text));
    resolver_.emplace(std::move(*file));
    return {};
}

// The file the settings name, else, or when it cannot be read, the installed one; what went
// wrong stays said in the window.
void NominativoFrm::loadCountryFile() {
    shown_.reset();
    resolver_.reset();
    const QString chosen = UserSettings().value(key("file")).toString();
    QStringList warnings;
    std::filesystem::path used = pathOf(chosen);
    if (!chosen.isEmpty())
        if (const QString problem = readCountryFile(used); !problem.isEmpty())
            warnings << QStringLiteral("Il file scelto non si pu\u00f2 usare: %1. Si usa quello installato.")
                            .arg(problem);
    const bool installed = !resolver_;
    if (installed) {
        used = cty::InstalledCountryFile(pathOf(QCoreApplication::applicationDirPath()));
        if (const QString problem = readCountryFile(used); !problem.isEmpty())
            warnings << QStringLiteral("Nessun file dei paesi: %1.").arg(problem);
    }
    const bool ok = resolver_.has_value();
    showText(File, ok ? shownPath(used) + (installed ? QStringLiteral(" (installato)") : QString()) : kNone);
    const std::string version = ok ? cty::CountryFileVersion(resolver_->file()) : std::string();
    showText(Versione, ok ? (version.empty() ? QStringLiteral("nessuna") : fromUtf8(version)) : kNone);
    showText(Avviso, warnings.join(u' '));
    Avviso->setVisible(!warnings.isEmpty());
    FileInstallato->setEnabled(!chosen.isEmpty());
    Nominativo->setEnabled(ok);
    Cerca->setEnabled(ok);
}

void NominativoFrm::lookUp() {
    shown_.reset();
    const QString call = Nominativo->text().trimmed();
    if (call.isEmpty()) {
        clearValues();
        return;
    }
    shown_ = resolver_->Resolve(call.toStdString());
    showResolution();
}

// The call shown stays; only the way from home can have changed.
void NominativoFrm::refresh() {
    if (!shown_ || !*shown_)
        return;
    for (Value v : {kHome, kShort, kLong})
        showText(Valori[v], kNone);
    showWay(*shown_);
}

void NominativoFrm::clearValues() {
    for (QLabel* v : Valori)
        showText(v, kNone);
    showText(Esito, resolver_ ? kPrompt : QString());
    UsaComeDx->setEnabled(false);
}

void NominativoFrm::showResolution() {
    const cty::Resolution& r = *shown_;
    clearValues();
    if (!r) {
        showText(Esito, fromUtf8(r.call + ": " + cty::NoEntityText(r)));
        return;
    }
    showText(Esito, fromUtf8(r.call));
    showText(Valori[kEntity], fromUtf8(r.entity->name));
    showText(Valori[kPrefix], fromUtf8(r.entity->prefix));
    showText(Valori[kContinent], fromUtf8(std::string(r.continent)));
    showText(Valori[kCqZone], QString::number(r.cqZone));
    showText(Valori[kItuZone], QString::number(r.ituZone));
    showText(Valori[kPoint], fromUtf8(cty::PointText(r)));
    showLocalTime();
    showWay(r);
    UsaComeDx->setEnabled(true);
}

void NominativoFrm::showWay(const cty::Resolution& r) {
    const QString homeText = home_().trimmed().toUpper();
    const LocatorParse home = ParseLocator(homeText.toStdString());
    if (!home) {
        showText(Valori[kHome], homeText.isEmpty()
                                    ? QStringLiteral("nessun locator nella finestra principale")
                                    : homeText + QStringLiteral(": ") + fromUtf8(LocatorErrorText(home.error)));
        return;
    }
    const PairResults p = ComputePair(ToGeoPoint(home.square->centre), ToGeoPoint(r.centre));
    // the way's far end said with it, so that a centre is never taken for the station
    showText(Valori[kHome], homeText + (r.ownCentre() ? QStringLiteral(", verso il punto del file")
                                                      : QStringLiteral(", verso il centro dell'entit\u00e0")));
    showText(Valori[kShort], fromUtf8(cty::WayText(p.qrb.Qrb, p.qrb.LocalAzi)));
    showText(Valori[kLong], fromUtf8(cty::WayText(p.longPath.Qrb, p.longPath.HasDirection
                                                                     ? std::optional(p.longPath.LocalAzi)
                                                                     : std::nullopt)));
}

void NominativoFrm::showLocalTime() {
    if (shown_ && *shown_)
        showText(Valori[kLocalTime],
                 fromUtf8(cty::LocalTimeAndOffsetText(shown_->utcOffset, clock_().toUTC().toSecsSinceEpoch())));
}

void NominativoFrm::waitForTheNextMinute() {
    const int intoTheMinute = clock_().toUTC().time().msecsSinceStartOfDay() % 60000;
    Orologio->start(60000 - intoTheMinute);
}

void NominativoFrm::showEvent(QShowEvent* event) {
    showLocalTime();
    waitForTheNextMinute();
    QWidget::showEvent(event);
}

void NominativoFrm::hideEvent(QHideEvent* event) {
    Orologio->stop();
    QWidget::hideEvent(event);
}

void NominativoFrm::Cerca_Click() { lookUp(); }

void NominativoFrm::UsaComeDx_Click() {
    if (shown_ && *shown_)
        emit dxLocatorChosen(fromUtf8(cty::PointLocator(*shown_)));
}

void NominativoFrm::ScegliFile_Click() {
    // Qt's own dialog: the same on both systems, and one a test can fill in
    const QString current = UserSettings().value(key("file")).toString();
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("File dei paesi"), current.isEmpty() ? QDir::homePath() : QFileInfo(current).path(),
        QStringLiteral("File dei paesi (*.dat);;Tutti i file (*)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    UserSettings().setValue(key("file"), path);
    countryFileChanged();
}

void NominativoFrm::FileInstallato_Click() {
    UserSettings().remove(key("file"));
    countryFileChanged();
}

// The call in the field, looked up again in the file now in use.
void NominativoFrm::countryFileChanged() {
    loadCountryFile();
    clearValues();
    if (resolver_ && !Nominativo->text().trimmed().isEmpty())
        lookUp();
}

void NominativoFrm::Orologio_Timer() {
    showLocalTime();
    waitForTheNextMinute();
}

}  // namespace velmora
