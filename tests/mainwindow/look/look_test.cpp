// What a user sees of both windows, whatever fonts the desktop has and at any scale: every
// locator whole in its field, no text cut, no control on top of another, message boxes in
// the windows' font, and a visible focus on the pictures.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include "infowindow/infofrm.h"
#include "mainwindow/form1.h"
#include "mainwindow/toolkit/linecontrol.h"
#include "modal_watcher.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

// The characters of an alphabet that are as wide as its widest in font, at most two.
QStringList widestOf(const QString& alphabet, const QFont& font) {
    const QFontMetricsF m(font);
    qreal widest = 0;
    for (QChar c : alphabet)
        widest = qMax(widest, m.horizontalAdvance(c));
    QStringList out;
    for (QChar c : alphabet)
        if (m.horizontalAdvance(c) == widest && out.size() < 2)
            out << QString(c);
    return out;
}

QStringList unite(QStringList a, const QStringList& b) {
    for (const QString& s : b)
        if (!a.contains(s))
            a << s;
    return a;
}

// The field painted as it is now, with the columns of the text cursor blanked: a blinking
// cursor is no part of what the comparison is about.
QImage withoutCursor(QLineEdit* field) {
    QImage image = field->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-1, 0, 1, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = qMax(0, int(cursor.left() * dpr)); x < qMin(image.width(), int((cursor.right() + 1) * dpr)); ++x)
            image.setPixel(x, y, 0);
    return image;
}

// The first and last columns of an image that hold ink: pixels dark in every channel
// (the field's frame is grey or, focused, blue).
std::pair<int, int> inkColumns(const QImage& image) {
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); qMax(c.red(), qMax(c.green(), c.blue())) < 128) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
    return {first, last};
}

// Where the field's text is cut: its ink must lie inside the frame and be as wide as the
// same text drawn on its own in the same font, colours and device pixel ratio.
QString cutText(QLineEdit* field) {
    const QImage image = field->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    QImage alone(QSize(3 * field->width(), field->height()) * dpr, QImage::Format_ARGB32);
    alone.setDevicePixelRatio(dpr);
    alone.fill(field->palette().color(QPalette::Base));
    {
        QPainter p(&alone);
        p.setFont(field->font());
        p.setPen(field->palette().color(QPalette::Text));
        p.drawText(QPointF(field->width(), QFontMetricsF(field->font()).ascent() + 2), field->text());
    }
    const auto [first, last] = inkColumns(image);
    const auto [aloneFirst, aloneLast] = inkColumns(alone);
    const int frame = qRound(dpr);  // the frame is one pixel wide
    if (first < frame || last >= image.width() - frame || (last - first) < (aloneLast - aloneFirst) - 1)
        return QStringLiteral("ink from %1 to %2 of %3 device pixels, %4 wide on its own")
            .arg(first)
            .arg(last)
            .arg(image.width())
            .arg(aloneLast - aloneFirst + 1);
    return {};
}

QImage blankBoth(QImage a, const QImage& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (b.pixel(x, y) == 0)
                a.setPixel(x, y, 0);
    return a;
}

// The ink of a label's text drawn as the label draws it but without the label's bounds,
// in the label's coordinates and at its device pixel ratio.
QRect unboundedInk(const QLabel* l) {
    const qreal dpr = l->devicePixelRatio();
    const int pad = QFontMetrics(l->font()).horizontalAdvance(l->text()) + l->height();
    QImage image((l->size() + 2 * QSize(pad, pad)) * dpr, QImage::Format_ARGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(l->font());
        p.setPen(Qt::black);
        const int flags = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0) | Qt::TextDontClip;
        p.drawText(l->contentsRect().translated(pad, pad), flags, l->text());
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(int(x / dpr), int(y / dpr), 1, 1);
    return ink.translated(-pad, -pad);
}

// Where two drawings of the same size differ, in device pixels: by more than the shading of
// a button's face under its text.
QRect differences(const QImage& a, const QImage& b) {
    QRect found;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor c = a.pixelColor(x, y), d = b.pixelColor(x, y);
            if (qMax(qAbs(c.red() - d.red()), qMax(qAbs(c.green() - d.green()), qAbs(c.blue() - d.blue()))) > 24)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

// The ink of a button's text and the style's room for it, in device pixels: the ink is where
// the button drawn with its text differs from the button drawn without it.
std::pair<QRect, QRect> buttonInk(QAbstractButton* b) {
    const QImage with = b->grab().toImage();
    const QString text = b->text();
    b->setText(QString());
    const QImage without = b->grab().toImage();
    b->setText(text);
    QStyleOptionButton opt;
    opt.initFrom(b);
    const bool box = qobject_cast<const QCheckBox*>(b);
    const QRect inside =
        b->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &opt, b);
    const qreal dpr = with.devicePixelRatio();
    const QRect room = QRectF(QPointF(inside.topLeft()) * dpr, QSizeF(inside.size()) * dpr).toAlignedRect();
    return {differences(with, without), room};
}

