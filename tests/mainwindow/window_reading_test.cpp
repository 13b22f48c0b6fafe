// Seeded odd texts typed into the main window's home field, left with Tab, JN61FV as DX
// and Enter, against the window-reading model (geometry/window_field.h) and velmora-qrb.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/qrb.h"
#include "geometry/window_field.h"
#include "mainwindow/form1.h"
#include "type_text.h"
#include "window_fixture.h"

extern char** environ;

using namespace velmora;
using namespace velmora::testing;

namespace {

// Pieces of the texts, as UTF-8 or as bytes that are none: what a locator is made of, in
// both cases, and what leaving the field, its length limit and its keyboard make
// something else of.
const char* const kPieces[] = {
    "J", "N", "6", "1", "F", "V", "a", "r", "x", "0", "9", "?", "{", "~",  //
    "\xC3\x9F",                                                            // ß: SS
    "\xC4\xB1", "\xC5\xBF", "\xEF\xAC\x81", "\xEF\xAC\x83", "\xC5\x89",    // ı ſ ﬁ ﬃ ŉ
    "\xC7\xB0", "\xE1\xBA\x96",                                            // ǰ ẖ: a letter and a mark
    "\xCE\x90", "\xCE\xB0", "\xD6\x87", "\xE1\xBE\x80",                    // ΐ ΰ և ᾀ: more capitals
    "\xC3\xA9", "\xE2\x82\xAC", "\xD0\x96", "\xC3\xBF",                    // é € Ж ÿ
    "\xCC\x81", "\xCC\x88",                                                // combining marks
    "\xF0\x90\x90\xA8", "\xF0\x9F\x93\xA1", "\xF3\xA0\x82\x80",            // beyond U+FFFF
    "\x01", "\x7F", "\xC2\x85", "\xE2\x80\x8B", "\xEF\xBB\xBF",            // controls, format
    "\xCD\xB8", "\xEF\xBF\xBF", "\xEE\x80\x80",                            // unassigned, private
    "\xFF", "\xC3", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xE2\x82",  // not UTF-8
};

std::string oddText(std::mt19937& rng) {
    std::uniform_int_distribution<int> length(1, 9);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::string t;
    for (int n = length(rng), i = 0; i < n; ++i)
        t += kPieces[piece(rng)];
    return t;
}

// The keys a user would press for the bytes: QString::fromUtf8 replaces each stray byte
// with U+FFFD as the model does, but it drops a leading byte-order mark as well.
QString keysOf(const std::string& bytes) {
    const bool mark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    return (mark ? QString(QChar(0xFEFF)) : QString()) + QString::fromUtf8(bytes.substr(mark ? 3 : 0));
}

std::string runTsv(const std::string& input) {
    char dir[] = "/tmp/velmora-reading-XXXXXX";
    if (!mkdtemp(dir))
        return {};
    const std::string in = std::string(dir) + "/in", out = std::string(dir) + "/out";
    std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char tool[] = VELMORA_QRB, tsv[] = "--tsv";
    char* argv[] = {tool, tsv, nullptr};
    pid_t pid;
    int status = 0;
    if (posix_spawn(&pid, tool, &files, nullptr, argv, environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&files);
    std::ifstream f(out, std::ios::binary);
    std::string result{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    return result;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::string f;
    std::istringstream in(line);
    while (std::getline(in, f, '\t'))
        out.push_back(f);
    return out;
}

QString shown(double wholeNumber) { return QString::number(static_cast<qlonglong>(wholeNumber)); }

}  // namespace

class WindowReadingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oddTextsAreReadAsTheModelAndTheToolReadThem();
    void onePointTwiceHasNoLongPathDirection();

private:
    QStringList results() const {
        QStringList shown;
        for (const QLabel* r : results_)
            shown << r->text();
        return shown;
    }
    QStringList tips() const {
        QStringList told;
        for (const QLabel* r : results_)
            told << r->toolTip();
        return told;
    }
    // Home typed and left with Tab, DX typed, Enter: both fields emptied first by keys.
    void computeTyped(const QString& home, const QString& dx);

    WindowFixture env_;
    Form1* form_ = nullptr;
    QLineEdit* home_ = nullptr;
    QLineEdit* dx_ = nullptr;
    std::vector<QLabel*> results_;  // distance, local and DX azimuth
};

void WindowReadingTest::init() {
    env_.reset();
    form_ = new Form1(env_.platform);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    home_ = form_->findChild<QLineEdit*>("LxLocator");
    dx_ = form_->findChild<QLineEdit*>("DxLocator");
    results_ = {form_->findChild<QLabel*>("SSQRB"), form_->findChild<QLabel*>("SSLocalAzi"),
                form_->findChild<QLabel*>("SSDXAzi")};
    QVERIFY(home_ && dx_ && results_[0] && results_[1] && results_[2]);
}

void WindowReadingTest::cleanup() {
    delete form_;
    form_ = nullptr;
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

void WindowReadingTest::computeTyped(const QString& home, const QString& dx) {
    for (auto [field, text] : {std::pair(home_, home), {dx_, dx}}) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
        if (field == home_)
            QTest::keyClick(field, Qt::Key_Tab);
    }
    QTest::keyClick(dx_, Qt::Key_Return);
}

void WindowReadingTest::oddTextsAreReadAsTheModelAndTheToolReadThem() {
    std::mt19937 rng(20261224);
    // first two whose character beyond U+FFFF comes as one key carrying a surrogate pair,
    // at the end of the limit and at the start: Q3šÀ𐐨 and 𐐀ıW
    std::vector<std::string> texts = {"Q3\xC5\xA1\xC3\x80\xF0\x90\x90\xA8", "\xF0\x90\x90\x80\xC4\xB1W"};
    for (int i = 0; i < 1000; ++i)
        texts.push_back(oddText(rng));
    std::string batch = "JN61FV JN61FV\n";  // a plain first line: the tool looks for byte-order marks there
    for (const std::string& text : texts)
        batch += text + " JN61FV\n";
    const std::vector<std::string> rows = [&] {
        std::vector<std::string> lines;
        std::istringstream in(runTsv(batch));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }();
    QCOMPARE(rows.size(), texts.size() + 2);  // the header and the plain line besides

    const GeoPoint dx = DecodeLocator("JN61FV");
    int differ = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        computeTyped(keysOf(texts[i]), QStringLiteral("JN61FV"));
        // the window's point, from what its field holds now, as the computation read it
        const QList<uint> held = home_->text().toUcs4();
        const GeoPoint window = DecodeField(std::u32string(held.begin(), held.end()));
        const QrbResult r = ComputeQrb(window, dx);
        QCOMPARE(results(), QStringList({shown(r.Qrb), shown(r.LocalAzi), shown(r.DXAzi)}));

        const GeoPoint model = DecodeAsTheWindow(texts[i]);
        const std::vector<std::string> f = fields(rows[i + 2]);
        QVERIFY(f.size() >= 9);
        const bool same = model.lat == window.lat && model.lon == window.lon &&
                          std::strtod(f[2].c_str(), nullptr) == window.lat &&
                          std::strtod(f[3].c_str(), nullptr) == -window.lon &&
                          f[6] + " " + f[7] + " " + f[8] == results().join(' ').toStdString();
        if (!same && ++differ <= 5)
            qWarning("text %zu (%s) is read otherwise: the field holds \"%s\"", i,
                     QByteArray(texts[i].data(), qsizetype(texts[i].size())).toPercentEncoding().constData(),
                     qPrintable(home_->text()));
    }
    QCOMPARE(differ, 0);
}

void WindowReadingTest::onePointTwiceHasNoLongPathDirection() {
    // JN61FV twice has an arc of exactly 0, AA00AA twice one of rounding noise
    computeTyped(QStringLiteral("JN61FV"), QStringLiteral("JN61FV"));
    const QStringList none = tips();
    computeTyped(QStringLiteral("AA00AA"), QStringLiteral("aa00aa"));
    QCOMPARE(results(), QStringList({"0", "0", "0"}));
    QCOMPARE(tips(), none);
}

QTEST_MAIN(WindowReadingTest)
#include "window_reading_test.moc"
