#include "textbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QtMath>

namespace velmora {
namespace {

// QLineEdit keeps this much room inside its frame on either side
constexpr int kLineEditMargin = 2;

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TextBox::keepWholeCharacters);
    connect(this, &QLineEdit::textChanged, this, &TextBox::placeText);
}

QString TextBox::widestText() const {
    const QFontMetricsF m(font());
    QString widest;
    for (const QString& alphabet : alphabets_) {
        QChar best;
        for (QChar c : alphabet)
            if (best.isNull() || m.horizontalAdvance(c) > m.horizontalAdvance(best))
                best = c;
        widest += best;
    }
    return widest;
}

bool TextBox::showsWidestText() const {
    const QString widest = widestText();
    if (widest.isEmpty())
        return roomFor(0);
    // any text of the alphabets may begin with the letter that leans out the most on the
    // left and end with the one that reaches out the most on the right
    int lean = 0;
    qreal last = 0;
    for (QChar c : alphabets_.front())
        lean = qMax(lean, leftOverhang(c));
    for (QChar c : alphabets_.back())
        last = qMax(last, naturalWidth(c));
    // where the last letter starts as QLineEdit lays the text out
    QTextLayout layout(widest, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return roomFor(lean + qRound(line.cursorToX(widest.size() - 1) + last));
}

int TextBox::leftOverhang(const QString& text) const {
    return text.isEmpty() ? 0 : qMax(0, qCeil(-QFontMetricsF(font()).tightBoundingRect(text).left()));
}

qreal TextBox::naturalWidth(const QString& text) const {
    // as QLineEdit lays it out: the last glyph's overhang counts, the first's not
    QTextLayout layout(text, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.naturalTextWidth();
}

bool TextBox::fitsInside(const QString& text) const {
    return roomFor(leftOverhang(text) + qRound(naturalWidth(text)));
}

bool TextBox::roomFor(int width) const {
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    return width <= inside.width() && QFontMetrics(font()).height() <= inside.height();
}

void TextBox::placeText() {
    // QLineEdit keeps a margin inside its frame on either side and one pixel for the cursor
    // after the text, more than a six-character field has room for, and scrolls the text
    // otherwise: the first letter lost its left stroke. A text that fits between the frame's
    // inner edges starts at the left one (or as far right of it as its first glyph leans
    // out), as in the old fields; a longer one scrolls as usual.
    const QMargins margins = fitsInside(text())
                                 ? QMargins(leftOverhang(text()) - kLineEditMargin, 0, -(kLineEditMargin + 1), 0)
                                 : QMargins();
    if (margins != textMargins())
        setTextMargins(margins);
}

void TextBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeText();
}

void TextBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeText();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::ActiveWindowFocusReason:
        return;
    default:
        // the focus really left for another control of this window
        if (QWidget* next = QApplication::focusWidget(); next && next->window() == window())
            emit LostFocus();
    }
}

void TextBox::keepWholeCharacters() {
    // the length limit counts UTF-16 units and may cut an emoji in half
    const QString t = text();
    if (t.size() == maxLength() && !t.isEmpty() && t.back().isHighSurrogate())
        setText(t.chopped(1));
}

}  // namespace velmora
