// The windows' faces as a user sees them on Windows' own platform, drawn by its default
// (GDI) font engine: every letter inked, bold heavier than regular. Run in a prefix with
// Wine's own fonts, as a user's.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <memory>
#include <utility>

#include "mainwindow/toolkit/toolkit.h"

using namespace velmora;

namespace {

// How much darker than white each label's box is, summed over its pixels, as the screen
// shows a window of black-on-white labels, one a text; empty if the window never showed.
QList<qint64> inkOnScreen(const QList<std::pair<QFont, QString>>& texts) {
    auto window = std::make_unique<QWidget>();
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    QList<QLabel*> labels;
    int y = 4;
    for (const auto& [font, text] : texts) {
        auto* l = new QLabel(text, window.get());
        l->setFont(font);
        l->setGeometry(8, y, 300, 30);
        labels << l;
        y += 34;
    }
    // a black square painted with the labels: once the screen shows it, it shows them
    auto* mark = new QWidget(window.get());
    mark->setGeometry(0, 0, 4, 4);
    QPalette black = mark->palette();
    black.setColor(QPalette::Window, Qt::black);
    mark->setPalette(black);
    mark->setAutoFillBackground(true);
    window->resize(316, y);
    window->move(40, 40);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return {};
    QImage shot;
    const bool shown = QTest::qWaitFor(
        [&] {
            shot = window->screen()->grabWindow(window->winId()).toImage();
            return !shot.isNull() && qGray(shot.pixel(1, 1)) == 0;
        },
        30000);
    if (!shown)
        return {};
    QList<qint64> ink;
    for (const QLabel* l : labels) {
        qint64 sum = 0;
        const QRect box = l->geometry();
        for (int py = box.top(); py <= box.bottom(); ++py)
            for (int px = box.left(); px <= box.right(); ++px)
                sum += 255 - qGray(shot.pixel(px, py));
        ink << sum;
    }
    return ink;
}

}  // namespace

class FontInkTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MendQtFontsUnderWine(); }
    void everyLetterHasInk_data();
    void everyLetterHasInk();
    void boldIsHeavier_data();
    void boldIsHeavier();
};

void FontInkTest::everyLetterHasInk_data() {
    QTest::addColumn<QFont>("font");
    QTest::newRow("default face") << DefaultDesignFont();
    QTest::newRow("default face bold") << DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    QTest::newRow("labels") << DesignFont(QStringLiteral("MS Sans Serif"), 9.75, true);
    QTest::newRow("results") << DesignFont(QStringLiteral("MS Sans Serif"), 12, true);
    QTest::newRow("Arial") << DesignFont(QStringLiteral("Arial"), 11.25, true);
    QTest::newRow("Qt's menus") << QApplication::font("QMenu");
}

void FontInkTest::everyLetterHasInk() {
    QFETCH(QFont, font);
    const QFontInfo info(font);
    qInfo() << "drawn in" << info.family() << info.pixelSize() << "px, bold" << info.bold();
    // the one-pixel stems went missing; "IZ0VEL", "ATTENZIONE !", "Infos..." and the
    // digits have every glyph the windows show
    const QString letters = QStringLiteral("!IiLl1|AEFHNOTZ0.:");
    QList<std::pair<QFont, QString>> texts;
    for (const QChar c : letters)
        texts.append({font, QString(c)});
    const QList<qint64> ink = inkOnScreen(texts);
    QCOMPARE(ink.size(), letters.size());
    QString missing;
    for (int i = 0; i < letters.size(); ++i)
        if (ink[i] < 255)  // less than one black pixel
            missing += letters[i];
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no ink for ") + missing));
}

void FontInkTest::boldIsHeavier_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::newRow("default face") << QStringLiteral("MS Sans Serif") << 8.25 << QStringLiteral("Sempre in primo piano");
    QTest::newRow("labels") << QStringLiteral("MS Sans Serif") << 9.75 << QStringLiteral("Sempre in primo piano");
    QTest::newRow("labels, capitals") << QStringLiteral("MS Sans Serif") << 9.75 << QStringLiteral("QRB (in Km.)");
    QTest::newRow("results") << QStringLiteral("MS Sans Serif") << 12.0 << QStringLiteral("Home Locator: 000");
    QTest::newRow("Arial") << QStringLiteral("Arial") << 11.25 << QStringLiteral("JN61FV");
}

void FontInkTest::boldIsHeavier() {
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(QString, text);
    const QList<qint64> ink =
        inkOnScreen({{DesignFont(family, points, false), text}, {DesignFont(family, points, true), text}});
    QCOMPARE(ink.size(), 2);
    qInfo() << "ink regular" << ink[0] << "bold" << ink[1];
    // stems of bold's width give these texts a third more ink or more; the regular's
    // shapes, a pixel wider here and there, a quarter at most
    QVERIFY2(ink[1] * 10 > ink[0] * 13, qPrintable(QStringLiteral("%1 against %2").arg(ink[1]).arg(ink[0])));
}

QTEST_MAIN(FontInkTest)
#include "font_ink_test.moc"
