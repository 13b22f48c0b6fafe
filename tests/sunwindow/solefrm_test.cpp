// The Sun window as a user meets it: opened from the menu, following the computations typed
// in the main window, its date changed with the keyboard, the polar days and nights, the
// greyline against a second method, the minute's refresh, the map's time, and its place.
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>

#include <cmath>
#include <optional>
#include <vector>

#include "geometry/maidenhead.h"
#include "geometry/window_field.h"
#include "mainwindow/form1.h"
#include "mainwindow/toolkit/usersettings.h"
#include "mapwindow/mapcanvas.h"
#include "mapwindow/mappafrm.h"
#include "sun/calendar.h"
#include "sun/sun.h"
#include "sunwindow/greyline.h"
#include "sunwindow/solefrm.h"
#include "text/bearing.h"
#include "text/decimal_text.h"
#include "tool_window.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

const char* const kEventRows[] = {"InizioCrepuscolo", "Alba", "Mezzogiorno", "Tramonto", "FineCrepuscolo"};
const QString kNone = QStringLiteral("\u2014");

QString text(const QWidget* w, const QString& name) { return Control<QLabel>(w, name.toLatin1().constData())->text(); }

LatLon placeOf(const char* locator) { return ToLatLon(DecodeAsTheWindow(locator)); }

// minutes after 00:00 of an "HH:MM" text
int minutesOf(const QString& hhmm) {
    const QTime t = QTime::fromString(hhmm, QStringLiteral("HH:mm"));
    return t.isValid() ? t.hour() * 60 + t.minute() : -1;
}

// The second method: both places sampled every 30 s with SunInTheSky, and each change of
// "both in civil twilight" found by halving the 30 s around it.
std::vector<UtcSpan> sampledGreyline(LatLon a, LatLon b, sun::Date date) {
    const auto both = [&](double t) {
        for (LatLon p : {a, b}) {
            const double e = sun::SunInTheSky(p, {date, t})->elevation;
            if (e < sun::kCivilTwilightAltitude || e > sun::kSunriseAltitude)
                return false;
        }
        return true;
    };
    const auto edge = [&](double lo, double hi) {
        const bool before = both(lo);
        while (hi - lo > 0.01)
            (both((lo + hi) / 2) == before ? lo : hi) = (lo + hi) / 2;
        return (lo + hi) / 2;
    };
    std::vector<UtcSpan> spans;
    bool in = both(0);
    double start = 0;
    for (double t = 30; t <= sun::kDaySeconds; t += 30) {
        if (both(t) == in)
            continue;
        const double at = edge(t - 30, t);
        if (in)
            spans.push_back({start, at});
        start = at;
        in = !in;
    }
    if (in)
        spans.push_back({start, sun::kDaySeconds});
    return spans;
}

// As the window writes the spans: HH:MM, the date's end as 24:00.
QString spansText(const std::vector<UtcSpan>& spans) {
    QStringList parts;
    for (const UtcSpan& s : spans)
        parts << QString::fromStdString(sun::ClockText(s.start, sun::ClockPrecision::Minutes)) + u'\u2013' +
                     (s.end == sun::kDaySeconds ? QStringLiteral("24:00")
                                                : QString::fromStdString(
                                                      sun::ClockText(s.end, sun::ClockPrecision::Minutes)));
    return parts.isEmpty() ? QStringLiteral("nessuna") : parts.join(QStringLiteral(", "));
}

}  // namespace

class SoleFrmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensFromTheMenuAndFollows();
    void theDateChangesWithTheKeyboard();
    void localTimesAtHome_data();
    void localTimesAtHome();
    void polarDaysAndNights_data();
    void polarDaysAndNights();
    void greylineAgainstSampling_data();
    void greylineAgainstSampling();
    void nowIsRefreshedEachMinuteWhileShown();
    void choosesTheMapsNightTime();
    void keepsItsPlace();
    void showsTheNightOnTheMap();

private:
    SoleFrm* openSun();
    void typeAndCompute(const char* home, const char* dx);
    void typeDate(SoleFrm* sun, const char* ddmmyyyy);

    QTemporaryDir settingsDir_;
    Form1* form_ = nullptr;
    WindowFixture env_;
};