// The ink of the same text drawn on its own, in the button's font, colours and device pixel
// ratio, with nothing to stop it.
QRect inkAlone(const QAbstractButton* b) {
    const qreal dpr = b->devicePixelRatio();
    const QFontMetrics m(b->font());
    const QSize room(m.horizontalAdvance(b->text()) + 4 * m.height(), 4 * m.height());
    QImage ground(room * dpr, QImage::Format_ARGB32);
    ground.setDevicePixelRatio(dpr);
    ground.fill(b->palette().color(b->backgroundRole()));
    QImage text = ground;
    {
        QPainter p(&text);
        p.setFont(b->font());
        p.setPen(b->palette().color(b->foregroundRole()));
        p.drawText(QRect(QPoint(), room), Qt::AlignCenter | Qt::TextHideMnemonic, b->text());
    }
    return differences(text, ground);
}

QString describe(const QWidget* w, const QRect& r) {
    return QStringLiteral("%1 %2,%3 %4x%5").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Where text of w is cut, or an empty string.
QString clipped(QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
        const QRect ink = unboundedInk(l);
        return l->rect().contains(ink) ? QString() : describe(l, ink) + " inked";
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
        const auto [ink, room] = buttonInk(b);
        const QRect alone = inkAlone(b);
        // a pixel of give: the faintest edge of a glyph over the face's shading
        if (!room.contains(ink) || ink.width() < alone.width() - 1 || ink.height() < alone.height() - 1)
            return QStringLiteral("%1 text inked at %2,%3 %4x%5 in %6x%7 device pixels, %8x%9 on its own")
                .arg(b->objectName())
                .arg(ink.x())
                .arg(ink.y())
                .arg(ink.width())
                .arg(ink.height())
                .arg(room.width())
                .arg(room.height())
                .arg(alone.width())
                .arg(alone.height());
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect caption = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (QFontMetrics(g->font()).horizontalAdvance(g->title()) > caption.width() || !g->rect().contains(caption))
            return describe(g, caption) + " caption";
        for (const QWidget* child : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (caption.intersects(child->geometry()))
                return describe(g, caption) + " caption reaches " + child->objectName();
    }
    return {};
}

// The band a line control paints, in its parent: its widget keeps a margin of the line's
// width around the end points, half of which the pen covers.
QRect bandOf(const QWidget* line) {
    const int width = (qMin(line->width(), line->height()) - 1) / 2;
    return line->geometry().adjusted(width / 2, width / 2, -(width / 2), -(width / 2));
}

// What of w covers its parent: the ink of a label's text (labels are transparent, and the
// tables let some label boxes touch their neighbours), a line's band, any other control whole.
QRect extentOf(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        return unboundedInk(l).translated(l->pos());
    if (dynamic_cast<const LineControl*>(w))
        return bandOf(w);
    return w->geometry();
}

// Pairs of controls of one parent that lie on each other. A line only counts where it
// crosses the ink of a label, since the heading sits between its two lines by design.
QStringList overlaps(QWidget* root) {
    QStringList found;
    QList<QWidget*> parents = root->findChildren<QWidget*>();
    parents << root;
    for (QWidget* parent : parents) {
        QList<QWidget*> kids;
        for (QWidget* k : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!k->isHidden() && !k->isWindow())
                kids << k;
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j) {
                const QWidget* a = kids[i];
                const QWidget* b = kids[j];
                const bool lineA = dynamic_cast<const LineControl*>(a) != nullptr;
                const bool lineB = dynamic_cast<const LineControl*>(b) != nullptr;
                if ((lineA || lineB) && !qobject_cast<const QLabel*>(lineA ? b : a))
                    continue;
                const QRect ra = extentOf(a), rb = extentOf(b);
                if (ra.intersects(rb))
                    found << describe(a, ra) + " on " + describe(b, rb);
            }
    }
    return found;
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void widestLocatorsShowWhole_data();
    void widestLocatorsShowWhole();
    void noTextIsCutAndNoControlsOverlap_data();
    void noTextIsCutAndNoControlsOverlap();
    void messageBoxesUseTheWindowsFont_data();
    void messageBoxesUseTheWindowsFont();
    void picturesShowTheFocus_data();
    void picturesShowTheFocus();

private:
    WindowFixture env_;
};

void LookTest::cleanup() {
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

void LookTest::widestLocatorsShowWhole_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("locator");
    Form1 probe(env_.platform);
    const QFont font = probe.findChild<QLineEdit*>("LxLocator")->font();
    // a field pair may only hold A to R, a subsquare A to X; M and W are the widest in most faces
    const QStringList fieldLetters = unite({"M"}, widestOf("ABCDEFGHIJKLMNOPQR", font));
    const QStringList digits = widestOf("0123456789", font);
    const QStringList subsquareLetters = unite({"M", "W"}, widestOf("ABCDEFGHIJKLMNOPQRSTUVWX", font));
    for (const char* field : {"LxLocator", "DxLocator"})
        for (const QString& f1 : fieldLetters)
            for (const QString& f2 : fieldLetters)
                for (const QString& d1 : digits)
                    for (const QString& d2 : digits)
                        for (const QString& s1 : subsquareLetters)
                            for (const QString& s2 : subsquareLetters) {
                                const QString locator = f1 + f2 + d1 + d2 + s1 + s2;
                                QTest::addRow("%s %s", field, qPrintable(locator)) << field << locator;
                            }
}

