// Draws Velmora's pictures as small palette images and writes them next to this file:
//   velmora.png  32 x 32, 16 colours: the call sign on a green, white and red band over cyan
//   velmora-64.png, velmora-128.png  the same icon scaled up by whole pixels
//   velmora.ico  the 32 x 32 icon, 16 colours, for the Windows program file
//   house.png    113 x 102, 16 colours, transparent: house, antenna mast, call sign, caption
//   portrait.png 100 x 143, eight grey levels: the author, head and shoulders
// Usage: velmora_draw_pictures OUTPUT_DIR CALL_SIGN
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

// The standard 16-colour palette of the old displays.
const QList<QRgb> kVga = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

QImage toPalette(const QImage& art, QList<QRgb> palette, bool dither) {
    return art.convertToFormat(QImage::Format_Indexed8, palette,
                               dither ? Qt::OrderedDither : Qt::ThresholdDither | Qt::AvoidDither);
}

// Hard-edged text: anti-aliasing would smear into colours the palette does not have.
QFont crispBold(int pixels) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void save(const QImage& img, const QString& path) {
    if (!img.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
}

QImage icon(const QString& call) {
    QImage art(32, 32, QImage::Format_ARGB32);
    art.fill(QColor(0, 255, 255));
    QPainter p(&art);
    // a diagonal band, bottom left to top right, in the colours of the Italian flag
    const QColor band[] = {QColor(0, 128, 0), Qt::white, QColor(255, 0, 0)};
    for (int i = 0; i < 3; ++i) {
        const int o = (i - 1) * 7;
        QPolygon stripe({QPoint(-4 + o, 26 + o), QPoint(26 + o, -4 + o), QPoint(33 + o, 3 + o), QPoint(3 + o, 33 + o)});
        p.setPen(Qt::NoPen);
        p.setBrush(band[i]);
        p.drawPolygon(stripe);
    }
    p.setFont(crispBold(11));
    p.setPen(QColor(0, 0, 128));
    const int half = int(call.size() + 1) / 2;
    p.drawText(QRect(0, 1, 32, 15), Qt::AlignCenter, call.left(half));
    p.drawText(QRect(0, 16, 32, 15), Qt::AlignCenter, call.mid(half));
    p.end();
    return toPalette(art, kVga, false);
}

QImage house(const QString& call) {
    QImage art(113, 102, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    // call sign
    p.setFont(crispBold(15));
    p.setPen(QColor(0, 0, 128));
    p.drawText(QRect(0, 0, 113, 18), Qt::AlignCenter, call);
    // antenna mast with a small beam on top
    p.setPen(QPen(QColor(128, 128, 128), 2));
    p.drawLine(74, 24, 74, 56);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawLine(62, 28, 86, 28);
    for (int x : {64, 70, 78, 84})
        p.drawLine(x, 24, x, 32);
    p.drawLine(68, 38, 80, 38);
    // house: roof, walls, door, windows
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(128, 0, 0));
    p.drawPolygon(QPolygon({QPoint(18, 62), QPoint(56, 40), QPoint(94, 62)}));
    p.setBrush(QColor(255, 255, 0));
    p.drawRect(24, 62, 64, 36);
    p.setBrush(QColor(128, 128, 0));
    p.drawRect(50, 76, 12, 22);
    p.setBrush(QColor(0, 255, 255));
    p.drawRect(30, 70, 12, 10);
    p.drawRect(70, 70, 12, 10);
    p.drawLine(36, 70, 36, 80);
    p.drawLine(76, 70, 76, 80);
    p.setBrush(QColor(0, 128, 0));
    p.setPen(Qt::NoPen);
    p.drawRect(10, 98, 93, 4);
    // the caption written across the picture by hand, in a slanted running line
    QPainterPath hand;
    QFont script(QStringLiteral("DejaVu Serif"));
    script.setItalic(true);
    script.setPixelSize(17);
    hand.addText(0, 0, script, QStringLiteral("la mia stazione"));
    QTransform t;
    t.translate(6, 94);
    t.rotate(-14);
    t.scale(0.78, 1.0);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(QColor(255, 0, 0));
    p.drawPath(t.map(hand));
    p.end();

    QList<QRgb> palette = kVga;
    palette[13] = qRgba(0, 0, 0, 0);  // fuchsia is unused here: it stands for transparent
    QImage img(art.size(), QImage::Format_Indexed8);
    img.setColorTable(palette);
    const QImage opaque = toPalette(art, kVga, false);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            img.setPixel(x, y, qAlpha(art.pixel(x, y)) < 128 ? 13 : opaque.pixelIndex(x, y));
    return img;
}

QImage portrait() {
    QImage art(100, 143, QImage::Format_ARGB32);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 100, 143);
    back.setColorAt(0, QColor(215, 215, 215));
    back.setColorAt(1, QColor(120, 120, 120));
    p.fillRect(art.rect(), back);
    // shoulders in a dark jacket, collar, neck
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(45, 45, 45));
    p.drawEllipse(QRectF(-10, 100, 120, 80));
    p.setBrush(QColor(235, 235, 235));
    p.drawPolygon(QPolygonF({QPointF(38, 103), QPointF(50, 125), QPointF(62, 103)}));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(41, 82, 18, 24));
    // face with soft light from the left
    QRadialGradient skin(QPointF(42, 56), 38);
    skin.setColorAt(0, QColor(205, 205, 205));
    skin.setColorAt(1, QColor(130, 130, 130));
    p.setBrush(skin);
    p.drawEllipse(QRectF(26, 30, 48, 60));
    // hair, ears
    p.setBrush(QColor(60, 60, 60));
    QPainterPath hair;
    hair.moveTo(25, 58);
    hair.cubicTo(18, 20, 80, 12, 76, 58);
    hair.cubicTo(74, 40, 60, 34, 50, 36);
    hair.cubicTo(38, 36, 28, 42, 25, 58);
    p.drawPath(hair);
    p.setBrush(QColor(150, 150, 150));
    p.drawEllipse(QRectF(22, 54, 7, 13));
    p.drawEllipse(QRectF(71, 54, 7, 13));
    // glasses, eyes, nose, moustache, mouth
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 30, 30), 1.6));
    p.drawEllipse(QRectF(32, 53, 14, 10));
    p.drawEllipse(QRectF(54, 53, 14, 10));
    p.drawLine(QPointF(46, 57), QPointF(54, 57));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(25, 25, 25));
    p.drawEllipse(QRectF(37, 56, 4, 4));
    p.drawEllipse(QRectF(59, 56, 4, 4));
    p.setPen(QPen(QColor(105, 105, 105), 1.4));
    p.drawLine(QPointF(50, 60), QPointF(47, 71));
    p.drawLine(QPointF(47, 71), QPointF(52, 72));
    p.setPen(QPen(QColor(55, 55, 55), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(42, 76), QPointF(58, 76));
    p.setPen(QPen(QColor(90, 90, 90), 1.2));
    p.drawArc(QRectF(42, 75, 16, 7), 200 * 16, 140 * 16);
    p.end();
    // a little grain, as in a scanned photograph
    QRandomGenerator grain(143);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const int g = qBound(0, qGray(art.pixel(x, y)) + int(grain.bounded(13)) - 6, 255);
            art.setPixel(x, y, qRgb(g, g, g));
        }
    QList<QRgb> greys;
    for (int i = 0; i < 8; ++i)
        greys << qRgb(i * 255 / 7, i * 255 / 7, i * 255 / 7);
    return toPalette(art, greys, true);
}

