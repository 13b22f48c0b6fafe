#pragma once

#include <QLineEdit>
#include <QStringList>

namespace velmora {

/// The text box of the old designs, in the four ways a QLineEdit is not one:
/// - LostFocus fires only when the focus moves to another control of the window (Tab,
///   Shift+Tab, a click), not when a menu opens or the window is deactivated;
/// - typing and pasting stay within the maximum length without splitting a character;
/// - a text that fits between the frame's inner edges is shown whole, unscrolled;
/// - it measures the ink of the texts it expects (the position alphabets), for the font
///   fitting of FitFontsToBoxes.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    /// The characters each position of the expected texts may hold, one string a position;
    /// font fitting (FitFontsToBoxes) sees to it that the widest text made of them fits.
    void setPositionAlphabets(const QStringList& alphabets) { alphabets_ = alphabets; }

    /// The widest text of the position alphabets in the current font, each position taking
    /// its widest character; empty without alphabets.
    QString widestText() const;

    /// Whether every text of the alphabets fits between the frame's inner edges in the current
    /// font, ink included: the widest, begun with the letter that leans out the most on the
    /// left and ended with the one that reaches out the most on the right.
    bool showsWidestText() const;

signals:
    void LostFocus();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepWholeCharacters();
    int leftOverhang(const QString& text) const;
    qreal naturalWidth(const QString& text) const;
    bool fitsInside(const QString& text) const;
    bool roomFor(int width) const;
    void placeText();

    QStringList alphabets_;
};

}  // namespace velmora
