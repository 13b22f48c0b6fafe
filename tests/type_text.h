// Typing text the way a keyboard delivers it.
#pragma once

#include <QTest>
#include <QWidget>

namespace velmora::testing {

/// Types any text, one character (code point) a key press, as a keyboard with an input
/// method would deliver it; QTest::keyClicks only takes Latin-1.
inline void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, n);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, one, Qt::NoModifier);
        i += n - 1;
    }
}

}  // namespace velmora::testing
