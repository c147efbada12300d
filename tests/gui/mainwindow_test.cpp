// The main window driven through its real widgets: the Calculate command, the cable list
// following the supply, New, Save As and the window's settings.

#include "guitest.h"

#include "gui/howitworks/howitworks.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"
#include "gui/toolkit/limitededit.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

using namespace cablecalc;
using guitest::typeInto;
using guitest::typeWorkedExample;

namespace {

// The six result edits in a fixed order, matched by the expected lists in the cases below.
QStringList resultTexts() {
    return {Cable->current->text(), Cable->DU2->text(),   Cable->tnum1->text(),
            Cable->tcross1->text(), Cable->vnum1->text(), Cable->vcross1->text()};
}

// The letter after the "&", upper case; empty when there is none.
QString mnemonicOf(const QString& text) {
    // For example "&File" gives "F"; a trailing "&" has nothing after it and gives an empty
    // string.
    const qsizetype at = text.indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text.mid(at + 1, 1).toUpper() : QString();
}

void activateMainWindow() {
    Cable->showForm();
    // Shortcuts and Alt keys act on the active window, so each case that presses them calls this
    // first and waits until activation is done.
    QApplication::setActiveWindow(Cable);
    QVERIFY(QTest::qWaitForWindowActive(Cable));
}

// Unlike guitest::boxTexts this keeps the bare texts with no kind prefix; callers that care check
// the kind on their own.
QStringList boxTexts(const QList<ShownBox>& boxes) {
    QStringList texts;
    for (const ShownBox& b : boxes) texts << b.text;
    return texts;
}

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    // The forms live for the whole run, so init must reset what each case changes.
    void initTestCase() { guitest::startProgram(); }
    void cleanupTestCase() { guitest::endProgram(); }

    // Each case starts from the window as start-up leaves it.
    void init() {
        guitest::freshWindow();
        // Save As cases show the save window and later cases test whether it is visible, so it is
        // hidden before each case.
        save->hide();
    }

    void wholeCalculationThroughTheWidgets() {
        typeWorkedExample();
        guitest::clickCable(Cable->ListBox1, 0);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        // A valid calculation shows no box at all.
        QCOMPARE(takeRecordedBoxes().size(), 0);
        QCOMPARE(resultTexts(), QStringList({"180.427251732102", "2.65625", "4", "1x35mm2", "11", "1x185mm2"}));
        QCOMPARE(Cable->projectname->text(), QString("Pump house"));  // inputs untouched
        QCOMPARE(Cable->pf1->text(), QString("0.8"));
    }

