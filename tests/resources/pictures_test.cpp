// The pictures as drawn, and as the windows show them at the scale this run was started at
// (registered once at scale 1 and once at scale 2).
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "infowindow/infofrm.h"
#include "mainwindow/form1.h"
#include "resources/pictures.h"
#include "settings/build_settings.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The pixels alone: the ratio a pixmap carries is checked where it matters.
QImage pixels(const QImage& img) {
    // QCOMPARE of two images also compares their format and pixel ratio, so a picture read with a
    // palette and the same one taken from a pixmap at ratio 2 would differ with equal pixels. One
    // format and a ratio of 1 on both sides leave the pixels to decide.
    QImage plain = img.convertToFormat(QImage::Format_ARGB32);
    plain.setDevicePixelRatio(1);
    return plain;
}

// A name missing from the resources gives a null image of size 0x0, not an error.
QImage picture(const QString& name) { return pixels(QImage(QStringLiteral(":/velmora/") + name)); }

// The pictures drawn from the call sign, which they carry as their "Author" text too.
QStringList callSignPictures() {
    // The portraits are left out: their pixels and text do not depend on the call sign.
    QStringList names{QStringLiteral("house.png"), QStringLiteral("house@2x.png")};
    for (int size : kIconSizes)
        names << QStringLiteral("velmora-%1.png").arg(size);
    return names;
}

// Draws every picture for the call sign into dir with the build's own drawing program.
bool draw(const QString& dir, const QString& call) {
    // The sizes go along as arguments, so the program draws the same set of icons as kIconSizes
    // names here.
    QStringList arguments{dir, call};
    for (int size : kIconSizes)
        arguments << QString::number(size);
    QProcess drawing;
    drawing.start(QStringLiteral(VELMORA_DRAW_PICTURES), arguments);
    // waitForFinished() is false both when the program never started and when two minutes were not
    // enough. The exit code means something after a normal exit alone, hence the order.
    return drawing.waitForFinished(120000) && drawing.exitStatus() == QProcess::NormalExit && drawing.exitCode() == 0;
}

// The alpha is part of a QRgb, so a transparent pixel counts as a colour of its own.
QSet<QRgb> coloursOf(const QImage& img) {
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            colours.insert(img.pixel(x, y));
    return colours;
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each test function, and after each row of those with data.
    void cleanup();
    void drawnWithinTheirPalettes_data();
    void drawnWithinTheirPalettes();
    void programFileIconHoldsEverySize();
    void picturesShowTheBuildsCallSign();
    void anotherCallSignIsDrawnWhereTheCallSignGoes();
    void iconOffersEachDrawnSize_data();
    void iconOffersEachDrawnSize();
    void windowsShowTheImageOfTheirScale_data();
    void windowsShowTheImageOfTheirScale();
};

void PicturesTest::cleanup() { VERIFY_NO_WINDOW_LEFT_OPEN(); }

void PicturesTest::drawnWithinTheirPalettes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("colours");
    QTest::addColumn<bool>("greys");
    QTest::addColumn<QString>("halfSize");  // drawn anew at twice the size, not enlarged from this
    for (int size : kIconSizes)
        QTest::addRow("icon %d", size) << QStringLiteral("velmora-%1.png").arg(size) << QSize(size, size) << 16
                                       << false << (size == 64 ? "velmora-32.png" : "");
    QTest::newRow("house") << "house.png" << QSize(113, 102) << 16 << false << "";
    QTest::newRow("house@2x") << "house@2x.png" << QSize(226, 204) << 16 << false << "house.png";
    QTest::newRow("portrait") << "portrait.png" << QSize(100, 143) << 8 << true << "";
    QTest::newRow("portrait@2x") << "portrait@2x.png" << QSize(200, 286) << 8 << true << "portrait.png";
}

