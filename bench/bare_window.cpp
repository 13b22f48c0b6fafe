// The yardstick for Velmora's start: a plain Qt Widgets window with the same kinds and
// number of controls, the same size, and nothing of Velmora's own.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

// Builds a fixed-size window of stock controls at hard-coded positions, shows it and runs the
// event loop until the application quits. No signals are connected, so the buttons and menu
// entries do nothing when used. The application object comes first because widgets and pixmaps
// need it, and is destroyed last. Controls made with new belong to their parent widget, which
// deletes them.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Bare"));
    w.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Exit"));
    w.menuBar()->addMenu(QStringLiteral("&?"))->addAction(QStringLiteral("About"));
    auto* client = new QWidget;
    client->setFixedSize(370, 394);
    w.setCentralWidget(client);

    QPixmap picture(113, 102);
    picture.fill(Qt::yellow);
    auto* pic = new QLabel(client);
    pic->setPixmap(picture);
    pic->setGeometry(16, 72, 121, 105);
    (new QCheckBox(QStringLiteral("Always on top"), client))->setGeometry(176, 160, 185, 21);
    // Puts the buttons at 24, 136 and 248; the last ends at 345, inside the 370-wide client.
    int x = 24;
    for (const char* caption : {"Compute", "Coordinates", "Exit"}) {
        (new QPushButton(QLatin1String(caption), client))->setGeometry(x, 344, 97, 25);
        x += 112;
    }
    (new QLineEdit(client))->setGeometry(280, 80, 73, 26);
    (new QLineEdit(client))->setGeometry(280, 120, 73, 26);
    auto* frame = new QGroupBox(QStringLiteral("Results:"), client);
    // The labels below are placed relative to this frame, so the third row's y of 112 is 296 in
    // the client.
    frame->setGeometry(16, 184, 337, 145);
    for (int row = 0; row < 3; ++row) {
        (new QLabel(QStringLiteral("Label"), frame))->setGeometry(40, 32 + 40 * row, 193, 25);
        (new QLabel(QStringLiteral("000"), frame))->setGeometry(256, 32 + 40 * row, 81, 25);
    }
    for (int row = 0; row < 3; ++row)
        (new QLabel(QStringLiteral("Heading"), client))->setGeometry(150, 24 + 64 * row, 180, 25);
    w.show();
    return QApplication::exec();
}
