#include "toolkit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

namespace velmora {

ClickOnChangeCheckBox::ClickOnChangeCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
    connect(this, &QCheckBox::toggled, this, &ClickOnChangeCheckBox::Click);
}

FocusLossTextBox::FocusLossTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &FocusLossTextBox::keepWholeCharacters);
}

void FocusLossTextBox::focusOutEvent(QFocusEvent* event) {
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

void FocusLossTextBox::keepWholeCharacters() {
    // the length limit counts UTF-16 units and may cut an emoji in half
    const QString t = text();
    if (t.size() == maxLength() && !t.isEmpty() && t.back().isHighSurrogate())
        setText(t.chopped(1));
}

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit Click();
}

LineControl::LineControl(QPoint from, QPoint to, int widthPixels, QWidget* parent)
    : QWidget(parent), width_(widthPixels) {
    const QRect bounds = QRect(from, to).normalized().adjusted(-widthPixels, -widthPixels, widthPixels, widthPixels);
    setGeometry(bounds);
    from_ = from - bounds.topLeft();
    to_ = to - bounds.topLeft();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), width_, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from_, to_);
}

DefaultButtonKeys::DefaultButtonKeys(QWidget* window, QPushButton* defaultButton)
    : QObject(window), window_(window), defaultButton_(defaultButton) {
    defaultButton_->setDefault(true);
    // a focused command button takes Enter itself, as in the old toolkit
    for (QPushButton* b : window_->findChildren<QPushButton*>())
        b->setAutoDefault(true);
    window_->installEventFilter(this);
}

bool DefaultButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
        return true;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & ~Qt::KeypadModifier)) {
        if (defaultButton_->isEnabled() && defaultButton_->isVisible())
            defaultButton_->click();
        return true;
    }
    return false;
}

namespace {

// fontconfig answers every family with its default sans, so the close substitutes are
// picked here: Liberation Sans has Arial's metrics and stands in for both old faces.
QString installedFamily(const QString& family) {
    static const QStringList fallbacks = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                          QStringLiteral("DejaVu Sans")};
    // each look-up asks fontconfig again, which costs more than building the window
    static QHash<QString, QString> resolved;
    if (auto it = resolved.constFind(family); it != resolved.constEnd())
        return *it;
    QStringList wanted{family};
    if (family == QLatin1String("MS Sans Serif"))
        wanted << QStringLiteral("Microsoft Sans Serif");
    wanted << fallbacks;
    for (const QString& f : wanted)
        if (QFontDatabase::hasFamily(f))
            return resolved[family] = f;
    return resolved[family] = family;
}

}  // namespace

QFont DesignFont(const QString& family, double points, bool bold, bool italic) {
    QFont f(installedFamily(family));
    f.setStyleHint(QFont::SansSerif);
    // pixel sizes keep the text in proportion with the twips layout on every screen
    f.setPixelSize(static_cast<int>(points * 96 / 72 + 0.5));
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QFont DefaultDesignFont() { return DesignFont(QStringLiteral("MS Sans Serif"), 8.25); }

void SetColor(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
}

void ShowMessageBox(QWidget* parent, const QString& text, const QString& title, int icon) {
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(icon == 16 ? QMessageBox::Critical : QMessageBox::Information, title, shown, QMessageBox::Ok,
                    parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.setAccessibleName(title);
    box.setAccessibleDescription(shown);
    box.exec();
}

}  // namespace velmora