void PicturesTest::drawnWithinTheirPalettes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, colours);
    QFETCH(bool, greys);
    QFETCH(QString, halfSize);
    const QImage img = picture(name);
    QCOMPARE(img.size(), size);
    const QSet<QRgb> used = coloursOf(img);
    // The palette is an upper bound; a picture may use fewer colours.
    QVERIFY2(used.size() <= colours, qPrintable(QString::number(used.size())));
    if (greys)
        for (QRgb c : used)
            QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
    // The fast transformation repeats each pixel as a 2x2 block, which is what a mere enlargement
    // would look like. Equality here would mean that the larger picture has no detail of its own.
    if (!halfSize.isEmpty())
        QVERIFY(img != picture(halfSize).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void PicturesTest::programFileIconHoldsEverySize() {
    QImageReader ico(QStringLiteral(VELMORA_PICTURES_DIR "/velmora.ico"));
    // This comes first because the loop uses i as an index into kIconSizes: an icon file with more
    // images would read past its end. The images must also lie in the order of kIconSizes.
    QCOMPARE(ico.imageCount(), int(std::size(kIconSizes)));
    for (int i = 0; i < ico.imageCount(); ++i) {
        QVERIFY(ico.jumpToImage(i));
        const QImage img = pixels(ico.read());
        QCOMPARE(img.width(), kIconSizes[i]);
        QCOMPARE(img, picture(QStringLiteral("velmora-%1.png").arg(kIconSizes[i])));
    }
}

void PicturesTest::picturesShowTheBuildsCallSign() {
    // The text is checked ahead of the skip, so that Windows runs check it too.
    for (const QString& name : callSignPictures())
        QCOMPARE(QImage(QStringLiteral(":/velmora/") + name).text(QStringLiteral("Author")),
                 QString::fromUtf8(VELMORA_AUTHOR_CALL));
#ifdef _WIN32
    QSKIP("the drawing program is the build machine's: the Linux run compares its pixels");
#endif
    // and they are what the drawing program makes of it, every pixel
    QTemporaryDir own;
    QVERIFY(draw(own.path(), QString::fromUtf8(VELMORA_AUTHOR_CALL)));
    for (const QString& name : callSignPictures())
        QCOMPARE(pixels(QImage(own.filePath(name))), picture(name));
}

void PicturesTest::anotherCallSignIsDrawnWhereTheCallSignGoes() {
#ifdef _WIN32
    QSKIP("the drawing program is the build machine's: the Linux run draws another call sign");
#endif
    // The call sign must differ from the build's, or the pictures below would come out the same
    // where a difference is expected: a build for IK0ABC draws IZ9ZZZ instead.
    const QString other = QString::fromUtf8(VELMORA_AUTHOR_CALL) == "IK0ABC" ? "IZ9ZZZ" : "IK0ABC";
    QTemporaryDir dir;
    QVERIFY(draw(dir.path(), other));
    for (const QString& name : callSignPictures()) {
        const QImage drawn(dir.filePath(name));
        QCOMPARE(drawn.text(QStringLiteral("Author")), other);
        // True for both houses and for the icons other than 16 and 24.
        const bool lettered = !name.startsWith("velmora-16") && !name.startsWith("velmora-24");
        // This checks both ways: velmora-32.png must change with the call sign, and velmora-16.png
        // must stay the same to the last pixel.
        QCOMPARE(pixels(drawn) != picture(name), lettered);  // the two smallest icons have no room for it
    }
    // the house changes in the call sign's line above the roof alone
    for (int scale : {1, 2}) {
        const QString name = scale == 1 ? "house.png" : "house@2x.png";
        // At scale 1 this is rows 18 to 101 of the 102, over the whole width of 113; at scale 2,
        // rows 36 to 203 of the 204, over 226.
        const QRect belowTheCall(0, 18 * scale, 113 * scale, 84 * scale);
        QCOMPARE(pixels(QImage(dir.filePath(name))).copy(belowTheCall), picture(name).copy(belowTheCall));
    }
}

void PicturesTest::iconOffersEachDrawnSize_data() {
    QTest::addColumn<int>("extent");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("drawn");
    for (int size : kIconSizes)
        QTest::addRow("%d", size) << size << 1.0 << QStringLiteral("velmora-%1.png").arg(size);
    QTest::newRow("16 at scale 2") << 16 << 2.0 << "velmora-32.png";
    QTest::newRow("32 at scale 2") << 32 << 2.0 << "velmora-64.png";
    QTest::newRow("128 at scale 2") << 128 << 2.0 << "velmora-256.png";
}

void PicturesTest::iconOffersEachDrawnSize() {
    QFETCH(int, extent);
    QFETCH(qreal, ratio);
    QFETCH(QString, drawn);
    // The extent is in logical units: 16 at ratio 2 must give the 32-pixel drawing itself, not the
    // 16-pixel one enlarged.
    const QPixmap shown = ProgramIcon().pixmap(QSize(extent, extent), ratio);
    QCOMPARE(pixels(shown.toImage()), picture(drawn));
}

void PicturesTest::windowsShowTheImageOfTheirScale_data() {
    // The object name of the label that holds the picture, or Form1 for the window's own icon.
    QTest::addColumn<QString>("shownBy");
    QTest::addColumn<QSize>("logicalSize");
    QTest::addColumn<QString>("atScale1");
    QTest::addColumn<QString>("atScale2");
    QTest::newRow("house") << "VopHomePct" << QSize(113, 102) << "house.png" << "house@2x.png";
    QTest::newRow("portrait") << "Picture1" << QSize(100, 143) << "portrait.png" << "portrait@2x.png";
    QTest::newRow("window icon") << "Form1" << QSize(32, 32) << "velmora-32.png" << "velmora-64.png";
}

void PicturesTest::windowsShowTheImageOfTheirScale() {
    QFETCH(QString, shownBy);
    QFETCH(QSize, logicalSize);
    QFETCH(QString, atScale1);
    QFETCH(QString, atScale2);
    const qreal ratio = qApp->devicePixelRatio();
    // There are expected pictures for these two ratios alone; a run at 1.5 fails here instead of
    // being compared with the wrong one.
    QVERIFY(ratio == 1 || ratio == 2);

    // Declared ahead of the windows, so that it is destroyed after them: the form is built on its
    // platform.
    WindowFixture fixture;
    Form1 form(fixture.platform);
    InfoFrm info;
    QPixmap shown;
    if (shownBy == "Form1") {
        shown = form.windowIcon().pixmap(logicalSize, ratio);
    } else {
        // The cast gives both arms of the conditional one type, as InfoFrm and Form1 pointers have
        // none in common that the compiler would pick.
        QWidget* window = shownBy == "Picture1" ? static_cast<QWidget*>(&info) : &form;
        auto* box = window->findChild<QLabel*>(shownBy);
        shown = box->pixmap();
        if (shownBy == "Picture1")  // sized to its picture, in the window's own units
            QCOMPARE(box->size(), logicalSize);
    }
    // The pixels divided by the ratio: 226x204 at ratio 2 is 113x102. The size alone would let
    // house.png at ratio 1 pass on a screen of scale 2, so the ratio and the pixels are checked
    // too.
    QCOMPARE(shown.deviceIndependentSize().toSize(), logicalSize);
    QCOMPARE(shown.devicePixelRatio(), ratio);
    QCOMPARE(pixels(shown.toImage()), picture(ratio == 2 ? atScale2 : atScale1));
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
