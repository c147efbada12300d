// Start-up and the help dialogs: the six windows, what is visible, showing and hiding,
// and the end of the program.

#include "guitest.h"

#include "gui/about/about.h"
#include "gui/hwork/hwork.h"
#include "gui/openas/openas.h"
#include "gui/prntf/prntf.h"
#include "gui/saveas/saveas.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace cablecalc;

namespace {

QStringList visibleWindows() {
    QStringList titles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) titles << w->windowTitle();
    titles.sort();
    return titles;
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { guitest::startProgram(); }
    void cleanupTestCase() { guitest::endProgram(); }
    void init() {
        takeRecordedBoxes();
        for (Form* f : std::initializer_list<Form*>{save, Open, prntff, Aboutt, work}) f->hide();
    }

    // First, while the window is as start-up left it.
    void startState() {
        QCOMPARE(visibleWindows(), QStringList{"Cross Section Calculating"});
        const QList<QWidget*> forms{Cable, save, Open, prntff, Aboutt, work};
        QStringList captions;
        for (QWidget* f : forms) captions << f->windowTitle();
        QCOMPARE(captions, QStringList({"Cross Section Calculating", "Save Data As:", "Open Data:", "Print to File",
                                        "About", "How it works"}));
        QCOMPARE(Cable->Supply->itemIndex(), 0);
        QCOMPARE(Cable->location->itemIndex(), 1);
        QCOMPARE(Cable->ListBox1->items(),
                 QStringList({"Single Core, Cu, Flat", "Single Core, Al, Flat", "Single Core, Cu, Trefoil ",
                              "Single Core, Al, Trefoil", "3.5 Core, Cu", "3.5 Core, Al"}));
        QCOMPARE(Cable->ListBox1->itemIndex(), -1);
        for (QLineEdit* edit : Cable->findChildren<QLineEdit*>()) QVERIFY(edit->text().isEmpty());
    }

    void titleBarButtons() {
        const QList<Form*> forms{Cable, save, Open, prntff, Aboutt, work};
        for (Form* f : forms) {
            const Qt::WindowFlags flags = f->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
            QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), f == Cable);
        }
    }

    void helpDialogTexts() {
        const QList<QPair<QLabel*, QString>> texts{
            {Aboutt->Label2, "Written by:"},
            {Aboutt->Label1, "The cablecalc authors"},
            {Aboutt->Label3, "Designing Expert of Elect. Design Dept. "},
            {Aboutt->Label4, "BTV Co. Ltd."},
            {Aboutt->Label5, "Last Modified: November, 2000"},
            {work->Label1,
             "Just fill out the form and then Press the \"Go!\" button. The result will appear this way. "},
            {work->Label3, "Whenever you change a parameter you should press the \"Go!\" Button again."}};
        for (const auto& [label, text] : texts) QCOMPARE(label->text(), text);
        QCOMPARE(Aboutt->Button1->text(), QString("OK"));
        QCOMPARE(work->button1->text(), QString("OK"));
        QCOMPARE(Aboutt->Label1->font().pointSize(), 14);
        QVERIFY(Aboutt->Label1->font().bold());
        QVERIFY(Aboutt->Label2->font().italic());
        QCOMPARE(work->Label1->font().pointSize(), 10);
    }

    void showingAgainOnlyRaises_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("About") << "About1" << "About";
        QTest::newRow("How it works") << "Howitworks1" << "How it works";
        QTest::newRow("Open") << "Open1" << "Open Data:";
        QTest::newRow("Print to File") << "PrinttoFile1" << "Print to File";
    }
    void showingAgainOnlyRaises() {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        auto* action = Cable->findChild<QAction*>(item);
        action->trigger();
        action->trigger();
        QStringList expected{caption, "Cross Section Calculating"};
        expected.sort();
        QCOMPARE(visibleWindows(), expected);
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void helpDialogsHideByOkAndCloseBoxAndShowAgain() {
        Cable->About1->trigger();
        Cable->Howitworks1->trigger();
        QCOMPARE(visibleWindows(), QStringList({"About", "Cross Section Calculating", "How it works"}));
        QTest::mouseClick(Aboutt->Button1, Qt::LeftButton);
        QVERIFY(!Aboutt->isVisible());
        QVERIFY(work->close());
        QVERIFY(!work->isVisible());
        QVERIFY(Aboutt->close());  // already hidden: no harm
        Cable->Howitworks1->trigger();
        QVERIFY(work->isVisible());
        QTest::mouseClick(work->button1, Qt::LeftButton);
        QCOMPARE(visibleWindows(), QStringList{"Cross Section Calculating"});
    }

    void mainWindowStaysUsableWithHelpOpen() {
        Cable->About1->trigger();
        guitest::typeInto(Cable->power, "x");
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(takeRecordedBoxes().size(), 1);
        QVERIFY(Aboutt->isVisible());
    }

    // Last: closing the main window by its close box ends the program with dialogs open.
    void closingTheMainWindowEndsTheProgram() {
        Cable->About1->trigger();
        Cable->Howitworks1->trigger();
        QTimer::singleShot(0, Cable, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
