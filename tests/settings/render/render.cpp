// Opens the information window and prints, for each label that shows a setting, whether it
// is drawn exactly as a plain-text label of the same text would be ("plain") or not
// ("markup"), then its text: "Label2<TAB>plain<TAB>Programma realizzato da ...".
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <cstdio>
#include <initializer_list>

#include "infowindow/infofrm.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    velmora::InfoFrm window;
    window.show();
    for (const char* name : {"Label2", "Label3"}) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        if (label == nullptr) {
            std::fprintf(stderr, "settings_render: no %s\n", name);
            return 1;
        }
        // a sibling in the same place, so that both are drawn over the same background
        QLabel plain(label->text(), label->parentWidget());
        plain.setTextFormat(Qt::PlainText);
        plain.setFont(label->font());
        plain.setPalette(label->palette());
        plain.setWordWrap(label->wordWrap());
        plain.setAlignment(label->alignment());
        plain.setGeometry(label->geometry());
        plain.show();
        const bool same = label->grab().toImage() == plain.grab().toImage();
        std::printf("%s\t%s\t%s\n", name, same ? "plain" : "markup", label->text().toUtf8().constData());
    }
    return 0;
}
