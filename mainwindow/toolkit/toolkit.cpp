#include "toolkit.h"

#include <QFontDatabase>
#include <QHash>
#include <QMessageBox>

namespace velmora {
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