void SoleFrmTest::initTestCase() {
    // the window keeps its place: here, not in the user's own settings
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QVERIFY(UserSettings().fileName().startsWith(settingsDir_.path()));
}

void SoleFrmTest::init() {
    env_.reset();
    form_ = new Form1(env_.platform);
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void SoleFrmTest::cleanup() {
    delete form_;  // and the windows it owns
    form_ = nullptr;
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

SoleFrm* SoleFrmTest::openSun() { return OpenFromTools<SoleFrm>(form_, Qt::Key_S); }

// In the main window, as a user types: the home field, Tab, the DX field, Enter.
void SoleFrmTest::typeAndCompute(const char* home, const char* dx) {
    QVERIFY(Activate(form_));
    auto* homeField = Control<QLineEdit>(form_, "LxLocator");
    QTest::mouseClick(homeField, Qt::LeftButton);
    QTest::keyClick(homeField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(homeField, home);
    QTest::keyClick(homeField, Qt::Key_Tab);
    auto* dxField = Control<QLineEdit>(form_, "DxLocator");
    QCOMPARE(QApplication::focusWidget(), dxField);
    QTest::keyClick(dxField, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dxField, dx);
    QTest::keyClick(dxField, Qt::Key_Return);
}

// Alt+D to the date, which selects the day, then the digits: each full section moves on to
// the next.
void SoleFrmTest::typeDate(SoleFrm* sun, const char* ddmmyyyy) {
    QVERIFY(Activate(sun));
    QTest::keyClick(sun, Qt::Key_D, Qt::AltModifier);
    auto* date = Control<QDateEdit>(sun, "Data");
    QCOMPARE(QApplication::focusWidget(), date);
    QTest::keyClicks(date, ddmmyyyy);
}

void SoleFrmTest::opensFromTheMenuAndFollows() {
    SoleFrm* sun = openSun();
    QVERIFY(sun);
    QCOMPARE(sun->windowTitle(), QStringLiteral("Sole"));
    QVERIFY(!sun->isModal());
    QCOMPARE(sun->parentWidget(), form_);
    QVERIFY(sun->isWindow());
    QCOMPARE(text(sun, "Stazioni"), QStringLiteral("Nessun calcolo: calcola prima il QRB nella finestra principale"));
    QCOMPARE(text(sun, "AlbaCasa"), kNone);
    QCOMPARE(text(sun, "LineaGrigia"), kNone);
    QCOMPARE(Control<QDateEdit>(sun, "Data")->date(), QDateTime::currentDateTimeUtc().date());

    typeAndCompute("jn61fv", "fn31pr");
    QCOMPARE(text(sun, "Stazioni"), QStringLiteral("Casa JN61FV, DX FN31PR"));
    const QDate date = Control<QDateEdit>(sun, "Data")->date();
    const sun::SunDay home = *sun::SunEvents(placeOf("JN61FV"), {date.year(), date.month(), date.day()});
    QCOMPARE(text(sun, "AlbaCasa"), QString::fromStdString(sun::ClockText(*home.sunrise, sun::ClockPrecision::Minutes)));
    auto* cell = Control<QLabel>(sun, "TramontoDx");
    QCOMPARE(cell->accessibleName(), QStringLiteral("Tramonto, DX, UTC"));
    QCOMPARE(cell->accessibleDescription(), cell->text());
    QVERIFY(text(sun, "AzimutDx").endsWith(u'\u00b0'));

    // a new computation moves the window with it
    const QString italy = text(sun, "MezzogiornoCasa");
    typeAndCompute("IN80DO", "RE78IR");
    QCOMPARE(text(sun, "Stazioni"), QStringLiteral("Casa IN80DO, DX RE78IR"));
    QVERIFY(text(sun, "MezzogiornoCasa") != italy);  // noon in Brittany, 17 degrees west

    // the menu opens the same window again, not a second one, with the last computation
    sun->close();
    QVERIFY(!sun->isVisible());
    QCOMPARE(openSun(), sun);
    QCOMPARE(form_->findChildren<SoleFrm*>().size(), 1);
    QCOMPARE(text(sun, "Stazioni"), QStringLiteral("Casa IN80DO, DX RE78IR"));
}

void SoleFrmTest::theDateChangesWithTheKeyboard() {
    typeAndCompute("JN61FV", "FN31PR");
    SoleFrm* sun = openSun();
    QVERIFY(sun);
    typeDate(sun, "21062026");
    auto* date = Control<QDateEdit>(sun, "Data");
    QCOMPARE(date->date(), QDate(2026, 6, 21));

    // Rome's almanac for the day (12.5 E, 41.9 N, within a minute of JN61FV): civil twilight
    // from 05:01, sunrise 05:35, noon 13:12, sunset 20:48, end of twilight 21:22 (CEST, +2 h)
    const int almanac[] = {3 * 60 + 1, 3 * 60 + 35, 11 * 60 + 12, 18 * 60 + 48, 19 * 60 + 22};
    for (int r = 0; r < 5; ++r) {
        const QString row = QLatin1String(kEventRows[r]);
        QVERIFY2(std::abs(minutesOf(text(sun, row + "Casa")) - almanac[r]) <= 2,
                 qPrintable(row + ": " + text(sun, row + "Casa")));
    }
    // at the DX the evening of 20 June falls on the 21st in UTC, before the morning
    QVERIFY(minutesOf(text(sun, "TramontoDx")) < minutesOf(text(sun, "AlbaDx")));

    // one day on with the arrow key, and back to today with the button
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClick(date, Qt::Key_Up);
    QCOMPARE(date->date(), QDate(2026, 6, 22));
    QTest::mouseClick(Control<QPushButton>(sun, "Oggi"), Qt::LeftButton);
    QCOMPARE(date->date(), QDateTime::currentDateTimeUtc().date());
}

void SoleFrmTest::localTimesAtHome_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("romeOffset");  // hours, in Europe/Rome, which the test's setup chooses on Linux
    QTest::addColumn<bool>("nextDay");    // an event that falls on the next day there
    QTest::newRow("Italy in summer time") << "JN61FV" << "21062026" << 2 << false;
    QTest::newRow("Italy in winter") << "JN61FV" << "21122026" << 1 << false;
    QTest::newRow("Hawaii, noon after 22 UTC") << "BL11BH" << "21062026" << 2 << true;
}

void SoleFrmTest::localTimesAtHome() {
    QFETCH(QString, home);
    QFETCH(QString, date);
    QFETCH(int, romeOffset);
    QFETCH(bool, nextDay);
    typeAndCompute(home.toLatin1().constData(), "JN61FV");
    SoleFrm* sun = openSun();
    QVERIFY(sun);
    typeDate(sun, date.toLatin1().constData());
    const QDate day = Control<QDateEdit>(sun, "Data")->date();
    const bool rome = QTimeZone::systemTimeZoneId() == "Europe/Rome";
    bool wrapped = false;
    for (const char* name : kEventRows) {
        const QString row = QLatin1String(name);
        const QDateTime utc(day, QTime::fromString(text(sun, row + "Casa"), QStringLiteral("HH:mm")), Qt::UTC);
        QVERIFY(utc.isValid());
        const int offset = QTimeZone::systemTimeZone().offsetFromUtc(utc);
        if (rome)
            QCOMPARE(offset, romeOffset * 3600);
        const QDateTime local = utc.addSecs(offset);
        const qint64 days = day.daysTo(local.date());
        wrapped = wrapped || days > 0;
        QCOMPARE(text(sun, row + "Locale"), local.toString(QStringLiteral("HH:mm")) +
                                                (days ? QStringLiteral(" (%1%2)").arg(days > 0 ? "+" : "-").arg(std::abs(days))
                                                      : QString()));
    }
    if (rome)
        QCOMPARE(wrapped, nextDay);
    QVERIFY(Control<QLabel>(sun, "TitoloLocale")->toolTip().endsWith(QString::fromUtf8(QTimeZone::systemTimeZoneId())));
}

void SoleFrmTest::polarDaysAndNights_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("homeNote");
    QTest::addColumn<QString>("dxNote");
    QTest::addColumn<bool>("homeTwilight");  // a civil twilight at home in the polar night
    const QString day = QStringLiteral("Sole sempre sopra l'orizzonte");
    const QString night = QStringLiteral("Sole sempre sotto l'orizzonte");
    // JR00AA: 80 N; JA00AA: 89.98 S; JP99LP: Tromso, 69.6 N, where noon stays above -6 degrees
    QTest::newRow("80 N in June") << "JR00AA" << "JN61FV" << "21062026" << day << QString() << false;
    QTest::newRow("80 N in December") << "JR00AA" << "JN61FV" << "21122026" << night << QString() << false;
    QTest::newRow("near the South Pole in June") << "JN61FV" << "JA00AA" << "21062026" << QString() << night << true;
    QTest::newRow("near the South Pole in December") << "JN61FV" << "JA00AA" << "21122026" << QString() << day << true;
    QTest::newRow("Tromso in December") << "JP99LP" << "JN61FV" << "21122026" << night << QString() << true;
}

void SoleFrmTest::polarDaysAndNights() {
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(QString, date);
    QFETCH(QString, homeNote);
    QFETCH(QString, dxNote);
    QFETCH(bool, homeTwilight);
    typeAndCompute(home.toLatin1().constData(), dx.toLatin1().constData());
    SoleFrm* sun = openSun();
    QVERIFY(sun);
    typeDate(sun, date.toLatin1().constData());
    QCOMPARE(text(sun, "NotaCasa"), homeNote);
    QCOMPARE(text(sun, "NotaDx"), dxNote);
    for (const char* end : {"Casa", "Dx"}) {
        const bool polar = !(QLatin1String(end) == "Casa" ? homeNote : dxNote).isEmpty();
        for (const char* row : {"Alba", "Tramonto"})
            QCOMPARE(text(sun, QLatin1String(row) + end) == kNone, polar);
        QVERIFY(text(sun, QLatin1String("Mezzogiorno") + end) != kNone);  // the Sun culminates all the same
    }
    QCOMPARE(text(sun, "InizioCrepuscoloCasa") != kNone, homeTwilight);
    QCOMPARE(text(sun, "FineCrepuscoloCasa") != kNone, homeTwilight);
    if (homeNote == QStringLiteral("Sole sempre sopra l'orizzonte"))
        QCOMPARE(text(sun, "LineaGrigia"), QStringLiteral("nessuna"));  // no twilight at home
}

void SoleFrmTest::greylineAgainstSampling_data() {
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("dx");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("spans");
    QTest::addColumn<bool>("atMidnight");  // a span runs out of the date's 00:00 or into the next
    QTest::addColumn<bool>("twice");  // home's sunset comes twice in the date, SunEvents gives the first
    QTest::newRow("Italy and New England at the equinox: none")
        << "JN61FV" << "FN31PR" << QDate(2026, 3, 20) << 0 << false << false;
    QTest::newRow("Italy's dusk and Japan's dawn") << "JN61FV" << "PM95VQ" << QDate(2026, 6, 21) << 1 << false << false;
    QTest::newRow("Bangladesh's dawn and Tennessee's dusk across 00 UTC")
        << "NL55AA" << "EM75AA" << QDate(2026, 3, 20) << 2 << true << false;
    QTest::newRow("Tromso's polar night and Bangladesh") << "JP99LP" << "NL55AA" << QDate(2026, 12, 21) << 1 << false
                                                         << false;
    QTest::newRow("British Columbia's own, sunset at 00:00 and 23:59")
        << "DO00AA" << "DO00AA" << QDate(2026, 12, 3) << 3 << true << true;
}

void SoleFrmTest::greylineAgainstSampling() {
    QFETCH(QString, home);
    QFETCH(QString, dx);
    QFETCH(QDate, date);
    QFETCH(int, spans);
    QFETCH(bool, atMidnight);
    QFETCH(bool, twice);
    const LatLon a = placeOf(home.toLatin1().constData()), b = placeOf(dx.toLatin1().constData());
    const sun::Date day{date.year(), date.month(), date.day()};
    const std::vector<UtcSpan> sampled = sampledGreyline(a, b, day);
    QCOMPARE(int(sampled.size()), spans);
    if (spans > 0)
        QCOMPARE(sampled.front().start == 0 || sampled.back().end == sun::kDaySeconds, atMidnight);
    if (twice) {  // more edges inside the date than the day has events
        const sun::SunDay events = *sun::SunEvents(a, day);
        int edges = 0;
        for (const UtcSpan& s : sampled)
            edges += (s.start > 0) + (s.end < sun::kDaySeconds);
        QCOMPARE(edges, int(bool(events.dawn)) + bool(events.sunrise) + bool(events.sunset) + bool(events.dusk) + 1);
    }
    const std::optional<std::vector<UtcSpan>> found = GreylineSpans(a, b, day);
    QVERIFY(found);
    QCOMPARE(found->size(), sampled.size());
    for (std::size_t i = 0; i < sampled.size(); ++i) {
        QVERIFY2(std::abs((*found)[i].start - sampled[i].start) < 0.05, qPrintable(QString::number(i)));
        QVERIFY2(std::abs((*found)[i].end - sampled[i].end) < 0.05, qPrintable(QString::number(i)));
    }

    // and the window shows them so
    typeAndCompute(home.toLatin1().constData(), dx.toLatin1().constData());
    SoleFrm* sun = openSun();
    QVERIFY(sun);
    typeDate(sun, date.toString(QStringLiteral("ddMMyyyy")).toLatin1().constData());
    QCOMPARE(text(sun, "LineaGrigia"), spansText(sampled));
}

void SoleFrmTest::nowIsRefreshedEachMinuteWhileShown() {
    QDateTime now(QDate(2026, 6, 20), QTime(23, 59, 59, 900), Qt::UTC);
    SoleFrm w(nullptr, [&] { return now; });
    w.setStations(DecodeAsTheWindow("JN61FV"), "JN61FV", DecodeAsTheWindow("FN31PR"), "FN31PR");
    auto* clock = w.findChild<QTimer*>(QStringLiteral("Orologio"));
    QVERIFY(clock && !clock->isActive());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(clock->isActive());
    auto* date = Control<QDateEdit>(&w, "Data");
    QCOMPARE(date->date(), QDate(2026, 6, 20));
    QCOMPARE(text(&w, "AdessoLbl"), QStringLiteral("Adesso, 23:59 UTC"));
    const auto sky = [](const char* locator, sun::Date d, double seconds) {
        return *sun::SunInTheSky(placeOf(locator), {d, seconds});
    };
    const sun::SkyPosition italy = sky("JN61FV", {2026, 6, 20}, 23 * 3600 + 59 * 60);
    const sun::SkyPosition newEngland = sky("FN31PR", {2026, 6, 20}, 23 * 3600 + 59 * 60);
    QVERIFY(italy.elevation < -6 && newEngland.elevation > 0);  // night in Italy, the evening there
    QCOMPARE(text(&w, "AzimutCasa"), QString::fromStdString(BearingText(italy.azimuth, DecimalMark::Comma)) + u'\u00b0');
    QCOMPARE(text(&w, "ElevazioneDx"), QString::fromStdString(ItalianNumber(newEngland.elevation, 1)) + u'\u00b0');

    // the next minute is a new UTC day: the date the user left at today follows it
    now = QDateTime(QDate(2026, 6, 21), QTime(0, 0), Qt::UTC);
    QTRY_COMPARE(text(&w, "AdessoLbl"), QStringLiteral("Adesso, 00:00 UTC"));
    QCOMPARE(date->date(), QDate(2026, 6, 21));
    const sun::SkyPosition later = sky("JN61FV", {2026, 6, 21}, 0);
    QCOMPARE(text(&w, "ElevazioneCasa"), QString::fromStdString(ItalianNumber(later.elevation, 1)) + u'\u00b0');

    // a date the user chose stays when the clock moves on; hidden, the window does not tick
    QTest::keyClick(date, Qt::Key_Home);
    QTest::keyClick(date, Qt::Key_Down);
    QCOMPARE(date->date(), QDate(2026, 6, 20));
    w.hide();
    QVERIFY(!clock->isActive());
    now = QDateTime(QDate(2026, 6, 22), QTime(6, 30, 15), Qt::UTC);
    w.show();
    QVERIFY(clock->isActive());
    QVERIFY(clock->remainingTime() <= 45 * 1000);  // until 06:31
    QCOMPARE(text(&w, "AdessoLbl"), QStringLiteral("Adesso, 06:30 UTC"));
    QCOMPARE(date->date(), QDate(2026, 6, 20));
}

void SoleFrmTest::choosesTheMapsNightTime() {
    const QDateTime now(QDate(2026, 6, 20), QTime(10, 7, 30), Qt::UTC);
    SoleFrm w(nullptr, [&] { return now; });
    std::vector<std::optional<QDateTime>> chosen;
    connect(&w, &SoleFrm::nightTimeChosen, &w, [&](std::optional<QDateTime> utc) { chosen.push_back(utc); });
    w.show();
    QVERIFY(Activate(&w));
    auto* time = Control<QTimeEdit>(&w, "OraMappa");
    QCOMPARE(time->time(), QTime(10, 7));  // now, to start from
    QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);  // the day
    QTest::keyClicks(QApplication::focusWidget(), "21");
    QTest::keyClick(&w, Qt::Key_P, Qt::AltModifier);  // the time's hours
    QCOMPARE(QApplication::focusWidget(), time);
    QTest::keyClicks(time, "0415");
    QCOMPARE(time->time(), QTime(4, 15));
    QTest::mouseClick(Control<QPushButton>(&w, "MostraMappa"), Qt::LeftButton);
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);  // "Segui l'orologio", which a mnemonic presses a moment later
    QTRY_COMPARE(chosen.size(), std::size_t(2));
    QCOMPARE(chosen[0], std::optional(QDateTime(QDate(2026, 6, 21), QTime(4, 15), Qt::UTC)));
    QCOMPARE(chosen[0]->timeSpec(), Qt::UTC);
    QVERIFY(!chosen[1]);
}

