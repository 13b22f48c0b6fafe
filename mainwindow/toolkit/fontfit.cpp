#include "fontfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

#include "textbox.h"
#include "linecontrol.h"

namespace velmora {
namespace {

// below this share of the design size the text would no longer be readable as designed
constexpr double kSmallestShare = 0.6;

// A label's box less what other controls cover: some tables let a label reach a pixel into
// the button under it, or a line run across the top of its box, and its text must stay
// clear of them.
QRect freeInside(const QLabel* l) {
    QRect inside = l->rect();
    if (!l->parentWidget())
        return inside;
    for (const QWidget* other : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // a line's widget is wider than what it paints
        const auto* line = dynamic_cast<const LineControl*>(other);
        const QRect o = line ? line->band() : other->geometry();
        if (other == l || other->isHidden() || qobject_cast<const QLabel*>(other) || !o.intersects(l->geometry()))
            continue;
        if (o.top() > l->y())
            inside.setBottom(qMin(inside.bottom(), o.top() - l->y() - 1));
        else if (o.bottom() < l->geometry().bottom())
            inside.setTop(qMax(inside.top(), o.bottom() - l->y() + 1));
    }
    return inside;
}

// Where the ink of a label's text lies, in whole pixels from the top left of its text, when
// the label draws it width pixels wide: lines broken, aligned and spaced as QPainter does for
// a label (each line on a whole pixel, the font's leading between lines). A glyph may reach
// beyond its advance (the v of a serif face starts left of its origin, a bold italic leans
// out on the right, a face's descent may not hold its descenders), so advances and line
// heights alone do not tell.
QRect inkOf(const QLabel* l, int width) {
    const QString text = l->text();
    const QFontMetricsF m(l->font());
    QTextLayout layout(text, l->font());
    QTextOption option(l->alignment());
    option.setWrapMode(l->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QRectF ink;
    qreal top = -m.leading();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        top = qCeil(top + m.leading());
        const QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
        if (!shown.isEmpty()) {
            qreal offset = 0;
            if (l->alignment() & Qt::AlignHCenter)
                offset = (width - line.naturalTextWidth()) / 2;
            else if (l->alignment() & Qt::AlignRight)
                offset = width - line.naturalTextWidth();
            ink |= m.tightBoundingRect(shown).translated(offset, top + m.ascent());
        }
        top += line.ascent() + line.descent();
    }
    layout.endLayout();
    if (ink.isEmpty())
        return {};
    const int left = qFloor(ink.left()), up = qFloor(ink.top());
    return QRect(left, up, qCeil(ink.right()) - left, qCeil(ink.bottom()) - up);
}

// Room at the sides of a label for glyphs that lean out, and above its text for a line that
// runs across the top of its box, as its font needs it. A label that is not wrapped may be
// sized to its text afterwards: its room is what the text needs on its own.
void makeRoomForInk(QLabel* l, const QRect& free) {
    const int width = l->wordWrap() ? free.width() : qCeil(QFontMetricsF(l->font()).horizontalAdvance(l->text()));
    const QRect ink = inkOf(l, width);
    const QMargins room = ink.isEmpty() ? QMargins()
                                        : QMargins(qMax(0, -ink.left()), qMax(0, free.top() - ink.top()),
                                                   qMax(0, ink.right() + 1 - width), 0);
    if (l->contentsMargins() != room)
        l->setContentsMargins(room);
}

bool labelFits(QLabel* l) {
    const QRect free = freeInside(l);
    makeRoomForInk(l, free);
    if (!l->wordWrap() && l->sizeHint().width() > l->width())
        return false;
    const QRect text = l->contentsRect();
    const QRect ink = inkOf(l, text.width()).translated(text.topLeft());
    if (ink.isEmpty())
        return false;  // a size too small to draw, or a face without these letters
    return ink.left() >= 0 && ink.right() < l->width() && free.top() <= ink.top() && ink.bottom() <= free.bottom();
}

bool buttonFits(const QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const bool box = qobject_cast<const QCheckBox*>(b);
    const QRect inside =
        b->style()->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &opt, b);
    const QRect text = QFontMetrics(b->font()).boundingRect(inside, Qt::AlignCenter | Qt::TextShowMnemonic, b->text());
    // a push button's own height need is mostly the style's padding, which a small font
    // does not reduce; a check box's is the text's or the indicator's
    const QSize need = b->sizeHint();
    return inside.contains(text) && need.width() <= b->width() && (!box || need.height() <= b->height());
}

bool groupCaptionFits(const QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.lineWidth = 1;
    const QRect caption = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    if (g->minimumSizeHint().width() > g->width())
        return false;
    // the caption must not reach the controls the frame holds
    for (const QWidget* child : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isHidden() && caption.intersects(child->geometry()))
            return false;
    return true;
}

// Whether w shows text, and so takes part in the fitting.
bool holdsText(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return !g->title().isEmpty();
    if (const auto* t = qobject_cast<const TextBox*>(w))
        return !t->widestText().isEmpty();
    return false;
}

bool fits(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return labelFits(l);
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return buttonFits(b);
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return groupCaptionFits(g);
    if (const auto* t = qobject_cast<const TextBox*>(w))
        return t->showsWidestText();
    return true;
}

bool allFit(const QList<QWidget*>& group, const QFont& font) {
    // a font change costs more than the measuring: stop at the first control that misfits
    return std::all_of(group.begin(), group.end(), [&font](QWidget* w) {
        w->setFont(font);
        return fits(w);
    });
}

// The face itself, then the narrower faces of its family that are installed.
QStringList facesOf(const QString& family) {
    static QHash<QString, QStringList> known;
    if (auto it = known.constFind(family); it != known.constEnd())
        return *it;
    QStringList faces{family};
    for (const char* suffix : {" Condensed", " Narrow"})
        if (const QString narrow = family + QLatin1String(suffix); QFontDatabase::hasFamily(narrow))
            faces << narrow;
    return known[family] = faces;
}

// Faces drawn to the design's metrics: the tables were made for them, to the pixel, and
// they stay as they are, as long as the style asked for is installed too. A bold or italic
// that the font engine makes up from the regular face is wider than the design's.
bool hasDesignMetrics(const QFont& font) {
    static const QStringList faces = {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Arimo")};
    const QString family = QFontInfo(font).family();
    if (!faces.contains(family))
        return false;
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
        return QFontDatabase::weight(family, style) == font.weight() &&
               QFontDatabase::italic(family, style) == font.italic();
    });
}

