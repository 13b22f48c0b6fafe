// The texts Qt itself supplies, as a user of the Italian window meets them.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/translations.h"
#include "mainwindow/form1.h"
#include "window_fixture.h"

using namespace velmora;
using namespace velmora::testing;

class QtTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(InstallItalianTranslations(), "qtbase_it.qm not found"); }
    void locatorFieldsContextMenu_data();
    void locatorFieldsContextMenu();
    void missingTextsComeFromTheProgram();
};

void QtTextsTest::locatorFieldsContextMenu_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("home") << "LxLocator";
    QTest::newRow("dx") << "DxLocator";
}

void QtTextsTest::locatorFieldsContextMenu() {
    QFETCH(QString, field);
    WindowFixture env;
    Form1 form(env.platform);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* edit = form.findChild<QLineEdit*>(field);
    QVERIFY(edit);

    // a right click through the window, as the window system delivers it
    const QPoint at = edit->mapTo(&form, edit->rect().center());
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, form.mapToParent(at) - form.pos());
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);

    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    const QStringList italian = {QStringLiteral("Annulla"), QStringLiteral("Rifai"),   QStringLiteral("Taglia"),
                                 QStringLiteral("Copia"),   QStringLiteral("Incolla"), QStringLiteral("Elimina"),
                                 QStringLiteral("Seleziona tutto")};
    QCOMPARE(texts, italian);

    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    form.close();
    VERIFY_NO_WINDOW_LEFT_OPEN();
}

void QtTextsTest::missingTextsComeFromTheProgram() {
    // the help option's text, which Qt's Italian catalogue leaves in English
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options."),
             QStringLiteral("Mostra l'aiuto sulle opzioni della riga di comando."));
    // and Qt's own wherever it has one
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Displays version information."),
             QStringLiteral("Mostra le informazioni sulla versione."));
}

QTEST_MAIN(QtTextsTest)
#include "qt_texts_test.moc"