void SoleFrmTest::keepsItsPlace() {
    SoleFrm* sun = openSun();
    QVERIFY(sun);
    const QPoint place(97, 61);
    sun->move(place);
    sun->close();
    delete form_;
    form_ = new Form1(env_.platform);
    form_->show();
    sun = openSun();
    QVERIFY(sun);
    QCOMPARE(sun->pos(), place);
    QCOMPARE(UserSettings().value(SettingsKey(kSunGroup, "posizione")).toPoint(), place);
}

QTEST_MAIN(SoleFrmTest)
// "Mostra sulla mappa" through the main window: the map opens with its box ticked and the
// night at the instant typed; "Segui l'orologio" hands the night back to the clock.
void SoleFrmTest::showsTheNightOnTheMap() {
    typeAndCompute("JN61FV", "FN31PR");
    SoleFrm* sun = openSun();
    QVERIFY(sun);
    QVERIFY(!form_->findChild<MappaFrm*>());
    typeDate(sun, "21062026");
    QTest::keyClick(sun, Qt::Key_P, Qt::AltModifier);
    QTest::keyClicks(QApplication::focusWidget(), "0415");
    QTest::mouseClick(Control<QPushButton>(sun, "MostraMappa"), Qt::LeftButton);
    auto* map = form_->findChild<MappaFrm*>();
    QVERIFY(map && map->isVisible());
    QVERIFY(Control<QCheckBox>(map, "NotteChk")->isChecked());
    auto* canvas = map->findChild<MapCanvas*>();
    QVERIFY(canvas);
    const auto night = canvas->night();
    QVERIFY(night);
    QCOMPARE(night->date.year, 2026);
    QCOMPARE(night->date.month, 6);
    QCOMPARE(night->date.day, 21);
    QCOMPARE(night->seconds, 4 * 3600.0 + 15 * 60);

    QVERIFY(Activate(sun));
    QTest::mouseClick(Control<QPushButton>(sun, "SeguiOrologio"), Qt::LeftButton);
    const auto minute = canvas->night();
    QVERIFY(minute);
    const QDateTime drawn(QDate(minute->date.year, minute->date.month, minute->date.day),
                          QTime::fromMSecsSinceStartOfDay(static_cast<int>(minute->seconds * 1000)), Qt::UTC);
    const qint64 ago = drawn.secsTo(QDateTime::currentDateTimeUtc());
    QVERIFY2(ago >= 0 && ago < 60, qPrintable(drawn.toString(Qt::ISODate)));  // the present minute
}

#include "solefrm_test.moc"