void fitGroup(const QList<QWidget*>& group) {
    const QFont design = group.front()->font();
    if (hasDesignMetrics(design) || allFit(group, design))
        return;
    const int designPixels = design.pixelSize() > 0 ? design.pixelSize() : QFontInfo(design).pixelSize();
    const int smallest = qMax(1, static_cast<int>(designPixels * kSmallestShare));
    QFont best = design;
    best.setPixelSize(smallest);
    int bestPixels = 0;
    const QString designFace = QFontInfo(design).family();
    // below the readable share only where nothing larger fits: cut text is worse than small
    for (const auto& [largest, floor] : {std::pair(designPixels, smallest), {smallest - 1, 1}}) {
        for (const QString& face : facesOf(designFace)) {
            QFont f = design;
            f.setFamily(face);
            // the design's own face at the design's size has just been found too large
            const int first = face == designFace && largest == designPixels ? largest - 1 : largest;
            for (int px = first; px > bestPixels && px >= floor; --px) {
                f.setPixelSize(px);
                if (allFit(group, f)) {
                    best = f;
                    bestPixels = px;
                    break;
                }
            }
        }
        if (bestPixels > 0)
            break;
    }
    for (QWidget* w : group) {
        w->setFont(best);
        if (auto* l = qobject_cast<QLabel*>(w))
            makeRoomForInk(l, freeInside(l));  // the last size tried may not have been the best
    }
}

}  // namespace

void FitFontsToBoxes(QWidget* root) {
    // grouped by font, so that controls designed alike keep looking alike
    QList<QString> order;
    QHash<QString, QList<QWidget*>> groups;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!holdsText(w))
            continue;
        const QString key = w->font().key();
        if (!groups.contains(key))
            order << key;
        groups[key] << w;
    }
    for (const QString& key : order)
        fitGroup(groups[key]);
}

}  // namespace velmora
