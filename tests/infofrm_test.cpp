// The information window and centring.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "infowindow/infofrm.h"
#include "mainwindow/qrbmdl.h"
#include "modal_watcher.h"

using namespace velmora;
using namespace velmora::testing;

namespace {

class FakeWindow final : public QRBmdl::TwipsWindow {
public:
    FakeWindow(double sw, double sh, double w, double h) : sw_(sw), sh_(sh), w_(w), h_(h) {}
    double ScreenWidth() const override { return sw_; }
    double ScreenHeight() const override { return sh_; }
    double Width() const override { return w_; }
    double Height() const override { return h_; }
    void SetTop(double t) override { calls << QStringLiteral("top %1").arg(t); }
    void SetLeft(double l) override { calls << QStringLiteral("left %1").arg(l); }
    QStringList calls;

private:
    double sw_, sh_, w_, h_;
};

}  // namespace

class InfoFrmTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void centring_data();
    void centring();
    void centresRealWindowsOnTheWholeScreen();
    void holdsTheCredits_data();
    void holdsTheCredits();
    void opensWithThePictureFocusedAndEnterCloses_data();
    void opensWithThePictureFocusedAndEnterCloses();
};

void InfoFrmTest::cleanup() {
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void InfoFrmTest::centring_data() {
    QTest::addColumn<QList<double>>("screenAndWindow");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("main window on 1024x768") << QList<double>{15360, 11520, 5670, 6600}
                                             << QStringList{"top 2460", "left 4845"};
    QTest::newRow("odd difference") << QList<double>{15360, 11520, 5675, 6605}
                                    << QStringList{"top 2457.5", "left 4842.5"};
    QTest::newRow("larger than the screen") << QList<double>{9600, 7200, 12000, 9000}
                                            << QStringList{"top -900", "left -1200"};
}

void InfoFrmTest::centring() {
    QFETCH(QList<double>, screenAndWindow);
    QFETCH(QStringList, calls);
    FakeWindow w(screenAndWindow[0], screenAndWindow[1], screenAndWindow[2], screenAndWindow[3]);
    QRBmdl::CenterForm(w);
    QCOMPARE(w.calls, calls);  // top first, then left
}

void InfoFrmTest::centresRealWindowsOnTheWholeScreen() {
    InfoFrm info;
    const QRect screen = info.screen()->geometry();
    QVERIFY(qAbs(info.frameGeometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(info.frameGeometry().center().y() - screen.center().y()) <= 1);
}

void InfoFrmTest::holdsTheCredits_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");
    QTest::newRow("Command1") << "Command1" << QPoint(184, 136) << "Ok...";
    QTest::newRow("Picture1") << "Picture1" << QPoint(8, 8) << "";
    QTest::newRow("Label4") << "Label4" << QPoint(120, 88)
                            << QString::fromUtf8("Per calcolare la distanza tra due stazioni: basta inserire i due "
                                                 "locator... et voil\xC3\xA0!");
    QTest::newRow("Label3") << "Label3" << QPoint(120, 72) << "E-Mail: " VELMORA_AUTHOR_EMAIL;
    QTest::newRow("Label2") << "Label2" << QPoint(120, 40)
                            << "Programma realizzato da " VELMORA_AUTHOR_NAME ", " VELMORA_AUTHOR_CALL ".";
    QTest::newRow("Label1") << "Label1" << QPoint(128, 8) << "Informazioni:";
}

void InfoFrmTest::holdsTheCredits() {
    QFETCH(QString, name);
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    InfoFrm info;
    QCOMPARE(info.windowTitle(), QStringLiteral("Informazioni sul programma"));
    QCOMPARE(info.size(), QSize(271, 163));
    QCOMPARE(info.windowType(), Qt::Tool);
    auto* w = info.findChild<QWidget*>(name);
    QVERIFY(w);
    QCOMPARE(w->pos(), at);
    if (auto* l = qobject_cast<QLabel*>(w); l && !text.isEmpty()) {
        QCOMPARE(l->text(), text);
        QVERIFY2(l->wordWrap() || l->sizeHint().width() <= l->width(), "text clipped");
    }
    if (auto* b = qobject_cast<QPushButton*>(w))
        QCOMPARE(b->text(), text);
    if (name == "Picture1")
        QCOMPARE(w->size(), QSize(100, 143));
}

void InfoFrmTest::opensWithThePictureFocusedAndEnterCloses_data() {
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("Enter on the picture") << "enter";
    QTest::newRow("click on Ok...") << "click";
    QTest::newRow("close button") << "close";
}

void InfoFrmTest::opensWithThePictureFocusedAndEnterCloses() {
    QFETCH(QString, closeWith);
    QString focused;
    bool survivedEscape = false;
    ModalWatcher watcher([&](QWidget* modal) {
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        survivedEscape = modal->isVisible();
        if (closeWith == "enter")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (closeWith == "click")
            QTest::mouseClick(modal->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        else
            modal->close();
    });
    {
        InfoFrm info;
        info.exec();
    }
    QVERIFY(watcher.seen());
    QCOMPARE(focused, QStringLiteral("Picture1"));
    QVERIFY(survivedEscape);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QTEST_MAIN(InfoFrmTest)
#include "infofrm_test.moc"