void LookTest::widestLocatorsShowWhole() {
    QFETCH(QString, field);
    QFETCH(QString, locator);
    Form1 form(env_.platform);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* box = form.findChild<QLineEdit*>(field);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, locator);
    QCOMPARE(box->text(), locator);

    // focused, the cursor at the end and at the start
    const QImage atEnd = withoutCursor(box);
    QTest::keyClick(box, Qt::Key_Home);
    const QImage atStart = withoutCursor(box);
    QCOMPARE(blankBoth(atEnd, atStart), blankBoth(atStart, atEnd));
    QVERIFY2(cutText(box).isEmpty(), qPrintable(cutText(box)));

    // and after leaving the field, wherever the cursor was left
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(!box->hasFocus());
    const QImage leftAtEnd = box->grab().toImage();
    box->setCursorPosition(0);
    QCOMPARE(box->grab().toImage(), leftAtEnd);
    QVERIFY2(cutText(box).isEmpty(), qPrintable(cutText(box)));
}

void LookTest::noTextIsCutAndNoControlsOverlap_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("Form1") << "Form1";
    QTest::newRow("InfoFrm") << "InfoFrm";
}

void LookTest::noTextIsCutAndNoControlsOverlap() {
    QFETCH(QString, window);
    std::unique_ptr<QWidget> shown;
    QWidget* root = nullptr;
    if (window == "Form1") {
        auto* form = new Form1(env_.platform);
        shown.reset(form);
        root = form->centralWidget();
    } else {
        shown = std::make_unique<InfoFrm>();
        root = shown.get();
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

    QStringList cut;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (const QString where = clipped(w); !where.isEmpty())
            cut << where;
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    const QStringList onEachOther = overlaps(root);
    QVERIFY2(onEachOther.isEmpty(), qPrintable(onEachOther.join("; ")));
    for (QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(root->rect().contains(extentOf(w)), qPrintable(describe(w, extentOf(w)) + " leaves the window"));
}

void LookTest::messageBoxesUseTheWindowsFont_data() {
    QTest::addColumn<bool>("computeFirst");
    QTest::newRow("coordinates") << true;
    QTest::newRow("error") << false;
}

void LookTest::messageBoxesUseTheWindowsFont() {
    QFETCH(bool, computeFirst);
    Form1 form(env_.platform);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClicks(form.findChild<QLineEdit*>("LxLocator"), "JN61FV");
    if (computeFirst) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(form.findChild<QLineEdit*>("DxLocator"), "FN31PR");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QStringList faults;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            faults << "no message box";
            return;
        }
        bool textSeen = false, iconSeen = false;
        for (QLabel* l : box->findChildren<QLabel*>()) {
            if (l->text() == box->text()) {
                textSeen = true;
                if (l->font() != form.font())
                    faults << "text in " + l->font().toString() + ", the window in " + form.font().toString();
            }
            if (!l->pixmap().isNull()) {
                iconSeen = true;
                const QPixmap icon = l->pixmap();
                const int size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
                if (icon.devicePixelRatio() != box->devicePixelRatio() || icon.deviceIndependentSize() != QSizeF(size, size))
                    faults << QStringLiteral("icon %1x%2 at ratio %3 on a box at %4, not %5 wide")
                                  .arg(icon.width())
                                  .arg(icon.height())
                                  .arg(icon.devicePixelRatio())
                                  .arg(box->devicePixelRatio())
                                  .arg(size);
            }
        }
        if (!textSeen || !iconSeen)
            faults << "text or icon missing";
        for (QAbstractButton* b : box->buttons())
            if (!b->icon().isNull() || b->font() != form.font())
                faults << "button " + b->text() + " with an icon or another font";
    });
    QTest::mouseClick(form.findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QVERIFY(watcher.seen());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

void LookTest::picturesShowTheFocus_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("VopHomePct") << "Form1";
    QTest::newRow("Picture1") << "InfoFrm";
}

void LookTest::picturesShowTheFocus() {
    QFETCH(QString, window);
    std::unique_ptr<QWidget> shown;
    QWidget* picture = nullptr;
    if (window == "Form1") {
        shown = std::make_unique<Form1>(env_.platform);
        picture = shown->findChild<QWidget*>("VopHomePct");
    } else {
        shown = std::make_unique<InfoFrm>();
        picture = shown->findChild<QWidget*>("Picture1");
    }
    shown->show();
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));
    // Tab round the window until the picture has been seen with the focus and without;
    // like the style's other focus cues, the rectangle shows once the keyboard is in use
    QImage focused, unfocused;
    for (int i = 0; i < 10 && (focused.isNull() || unfocused.isNull()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        (picture->hasFocus() ? focused : unfocused) = picture->grab().toImage();
    }
    QVERIFY(!focused.isNull() && !unfocused.isNull());
    QVERIFY2(focused != unfocused, "no focus cue");
}

QTEST_MAIN(LookTest)
#include "look_test.moc"