    void rejectedInputKeepsResultsAndShowsOneMessage_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("cos phi 2") << "pf1"
                                   << "2"
                                   << "Invalid Cos(PHI)";
        QTest::newRow("letters in T.F.") << "tf1"
                                         << "x"
                                         << "Invalid Floating Point in T.F. field";
        QTest::newRow("voltage 601") << "voltage1"
                                     << "601"
                                     << "Invalid Voltage";
    }
    // A good calculation first fills the results; then one field is broken by typing and Go is
    // clicked again, which must show exactly one plain message and leave every result as it was.
    void rejectedInputKeepsResultsAndShowsOneMessage() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        typeWorkedExample();
        guitest::clickCable(Cable->ListBox1, 0);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        const QStringList before = resultTexts();
        // The data column names the edit by objectName, so each row reaches a different field.
        typeInto(Cable->findChild<QLineEdit*>(field), text);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        const auto boxes = takeRecordedBoxes();
        QCOMPARE(boxTexts(boxes), QStringList{message});
        QCOMPARE(boxes.first().kind, ShownBox::Kind::Message);
        // The caption checked here is the name this test binary runs under.
        QCOMPARE(boxes.first().caption, QString("gui_mainwindow_test"));
        QCOMPARE(resultTexts(), before);
    }

    void noCableChosen() {
        typeWorkedExample();
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(boxTexts(takeRecordedBoxes()), QStringList{"Choose a Cable from list"});
        // No result is written when the calculation is refused.
        QCOMPARE(Cable->current->text(), QString());
    }

    void supplyChangeRebuildsListWithoutSelection() {
        // After freshWindow the list is the start-up one, with at least four rows.
        guitest::clickCable(Cable->ListBox1, 3);
        QCOMPARE(Cable->ListBox1->itemIndex(), 3);
        guitest::clickItem(Cable->Supply, 1);
        // Changing supply rebuilds the list to two items and drops the earlier pick.
        QCOMPARE(Cable->ListBox1->items(), QStringList({"Single Core, Cu", "Single Core, Al"}));
        QCOMPARE(Cable->ListBox1->itemIndex(), -1);

        guitest::clickCable(Cable->ListBox1, 1);
        // Supply item 2 gives the same two items as item 1, yet the list is rebuilt and row 1
        // loses its selection.
        guitest::clickItem(Cable->Supply, 2);  // same items, rebuilt all the same
        QCOMPARE(Cable->ListBox1->count(), 2);
        QCOMPARE(Cable->ListBox1->itemIndex(), -1);

        guitest::clickItem(Cable->Supply, 0);
        QCOMPARE(Cable->ListBox1->count(), 6);
        // The rebuilt text has no trailing space, unlike the start-up list checked in the next
        // case.
        QCOMPARE(Cable->ListBox1->item(2)->text(), QString("Single Core, Cu, Trefoil"));

        // With the list rebuilt and nothing picked, Go asks for a cable again.
        typeWorkedExample();
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(boxTexts(takeRecordedBoxes()), QStringList{"Choose a Cable from list"});
    }

    void clickingTheSelectedSupplyKeepsListAndCable() {
        guitest::clickCable(Cable->ListBox1, 4);
        // Clicking the supply that is already chosen does not rebuild: row 4 stays picked and item
        // 2 keeps the trailing space of the start-up text.
        guitest::clickItem(Cable->Supply, 0);
        QCOMPARE(Cable->ListBox1->itemIndex(), 4);
        QCOMPARE(Cable->ListBox1->item(2)->text(), QString("Single Core, Cu, Trefoil "));
    }

    void dcSetsPowerFactorToOne() {
        typeWorkedExample();
        typeInto(Cable->pf1, "0.5");
        // With supply item 2, Go overwrites Cos(Phi) 0.5 with 1 and still calculates with no box.
        guitest::clickItem(Cable->Supply, 2);
        guitest::clickCable(Cable->ListBox1, 0);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(takeRecordedBoxes().size(), 0);
        QCOMPARE(Cable->pf1->text(), QString("1"));
        QVERIFY(!Cable->current->text().isEmpty());
    }

    // New empties every line edit in the window, the eight inputs and six results, while supply,
    // location and the picked cable stay as they were.
    void newClearsTheFourteenEditsOnly() {
        typeWorkedExample();
        guitest::clickItem(Cable->Supply, 1);
        guitest::clickCable(Cable->ListBox1, 1);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QVERIFY(!Cable->vcross1->text().isEmpty());

        Cable->New1->trigger();
        for (QLineEdit* edit : Cable->findChildren<QLineEdit*>())
            QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QCOMPARE(Cable->Supply->itemIndex(), 1);
        QCOMPARE(Cable->location->itemIndex(), 0);
        QCOMPARE(Cable->ListBox1->count(), 2);
        QCOMPARE(Cable->ListBox1->itemIndex(), 1);
    }

    // On the empty fields New leaves, Go stops at one Error box about the first conversion, with
    // no plain messages before it.
    void goAfterNewEndsInTheConversionError() {
        Cable->New1->trigger();
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        const auto boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, ShownBox::Kind::Error);
        QCOMPARE(boxes.first().text, QString("'' is not a valid floating point value."));
    }

    // A refused value shows its message, but the save window still opens.
    void saveAsWithRejectedInputStillShowsSaveWindow() {
        typeWorkedExample();
        typeInto(Cable->pf1, "2");
        guitest::clickCable(Cable->ListBox1, 0);
        Cable->SaveAs1->trigger();
        QCOMPARE(boxTexts(takeRecordedBoxes()), QStringList{"Invalid Cos(PHI)"});
        QVERIFY(save->isVisible());
    }

    // An empty distance raises an Error box, and then neither a result nor the save window
    // appears.
    void saveAsWithEmptyFieldShowsErrorAndNoSaveWindow() {
        typeWorkedExample();
        typeInto(Cable->dist1, "");
        guitest::clickCable(Cable->ListBox1, 0);
        Cable->SaveAs1->trigger();
        const auto boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, ShownBox::Kind::Error);
        QVERIFY(!save->isVisible());
        QCOMPARE(Cable->current->text(), QString());
    }

    // Save As runs the full calculation first, including the Cos(Phi) change for supply item 2,
    // before showing the save window.
    void saveAsCalculatesBeforeShowingSave() {
        typeWorkedExample();
        guitest::clickItem(Cable->Supply, 2);
        guitest::clickCable(Cable->ListBox1, 0);
        Cable->SaveAs1->trigger();
        QCOMPARE(takeRecordedBoxes().size(), 0);
        QCOMPARE(Cable->pf1->text(), QString("1"));
        QVERIFY(!Cable->current->text().isEmpty());
        QVERIFY(save->isVisible());
    }

    void printRunsTheCalculation() {
        typeWorkedExample();
        guitest::clickCable(Cable->ListBox1, 0);
        // Print calculates too, giving the same current as the Go path in
        // wholeCalculationThroughTheWidgets.
        Cable->Print1->trigger();
        QCOMPARE(Cable->current->text(), QString("180.427251732102"));
    }

    // What the program sets is kept whole; what the user types stops at the limit.
    void typedLimits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::newRow("projectname") << "projectname" << 56;
        QTest::newRow("power") << "power" << 120;
        QTest::newRow("dist1") << "dist1" << 8;
        QTest::newRow("voltage1") << "voltage1" << 5;
        QTest::newRow("DU1") << "DU1" << 5;
        QTest::newRow("pf1") << "pf1" << 4;
        QTest::newRow("gf1") << "gf1" << 4;
        QTest::newRow("tf1") << "tf1" << 4;
    }
    // Typing limit + 3 characters keeps the first limit of them: for pf1, "7777777" is cut to
    // "7777".
    void typedLimits() {
        QFETCH(QString, field);
        QFETCH(int, limit);
        auto* edit = Cable->findChild<LimitedEdit*>(field);
        QVERIFY(edit);
        typeInto(edit, QString(limit + 3, '7'));
        QCOMPARE(edit->text(), QString(limit, '7'));
    }

    void programSetsLongTextsWhole() {
        // writeBack sets the fields without the typing limit: 200 characters go into a field
        // limited to 56, and 11 into one limited to 4.
        MainFields fields = Cable->snapshot();
        fields.projectname = std::string(200, 'p');
        fields.pf1 = "0.123456789";
        Cable->writeBack(fields);
        QCOMPARE(Cable->projectname->text(), QString(200, 'p'));
        QCOMPARE(Cable->pf1->text(), QString("0.123456789"));
    }

    void settingsOfTheControls() {
        // Hints only on gf1 and tf1.
        for (QWidget* w : Cable->findChildren<QWidget*>()) {
            // Every widget in the window is checked, so a hint added to any other control fails
            // the case.
            const QString expected = w == Cable->gf1 ? "Grouping Factor" : w == Cable->tf1 ? "Thermal Factor" : "";
            QCOMPARE(w->toolTip(), expected);
        }
        // The six result edits take no typing.
        for (QLineEdit* edit : {Cable->current, Cable->DU2, Cable->tcross1, Cable->vcross1, Cable->tnum1, Cable->vnum1})
            QVERIFY(edit->isReadOnly());
        QCOMPARE(Cable->resaults->title(), QString("Resaults:"));
        QCOMPARE(Cable->go->text(), QString("Go!"));
        // Bold: labels, radio groups, the group box with its contents, Go!; regular: the rest.
        const QList<QWidget*> bold{
            Cable->Label13,         Cable->label5,   Cable->Label12, Cable->location, Cable->Supply,
            Cable->Supply->item(2), Cable->resaults, Cable->Label7,  Cable->tcross1,  Cable->go};
        const QList<QWidget*> regular{Cable->projectname, Cable->pf1, Cable->ListBox1, Cable->tnum1, Cable->vnum1};
        // The object name in a failure message says which control has the wrong weight.
        for (QWidget* w : bold) QVERIFY2(w->font().bold(), qPrintable(w->objectName()));
        for (QWidget* w : regular) QVERIFY2(!w->font().bold(), qPrintable(w->objectName()));
    }

    void labelsAreBuddiesOfTheirEdits() {
        const QList<QPair<QLabel*, QWidget*>> pairs{
            {Cable->Label13, Cable->projectname}, {Cable->Label1, Cable->power}, {Cable->Label6, Cable->dist1},
            {Cable->Label9, Cable->voltage1},     {Cable->Label10, Cable->DU1},  {Cable->Label3, Cable->pf1},
            {Cable->Label4, Cable->gf1},          {Cable->label5, Cable->tf1},   {Cable->Label12, Cable->ListBox1},
            {Cable->Label2, Cable->current},      {Cable->Label11, Cable->DU2},  {Cable->Label7, Cable->tcross1},
            {Cable->Label8, Cable->vcross1}};
        // Each label's buddy receives focus when the label's underlined letter is pressed.
        for (const auto& [label, edit] : pairs) QCOMPARE(label->buddy(), edit);
        QCOMPARE(Cable->Label1->text(), QString("Power(Kw):"));
    }

    void tabOrder() {
        // Eighteen stops; each radio group is a single stop at the item named here.
        const QList<QWidget*> expected{
            Cable->projectname, Cable->power, Cable->dist1,   Cable->voltage1,          Cable->DU1,
            Cable->pf1,         Cable->gf1,   Cable->tf1,     Cable->location->item(1), Cable->Supply->item(0),
            Cable->ListBox1,    Cable->go,    Cable->tcross1, Cable->vcross1,           Cable->current,
            Cable->DU2,         Cable->vnum1, Cable->tnum1};
        Cable->projectname->setFocus();
        QCOMPARE(QApplication::focusWidget(), expected.first());
        for (qsizetype i = 1; i < expected.size(); ++i) {
            // Tab goes to whatever control holds focus, so each step starts where the last one
            // ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == expected[i], qPrintable(QString("step %1").arg(i)));
        }
    }

    // The design's menus and words; the underlined letters differ within the menu bar and
    // within each menu.
    void menu() {
        // Any separator turns the result into "separator in <menu>", so the exact compare below
        // fails on it.
        const auto shown = [](QMenu* menu) {
            QStringList items;
            for (QAction* item : menu->actions()) {
                if (item->isSeparator()) return QString("separator in ") + menu->title();
                items << QString(item->text()).remove('&');
            }
            return QString(menu->title()).remove('&') + ": " + items.join(", ");
        };
        QCOMPARE(shown(Cable->File1), QString("File: New, Open, Save As, Print, Print to File, Exit"));
        QCOMPARE(shown(Cable->Help1), QString("Help: About, How it works, User Guide"));
        const QList<QAction*> titles = Cable->MainMenu1->actions();
        // File must be first on the bar and Help last.
        QCOMPARE(titles.first()->menu(), Cable->File1);
        QCOMPARE(titles.last()->menu(), Cable->Help1);

        const auto distinctMnemonics = [](const QList<QAction*>& actions) {
            QStringList keys;
            for (QAction* a : actions) keys << mnemonicOf(a->text());
            // removeDuplicates returns the count it removed: "&File" and "&Help" give F and H,
            // nothing removed, so true; a missing "&" gives "" and fails.
            return !keys.contains("") && keys.removeDuplicates() == 0;
        };
        QVERIFY(distinctMnemonics(titles));
        for (QAction* title : titles) QVERIFY2(distinctMnemonics(title->menu()->actions()), qPrintable(title->text()));
    }

    void altAndTheUnderlinedLetterOpenAMenu() {
        activateMainWindow();
        for (QMenu* menu : {Cable->File1, Cable->Help1}) {
            // Alt plus the menu's letter must open that very menu as the active popup.
            QTest::keyClick(Cable, mnemonicOf(menu->title()).at(0).toLatin1(), Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), menu);
            QTest::keyClick(menu, Qt::Key_Escape);
            // The first Escape closes the popup and the second leaves the menu bar, so the next
            // Alt press starts from the window.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // and out of the menu bar
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        // Letter by letter, as a keyboard user goes: Alt+H, then H for How it works.
        QTest::keyClick(Cable, Qt::Key_H, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), Cable->Help1);
        // H then picks How it works inside Help, and its window must appear.
        QTest::keyClick(Cable->Help1, Qt::Key_H);
        QTRY_VERIFY(work->isVisible());
        work->hide();
    }

    // Exit's Ctrl+Q is pressed by the last case, which lets it end the program.
    void standardShortcuts_data() {
        QTest::addColumn<QAction*>("action");
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("New") << Cable->New1 << QKeySequence("Ctrl+N");
        QTest::newRow("Open") << Cable->Open1 << QKeySequence("Ctrl+O");
        QTest::newRow("Save As") << Cable->SaveAs1 << QKeySequence("Ctrl+S");
        QTest::newRow("Print") << Cable->Print1 << QKeySequence("Ctrl+P");
        QTest::newRow("How it works") << Cable->Howitworks1 << QKeySequence("F1");
    }
    void standardShortcuts() {
        QFETCH(QAction*, action);
        QFETCH(QKeySequence, keys);
        activateMainWindow();
        // Focus sits in an edit, so each shortcut must work while typing is possible.
        Cable->power->setFocus();
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(Cable, keys);
        QCOMPARE(triggered.count(), 1);
        // The shortcut set on the action is the one the menu shows beside its text.
        QCOMPARE(action->shortcut(), keys);  // and the menu shows it
        // Windows that Open, Save As and How it works may have shown are hidden again before the
        // next row.
        for (QWidget* w : {static_cast<QWidget*>(Open), static_cast<QWidget*>(save), static_cast<QWidget*>(work)})
            w->hide();
    }

    void enterAndEscapePressNothing() {
        typeWorkedExample();
        guitest::clickCable(Cable->ListBox1, 0);
        for (QWidget* focus : {static_cast<QWidget*>(Cable->go), static_cast<QWidget*>(Cable->power)}) {
            focus->setFocus();
            // Return, Enter and Escape are pressed first on Go and then on the power edit; no
            // result, box or closing may follow.
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(focus, key);
        }
        QCOMPARE(Cable->current->text(), QString());
        QCOMPARE(takeRecordedBoxes().size(), 0);
        QVERIFY(Cable->isVisible());
    }

    // Last: it ends the event loop, with a dialog open, by Exit's shortcut.
    void exitEndsTheProgramWithStatusZero() {
        // About is opened first so that Exit must end the program with a dialog still open.
        Cable->About1->trigger();
        activateMainWindow();
        QSignalSpy exited(Cable->Exit1, &QAction::triggered);
        // The key is sent from the event loop that exec starts on the next line, and exec must
        // then return 0.
        QTimer::singleShot(0, Cable, [] { QTest::keySequence(Cable, QKeySequence("Ctrl+Q")); });
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(exited.count(), 1);
    }
};

QTEST_MAIN(MainFormTest)
#include "mainwindow_test.moc"
