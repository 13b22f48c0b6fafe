#include "fontfit.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "focuslosstextbox.h"

namespace velmora {
namespace {

// below this share of the design size the text would no longer be readable as designed
constexpr double kSmallestShare = 0.6;

bool labelFits(const QLabel* l) {
    if (!l->wordWrap())
        return l->sizeHint().width() <= l->width() && l->sizeHint().height() <= l->height();
    const QRect inside = l->contentsRect();
    const QFontMetrics m(l->font());
    for (const QString& word : l->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (m.horizontalAdvance(word) > inside.width())
            return false;
    return l->heightForWidth(l->width()) <= l->height();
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

bool fits(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return labelFits(l);
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->sizeHint().width() <= b->width() && b->sizeHint().height() <= b->height();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return groupCaptionFits(g);
    if (const auto* t = qobject_cast<const FocusLossTextBox*>(w))
        return t->showsWidestText();
    return true;
}

bool allFit(const QList<QWidget*>& group, const QFont& font) {
    for (QWidget* w : group)
        w->setFont(font);
    return std::all_of(group.begin(), group.end(), fits);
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

void fitGroup(const QList<QWidget*>& group) {
    const QFont design = group.front()->font();
    if (allFit(group, design))
        return;
    const int designPixels = design.pixelSize() > 0 ? design.pixelSize() : QFontInfo(design).pixelSize();
    const int smallest = qMax(1, static_cast<int>(designPixels * kSmallestShare));
    QFont best = design;
    best.setPixelSize(smallest);
    int bestPixels = 0;
    for (const QString& face : facesOf(QFontInfo(design).family())) {
        QFont f = design;
        f.setFamily(face);
        for (int px = designPixels; px > bestPixels && px >= smallest; --px) {
            f.setPixelSize(px);
            if (allFit(group, f)) {
                best = f;
                bestPixels = px;
                break;
            }
        }
    }
    for (QWidget* w : group)
        w->setFont(best);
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
