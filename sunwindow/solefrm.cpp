#include "solefrm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>

#include <cmath>
#include <cstdlib>

#include "mainwindow/toolkit/toolkit.h"
#include "sun/calendar.h"
#include "sun/sun.h"
#include "sunwindow/greyline.h"
#include "text/bearing.h"
#include "text/decimal_text.h"

namespace velmora {
namespace {

// what stands where a value is missing: an event that does not happen on the date, or no
// computation yet
const QString kNone = QStringLiteral("\u2014");

QLocale italian() { return QLocale(QLocale::Italian, QLocale::Italy); }

struct EventRow {
    const char* name;
    const char* caption;
    std::optional<double> sun::SunDay::*time;
};

const EventRow kEvents[] = {
    {"InizioCrepuscolo", "Inizio crepuscolo civile", &sun::SunDay::dawn},
    {"Alba", "Alba", &sun::SunDay::sunrise},
    {"Mezzogiorno", "Mezzogiorno", &sun::SunDay::noon},
    {"Tramonto", "Tramonto", &sun::SunDay::sunset},
    {"FineCrepuscolo", "Fine crepuscolo civile", &sun::SunDay::dusk},
};

struct ColumnHead {
    const char* name;     // added to a row's name for its cell's ("AlbaLocale")
    const char* caption;  // above the column
    const char* spoken;   // after a row's caption in its cell's accessible name
};

const ColumnHead kHeads[] = {
    {"Casa", "Casa, UTC", "casa, UTC"}, {"Locale", "Casa, ora locale", "casa, ora locale"}, {"Dx", "DX, UTC", "DX, UTC"}};

// The grid's rows, top to bottom, with a small gap between the groups; its columns are the
// captions', then kHeads'.
enum Row {
    kStationsRow = 0, kDateRow = 1, kHeadRow = 3, kFirstEventRow = 4, kNoteRow = 9, kNowRow = 11,
    kAzimuthRow = 12, kElevationRow = 13, kGreylineRow = 15, kMapRow = 17
};
constexpr int kGapRows[] = {2, 10, 14, 16};


sun::Date dateOf(const QDate& d) { return {d.year(), d.month(), d.day()}; }

QDate qDateOf(sun::Date d) { return {d.year, d.month, d.day}; }

QString clockText(double seconds, sun::ClockPrecision precision = sun::ClockPrecision::Minutes) {
    return QString::fromStdString(sun::ClockText(seconds, precision));
}

// The moment in the system's time zone: "06:35", or "00:35 (+1)" on the next day.
QString localClockText(const QDate& date, double seconds) {
    const QDateTime utc = QDateTime(date, QTime(0, 0), Qt::UTC).addMSecs(std::llround(seconds * 1000));
    const double local = seconds + QTimeZone::systemTimeZone().offsetFromUtc(utc);
    const int days = static_cast<int>(std::floor(local / sun::kDaySeconds));
    const QString text = clockText(local - days * sun::kDaySeconds);
    if (days == 0)
        return text;
    return text + (days > 0 ? QStringLiteral(" (+%1)") : QStringLiteral(" (-%1)")).arg(std::abs(days));
}

// "04:12–04:40, 18:55–24:00": a span cut at the date's end ends at 24:00, and one shorter
// than its minutes can tell is given in seconds.
QString spansText(const std::vector<UtcSpan>& spans) {
    if (spans.empty())
        return QStringLiteral("nessuna");
    QStringList parts;
    for (const UtcSpan& s : spans) {
        const bool brief = clockText(s.start) == clockText(s.end) && s.end < sun::kDaySeconds;
        const auto precision = brief ? sun::ClockPrecision::Seconds : sun::ClockPrecision::Minutes;
        const QString end = s.end < sun::kDaySeconds ? clockText(s.end, precision) : QStringLiteral("24:00");
        parts << clockText(s.start, precision) + u'\u2013' + end;
    }
    return parts.join(QStringLiteral(", "));
}

QString degreesText(const std::string& number) { return QString::fromStdString(number) + u'\u00b0'; }

// Shows a value, which a screen reader reads after the cell's name.
void showText(QLabel* cell, const QString& text) {
    cell->setText(text);
    cell->setAccessibleDescription(text);
}

template <typename W>
W* added(QGridLayout* grid, W* w, const char* name, int row, int column, int columnSpan = 1) {
    grid->addWidget(Named(w, name), row, column, 1, columnSpan);
    return w;
}

// A cell of the table: its name is what it holds ("Alba, casa, UTC").
QLabel* cell(QGridLayout* grid, const QByteArray& name, const QString& spoken, int row, int column,
             int columnSpan = 1) {
    auto* l = added(grid, new QLabel(kNone, grid->parentWidget()), name.constData(), row, column, columnSpan);
    l->setAlignment(Qt::AlignCenter);
    l->setAccessibleName(spoken);
    return l;
}

QPushButton* button(QGridLayout* grid, const char* name, const QString& caption, int row, int column) {
    auto* b = added(grid, new QPushButton(caption, grid->parentWidget()), name, row, column);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

SoleFrm::SoleFrm(QWidget* owner, Clock clock)
    : QWidget(owner), clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {
    setObjectName(QStringLiteral("SoleFrm"));
    setWindowTitle(QStringLiteral("Sole"));
    // a window of its own, owned by the main window: kept above it, also while that is on top
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DefaultDesignFont());
    const QDateTime now = clock_().toUTC();
    today_ = now.date();
    createControls();
    OraMappa->setTime(QTime(now.time().hour(), now.time().minute()));
    showDay();
}

// A table of texts that change with the date and the stations: a grid, sized to them,
// rather than the fixed boxes of the classic windows.
void SoleFrm::createControls() {
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(12);
    for (int gap : kGapRows)
        grid->setRowMinimumHeight(gap, 6);

    Stazioni = added(grid, new QLabel(this), "Stazioni", kStationsRow, 0, kColumns + 1);
    Stazioni->setTextFormat(Qt::PlainText);
    Stazioni->setAccessibleName(QStringLiteral("Stazioni"));

    DataLbl = added(grid, new QLabel(QStringLiteral("&Data (UTC):"), this), "DataLbl", kDateRow, 0);
    Data = added(grid, new QDateEdit(this), "Data", kDateRow, 1, 2);
    Data->setLocale(italian());
    Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Data->setCalendarPopup(true);
    Data->setDateRange(qDateOf(sun::kFirstDate), qDateOf(sun::kLastDate));
    Data->setDate(today_);
    Data->setAccessibleName(QStringLiteral("Data, UTC"));
    DataLbl->setBuddy(Data);
    connect(Data, &QDateEdit::dateChanged, this, &SoleFrm::Data_Change);
    Oggi = button(grid, "Oggi", QStringLiteral("&Oggi"), kDateRow, kDx + 1);
    Oggi->setToolTip(QStringLiteral("La data di oggi in UTC"));
    connect(Oggi, &QPushButton::clicked, this, &SoleFrm::Oggi_Click);

    createTable(grid);

    LineaGrigiaLbl = added(grid, new QLabel(QStringLiteral("Linea grigia (UTC):"), this), "LineaGrigiaLbl",
                           kGreylineRow, 0);
    LineaGrigia = cell(grid, "LineaGrigia", QStringLiteral("Linea grigia, UTC"), kGreylineRow, 1, kColumns);
    LineaGrigia->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LineaGrigia->setToolTip(QStringLiteral("Quando le due stazioni sono insieme nel crepuscolo civile"));

    OraMappaLbl = added(grid, new QLabel(QStringLiteral("Ora per la ma&ppa (UTC):"), this), "OraMappaLbl",
                        kMapRow, 0);
    OraMappa = added(grid, new QTimeEdit(this), "OraMappa", kMapRow, 1);
    OraMappa->setLocale(italian());
    OraMappa->setDisplayFormat(QStringLiteral("HH:mm"));
    OraMappa->setAccessibleName(QStringLiteral("Ora per la mappa, UTC"));
    OraMappaLbl->setBuddy(OraMappa);
    MostraMappa = button(grid, "MostraMappa", QStringLiteral("Mostra sulla &mappa"), kMapRow, kLocal + 1);
    MostraMappa->setToolTip(QStringLiteral("La notte e la linea grigia sulla mappa a quest'ora della data"));
    connect(MostraMappa, &QPushButton::clicked, this, &SoleFrm::MostraMappa_Click);
    SeguiOrologio = button(grid, "SeguiOrologio", QStringLiteral("&Segui l'orologio"), kMapRow, kDx + 1);
    SeguiOrologio->setToolTip(QStringLiteral("La notte sulla mappa torna a seguire l'ora attuale"));
    connect(SeguiOrologio, &QPushButton::clicked, this, &SoleFrm::SeguiOrologio_Click);

    Orologio = new QTimer(this);
    Orologio->setObjectName(QStringLiteral("Orologio"));
    Orologio->setSingleShot(true);
    Orologio->setTimerType(Qt::PreciseTimer);  // never early: each tick lands in its minute
    connect(Orologio, &QTimer::timeout, this, &SoleFrm::Orologio_Timer);
}

void SoleFrm::createTable(QGridLayout* grid) {
    for (int c = 0; c < kColumns; ++c) {
        Titoli[c] = added(grid, new QLabel(QString::fromUtf8(kHeads[c].caption), this),
                          (QByteArray("Titolo") + kHeads[c].name).constData(), kHeadRow, c + 1);
        Titoli[c]->setAlignment(Qt::AlignCenter);
    }
    Titoli[kLocal]->setToolTip(QStringLiteral("Il fuso orario del sistema: ") +
                               QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    for (int r = 0; r < kEventRows; ++r) {
        const QString caption = QString::fromUtf8(kEvents[r].caption);
        added(grid, new QLabel(caption, this), (QByteArray(kEvents[r].name) + "Lbl").constData(), kFirstEventRow + r,
              0);
        for (int c = 0; c < kColumns; ++c)
            Eventi[r][c] = cell(grid, QByteArray(kEvents[r].name) + kHeads[c].name,
                                caption + QStringLiteral(", ") + QString::fromUtf8(kHeads[c].spoken),
                                kFirstEventRow + r, c + 1);
    }
    // Columns of one width, each half the longest note, which fits home's two columns and
    // the DX's one in two lines: the window keeps its size from day to day.
    const int noteWidth = fontMetrics().horizontalAdvance(QStringLiteral("Sole sempre sopra l'orizzonte"));
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnMinimumWidth(c + 1, noteWidth / 2 + grid->horizontalSpacing());
    Note[0] = cell(grid, "NotaCasa", QStringLiteral("Nota, casa"), kNoteRow, kHome + 1, 2);
    Note[1] = cell(grid, "NotaDx", QStringLiteral("Nota, DX"), kNoteRow, kDx + 1);
    for (QLabel* note : Note) {
        note->setWordWrap(true);
        note->setMinimumHeight(2 * fontMetrics().lineSpacing());
    }

    AdessoLbl = added(grid, new QLabel(this), "AdessoLbl", kNowRow, 0, kColumns + 1);
    added(grid, new QLabel(QStringLiteral("Azimut"), this), "AzimutLbl", kAzimuthRow, 0);
    added(grid, new QLabel(QStringLiteral("Elevazione"), this), "ElevazioneLbl", kElevationRow, 0);
    const char* ends[] = {"Casa", "Dx"};
    const int columns[] = {kHome + 1, kDx + 1};
    for (int e = 0; e < 2; ++e) {
        const QString who = e == 0 ? QStringLiteral("casa") : QStringLiteral("DX");
        Azimut[e] = cell(grid, QByteArray("Azimut") + ends[e], QStringLiteral("Azimut del Sole adesso, ") + who,
                         kAzimuthRow, columns[e]);
        Elevazione[e] = cell(grid, QByteArray("Elevazione") + ends[e],
                             QStringLiteral("Elevazione del Sole adesso, ") + who, kElevationRow, columns[e]);
    }
}

void SoleFrm::setStations(GeoPoint home, const QString& homeText, GeoPoint dx, const QString& dxText) {
    ends_[0] = End{homeText, ToLatLon(home)};
    ends_[1] = End{dxText, ToLatLon(dx)};
    showDay();
    showNow();
}

void SoleFrm::showDay() {
    if (ends_[0] && ends_[1]) {
        const auto shown = [](const QString& locator) { return locator.isEmpty() ? kNone : locator; };
        Stazioni->setText(QStringLiteral("Casa %1, DX %2").arg(shown(ends_[0]->locator), shown(ends_[1]->locator)));
    } else {
        Stazioni->setText(QStringLiteral("Nessun calcolo: calcola prima il QRB nella finestra principale"));
    }
    Stazioni->setAccessibleDescription(Stazioni->text());
    const QDate date = Data->date();
    for (int end = 0; end < 2; ++end)
        showEnd(end, date);
    std::optional<std::vector<UtcSpan>> spans;
    if (ends_[0] && ends_[1])
        spans = GreylineSpans(ends_[0]->place, ends_[1]->place, dateOf(date));
    showText(LineaGrigia, spans ? spansText(*spans) : kNone);
}

void SoleFrm::showEnd(int end, const QDate& date) {
    const std::optional<End>& station = ends_[end];
    const std::optional<sun::SunDay> day = station ? sun::SunEvents(station->place, dateOf(date)) : std::nullopt;
    for (int r = 0; r < kEventRows; ++r) {
        // NaN for an event that does not happen (an optional here misleads GCC's -O3 warnings)
        const double t = day ? ((*day).*kEvents[r].time).value_or(NAN) : NAN;
        const bool happens = !std::isnan(t);
        showText(Eventi[r][end == 0 ? kHome : kDx], happens ? clockText(t) : kNone);
        if (end == 0)
            showText(Eventi[r][kLocal], happens ? localClockText(date, t) : kNone);
    }
    QString note;
    if (station && !day)  // a latitude beyond the poles, from a text that is no locator
        note = QStringLiteral("Nessun valore: il locator \u00e8 fuori dalla griglia");
    else if (day && day->polar == sun::Polar::Day)
        note = QStringLiteral("Sole sempre sopra l'orizzonte");
    else if (day && day->polar == sun::Polar::Night)
        note = QStringLiteral("Sole sempre sotto l'orizzonte");
    showText(Note[end], note);
}

void SoleFrm::showNow() {
    const QDateTime now = clock_().toUTC();
    // the date follows the clock across midnight, unless the user chose another
    if (now.date() != today_) {
        if (Data->date() == today_)
            Data->setDate(now.date());
        today_ = now.date();
    }
    const double seconds = now.time().hour() * 3600 + now.time().minute() * 60;  // the minute shown
    AdessoLbl->setText(QStringLiteral("Adesso, %1 UTC").arg(clockText(seconds)));
    for (int end = 0; end < 2; ++end) {
        std::optional<sun::SkyPosition> sky;
        if (ends_[end])
            sky = sun::SunInTheSky(ends_[end]->place, {dateOf(now.date()), seconds});
        showText(Azimut[end], sky ? degreesText(BearingText(sky->azimuth, DecimalMark::Comma)) : kNone);
        showText(Elevazione[end], sky ? degreesText(ItalianNumber(sky->elevation, 1)) : kNone);
    }
}

void SoleFrm::waitForTheNextMinute() {
    const int intoTheMinute = clock_().toUTC().time().msecsSinceStartOfDay() % 60000;
    Orologio->start(60000 - intoTheMinute);
}

void SoleFrm::showEvent(QShowEvent* event) {
    showNow();
    waitForTheNextMinute();
    QWidget::showEvent(event);
}

void SoleFrm::hideEvent(QHideEvent* event) {
    Orologio->stop();
    QWidget::hideEvent(event);
}

void SoleFrm::Data_Change() { showDay(); }

void SoleFrm::Oggi_Click() { Data->setDate(clock_().toUTC().date()); }

void SoleFrm::MostraMappa_Click() {
    emit nightTimeChosen(QDateTime(Data->date(), OraMappa->time(), Qt::UTC));
}

void SoleFrm::SeguiOrologio_Click() { emit nightTimeChosen(std::nullopt); }

void SoleFrm::Orologio_Timer() {
    showNow();
    waitForTheNextMinute();
}

}  // namespace velmora
