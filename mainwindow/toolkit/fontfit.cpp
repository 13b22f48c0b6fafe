#include "fontfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

#include "focuslosstextbox.h"

namespace velmora {
namespace {

// below this share of the design size the text would no longer be readable as designed
constexpr double kSmallestShare = 0.6;

// How far the ink of text reaches below the top of its first line, in a label that wraps
// it into lines lines: the last line's descent counts only as far as its glyphs go down.
int inkHeight(const QFontMetrics& m, const QString& text, int lines) {
    const int descenders = qMax(0, m.tightBoundingRect(text).bottom() + 1);
    return (lines - 1) * m.lineSpacing() + m.ascent() + descenders;
}

// A label's box less what other controls cover: some tables let a label reach a pixel into
// the button under it, or a line run across the top of its box, and its text must stay
// clear of them.
QRect freeInside(const QLabel* l) {
    QRect inside = l->contentsRect();
    if (!l->parentWidget())
        return inside;
    for (const QWidget* other : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect o = other->geometry();
        if (other == l || other->isHidden() || qobject_cast<const QLabel*>(other) || !o.intersects(l->geometry()))
            continue;
        if (o.top() > l->y())
            inside.setBottom(qMin(inside.bottom(), o.top() - l->y() - 1));
        else if (o.bottom() < l->geometry().bottom())
            inside.setTop(qMax(inside.top(), o.bottom() - l->y() + 1));
    }
    return inside;
}

// How far the ink of a label's lines reaches out of [0, width) on the left and on the right,
// and above the top of its first line's ascent, in whole pixels. A glyph may reach beyond
// its advance (the v of a serif face starts left of its origin, a bold italic leans out on
// the right), so advances alone do not tell. The lines break as the label breaks them.
struct Lean {
    int left = 0, right = 0;
    int inkTop = 0;  // from the top of the first line down to the first ink
};

Lean leanOf(const QLabel* l, int width) {
    const QString text = l->text();
    const QFontMetricsF m(l->font());
    QTextLayout layout(text, l->font());
    QTextOption option(l->alignment());
    option.setWrapMode(l->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    Lean lean;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
        if (shown.isEmpty())
            continue;
        qreal offset = 0;
        if (l->alignment() & Qt::AlignHCenter)
            offset = (width - line.naturalTextWidth()) / 2;
        else if (l->alignment() & Qt::AlignRight)
            offset = width - line.naturalTextWidth();
        const QRectF ink = m.tightBoundingRect(shown).translated(offset, 0);
        lean.left = qMax(lean.left, qCeil(-ink.left()));
        lean.right = qMax(lean.right, qCeil(ink.right()) - width);
        if (first)
            lean.inkTop = qFloor(m.ascent() + ink.top());
        first = false;
    }
    layout.endLayout();
    return lean;
}

// Room at the sides of a label for glyphs that lean out, and above its text for a line that
// runs across the top of its box, as its font needs it. A label that is not wrapped may be
// sized to its text afterwards: its room is what the text needs on its own.
void makeRoomForInk(QLabel* l) {
    l->setContentsMargins(0, 0, 0, 0);
    const QRect box = freeInside(l);
    const Lean lean =
        leanOf(l, l->wordWrap() ? box.width() : qCeil(QFontMetricsF(l->font()).horizontalAdvance(l->text())));
    l->setContentsMargins(lean.left, qMax(0, box.top() - lean.inkTop), lean.right, 0);
}

bool labelFits(QLabel* l) {
    makeRoomForInk(l);
    const QRect inside = freeInside(l);
    const Lean within = leanOf(l, inside.width());
    if (within.left > 0 || within.right > 0)
        return false;
    // from the top of the text down to whatever lies below it
    const int room = inside.bottom() + 1 - l->contentsRect().top();
    const QFontMetrics m(l->font());
    if (!l->wordWrap())
        return l->sizeHint().width() <= l->width() && inkHeight(m, l->text(), 1) <= room;
    for (const QString& word : l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (m.horizontalAdvance(word) > inside.width())
            return false;
    const QRect wrapped = m.boundingRect(inside, Qt::TextWordWrap | int(l->alignment()), l->text());
    const int lines = qMax(1, qRound(double(wrapped.height()) / m.lineSpacing()));
    return inkHeight(m, l->text(), lines) <= room;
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
    if (const auto* t = qobject_cast<const FocusLossTextBox*>(w))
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
    if (const auto* t = qobject_cast<const FocusLossTextBox*>(w))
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
// they stay as they are.
bool hasDesignMetrics(const QFont& font) {
    static const QStringList faces = {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Arimo")};
    return faces.contains(QFontInfo(font).family());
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
    for (const QString& face : facesOf(designFace)) {
        QFont f = design;
        f.setFamily(face);
        // the design's own face at the design's size has just been found too large
        for (int px = face == designFace ? designPixels - 1 : designPixels; px > bestPixels && px >= smallest; --px) {
            f.setPixelSize(px);
            if (allFit(group, f)) {
                best = f;
                bestPixels = px;
                break;
            }
        }
    }
    for (QWidget* w : group) {
        w->setFont(best);
        if (auto* l = qobject_cast<QLabel*>(w))
            makeRoomForInk(l);  // the last size tried may not have been the best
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
