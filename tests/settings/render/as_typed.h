// What a label of the information window draws, beside what the same text would draw as
// plain text, for the checks that the credits are never taken for markup.
#pragma once

#include <QImage>
#include <QLabel>
#include <utility>

namespace velmora::testing {

/// The label drawn over white, and a plain-text label of the same text, font, colours,
/// alignment, wrapping, size and margins (the room the font fitting made for leaning glyphs)
/// drawn the same way: equal pictures when nothing of the text was read as markup.
inline std::pair<QImage, QImage> drawnAndTyped(QLabel* shown) {
    QLabel typed(shown->text());
    typed.setTextFormat(Qt::PlainText);
    typed.setFont(shown->font());
    typed.setPalette(shown->palette());
    typed.setAlignment(shown->alignment());
    typed.setWordWrap(shown->wordWrap());
    typed.setFixedSize(shown->size());
    typed.setContentsMargins(shown->contentsMargins());
    const auto ink = [](QWidget* w) {
        QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        w->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    return {ink(shown), ink(&typed)};
}

}  // namespace velmora::testing