// An .ico holding one 32 x 32, 4-bit image: BITMAPINFOHEADER, 16 palette entries, the
// pixels bottom-up, then the 1-bit AND mask (all opaque).
QByteArray ico(const QImage& img) {
    QByteArray data;
    auto put16 = [&](quint16 v) { v = qToLittleEndian(v); data.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&](quint32 v) { v = qToLittleEndian(v); data.append(reinterpret_cast<const char*>(&v), 4); };
    const int w = img.width(), h = img.height();
    const int xorBytes = w / 2 * h, andBytes = ((w + 31) / 32) * 4 * h;
    const quint32 bytes = 40 + 16 * 4 + xorBytes + andBytes;
    put16(0); put16(1); put16(1);
    data.append(char(w)); data.append(char(h)); data.append(char(16)); data.append(char(0));
    put16(1); put16(4); put32(bytes); put32(22);
    put32(40); put32(w); put32(h * 2); put16(1); put16(4); put32(0); put32(xorBytes + andBytes);
    put32(0); put32(0); put32(16); put32(0);
    for (int i = 0; i < 16; ++i) {
        const QRgb c = i < img.colorCount() ? img.color(i) : 0;
        data.append(char(qBlue(c))); data.append(char(qGreen(c))); data.append(char(qRed(c))); data.append(char(0));
    }
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; x += 2)
            data.append(char((img.pixelIndex(x, y) << 4) | img.pixelIndex(x + 1, y)));
    data.append(QByteArray(andBytes, '\0'));
    return data;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString call = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("IZ0VEL");

    const QImage small = icon(call);
    save(small, dir + "/velmora.png");
    for (int scale : {2, 4})
        save(small.scaled(32 * scale, 32 * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation),
             dir + QStringLiteral("/velmora-%1.png").arg(32 * scale));
    QFile icoFile(dir + "/velmora.ico");
    if (!icoFile.open(QIODevice::WriteOnly) || icoFile.write(ico(small)) < 0)
        qFatal("cannot write velmora.ico");
    save(house(call), dir + "/house.png");
    save(portrait(), dir + "/portrait.png");
    return 0;
}
