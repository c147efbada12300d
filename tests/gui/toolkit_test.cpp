// The toolkit layer: radio group, typed limit, list box, the box service, the general
// error handling and the forms' show and hide behaviour.

#include "core/error.h"
#include "gui/toolkit/application.h"
#include "gui/toolkit/apptitle.h"
#include "gui/toolkit/button.h"
#include "gui/toolkit/fonts.h"
#include "gui/toolkit/form.h"
#include "gui/toolkit/guarded.h"
#include "gui/toolkit/limitededit.h"
#include "gui/toolkit/listbox.h"
#include "gui/toolkit/messages.h"
#include "gui/toolkit/radiogroup.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace cablecalc;

class ToolkitTest : public QObject {
    Q_OBJECT
private slots:
    // Recording is switched on once for the whole run and init drains the record before each test,
    // so every takeRecordedBoxes call inside a test returns only the boxes that test itself
    // caused.
    void initTestCase() { setRecordBoxes(true); }
    void init() { takeRecordedBoxes(); }

    // The title is the last path component cut at its first full stop, with every letter after the
    // first lowered and the first kept as it is: "/opt/x/CABLE.CALC.EXE" gives "CABLE", then
    // "Cable". A dot in a directory name plays no part, and a name starting with a dot leaves
    // nothing.
    void applicationTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/bin/cablecalc"
                               << "cablecalc";
        QTest::newRow("cut at the first full stop") << "/opt/x/CABLE.CALC.EXE"
                                                    << "Cable";
        QTest::newRow("first letter kept as it is") << "cAbLeCaLc"
                                                    << "cablecalc";
        QTest::newRow("upper-case first letter") << "Cablecalc.sh"
                                                 << "Cablecalc";
        QTest::newRow("dot in a directory") << "/home/a.b/cablecalc"
                                            << "cablecalc";
        QTest::newRow("name starting with a dot") << "/tmp/.hidden"
                                                  << "";
    }
    void applicationTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(applicationTitleFor(path), title);
    }

    // showError adds a full stop when the text lacks one ("File not found" becomes "File not
    // found.") but never doubles one already there ("Disk full."). Every box carries the same
    // caption, here "gui_toolkit_test".
    void boxesAreRecordedWithTitleAndFullStop() {
        showMessage("Invalid G.F.");
        showError("File not found");
        showError("Disk full.");
        const auto boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0].kind, ShownBox::Kind::Message);
        QCOMPARE(boxes[0].text, QString("Invalid G.F."));
        QCOMPARE(boxes[1].kind, ShownBox::Kind::Error);
        QCOMPARE(boxes[1].text, QString("File not found."));
        QCOMPARE(boxes[2].text, QString("Disk full."));
        for (const auto& b : boxes) QCOMPARE(b.caption, QString("gui_toolkit_test"));
        // Taking the boxes also empties the record, so a second take in the same test starts from
        // nothing.
        QVERIFY(recordedBoxes().isEmpty());
    }

    // guarded returns true when the callable runs to its end and false when anything is thrown: an
    // Error, a std::exception or a value of any other type. Each throw shows exactly one error
    // box, so three failures give three boxes.
    void guardedShowsTheErrorAndEndsTheCommand() {
        int stepsDone = 0;
        QVERIFY(guarded([&] { ++stepsDone; }));
        QVERIFY(!guarded([&] {
            throw Error("Invalid numeric input");
            // This increment is never reached; stepsDone stays at 1 from the first call, which
            // shows the rest of a throwing command is skipped.
            ++stepsDone;
        }));
        QVERIFY(!guarded([] { throw std::runtime_error("I/O error 5"); }));
        QVERIFY(!guarded([] { throw 42; }));
        QCOMPARE(stepsDone, 1);
        const auto boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0].text, QString("Invalid numeric input."));
        QCOMPARE(boxes[1].text, QString("I/O error 5."));
        // For a thrown int only the kind of box is checked, not its text.
        QCOMPARE(boxes[2].kind, ShownBox::Kind::Error);
    }

    // A throwing handler behind a real click: the error box, and the event loop lives on.
    void boundHandlerNeverLetsAnErrorOut() {
        // Button1Click throws whenever it is given a sender. The test expects two boxes, so
        // bindHandler must pass the button on both clicks.
        struct Window : QWidget {
            int clicks = 0;
            void Button1Click(QObject* sender) {
                ++clicks;
                if (sender) throw Error("File access denied");
            }
        } window;
        QPushButton* button = makeButton("OK", &window);
        // The binding has to catch the handler's Error itself. The second click still reaching the
        // handler, and two boxes in all, show the first throw neither escaped nor broke the
        // connection.
        bindHandler(button, &QPushButton::clicked, &window, &Window::Button1Click);
        window.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(window.clicks, 2);
        QCOMPARE(takeRecordedBoxes().size(), 2);
    }

    // The last net at the edge of the event loop, for whatever a handler let escape.
    void applicationCatchesWhatAnEventLetsOut() {
        // Nothing here catches the throw from event(). The test relies on the Application made in
        // main to turn it into one box, with a false result from sendEvent.
        struct Throwing : QObject {
            bool event(QEvent* e) override {
                if (e->type() == QEvent::User) throw Error("Invalid filename");
                return QObject::event(e);
            }
        } receiver;
        QEvent event(QEvent::User);
        QCOMPARE(QCoreApplication::sendEvent(&receiver, &event), false);
        const auto boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QString("Invalid filename."));
    }

    // setItemIndex clamps out-of-range values. Any value below -1 means none (-1), and anything
    // past the end selects the last of the three items (index 2).
    void radioGroupItemIndex_data() {
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("last") << 2 << 2;
        QTest::newRow("none") << -1 << -1;
        QTest::newRow("below -1 is none") << -3 << -1;
        QTest::newRow("beyond the last is the last") << 7 << 2;
    }
    void radioGroupItemIndex() {
        QFETCH(int, set);
        QFETCH(int, index);
        RadioGroup group("Supply:", {"AC 3 Phase", "AC Single Phase", "DC"});
        // Index 1 is checked first so that each row must move the check away from a checked item;
        // for example, -1 must then clear item 1.
        group.setItemIndex(1);
        group.setItemIndex(set);
        QCOMPARE(group.itemIndex(), index);
        // Exactly the item at the expected index is checked, or none at all for -1.
        for (int i = 0; i < group.count(); ++i) QCOMPARE(group.item(i)->isChecked(), i == index);
    }

    // changed is emitted only when the index really moves. Setting 1 twice emits once, and
    // clicking the item already checked emits nothing. A click on item 0 emits a second time, the
    // Down key from item 0 to item 1 a third, and clearing to -1 a fourth.
    void radioGroupChangeFiresOnlyOnRealChange() {
        RadioGroup group("Located:", {"In Ground", "In Air"});
        group.resize(113, 49);
        group.show();
        group.activateWindow();
        // The window must be shown and active before the mouse and key events below can reach the
        // radio buttons.
        QVERIFY(QTest::qWaitForWindowActive(&group));
        QCOMPARE(group.itemIndex(), -1);
        QSignalSpy changed(&group, &RadioGroup::changed);
        group.setItemIndex(1);
        group.setItemIndex(1);
        QCOMPARE(changed.count(), 1);
        // The click lands 6 pixels from the left edge, on the button's indicator, rather than at
        // its centre.
        QTest::mouseClick(group.item(1), Qt::LeftButton, {}, QPoint(6, group.item(1)->height() / 2));
        QCOMPARE(changed.count(), 1);
        QTest::mouseClick(group.item(0), Qt::LeftButton, {}, QPoint(6, group.item(0)->height() / 2));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(group.itemIndex(), 0);
        group.item(0)->setFocus();
        QTest::keyClick(group.item(0), Qt::Key_Down);
        QCOMPARE(group.itemIndex(), 1);
        QCOMPARE(changed.count(), 3);
        group.setItemIndex(-1);
        QCOMPARE(changed.count(), 4);
        QVERIFY(!group.item(1)->isChecked());
    }

    // With a limit of 5, only typing and pasting are cut, and only by the room that is left. "0.8"
    // with the cursor after the "0" has 2 free places, so "9999" puts in "99" and keeps the tail:
    // "099.8". Pasting "abcdef" after "12" fits 3 characters, giving "12abc". Pasting over a full
    // selection first frees its 5 places, giving "abcde".
    void typedLimitCutsOnlyWhatTheUserAdds() {
        LimitedEdit edit;
        edit.setTypedLimit(5);
        edit.show();
        QTest::keyClicks(&edit, "1234567");
        QCOMPARE(edit.text(), QString("12345"));

        edit.setText("0.8");  // typing in the middle keeps the tail
        edit.setCursorPosition(1);
        QTest::keyClicks(&edit, "9999");
        QCOMPARE(edit.text(), QString("099.8"));

        QApplication::clipboard()->setText("abcdef");
        edit.setText("12");
        edit.setCursorPosition(2);
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), QString("12abc"));

        edit.selectAll();  // replacing a selection frees its room
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), QString("abcde"));
    }

    // setText is not cut even past the limit (11 characters against 4). While over the limit a
    // typed key adds nothing, but Backspace still removes a character. end(false) moves the cursor
    // to the end without selecting.
    void typedLimitKeepsWhatTheProgramSets() {
        LimitedEdit edit;
        edit.setTypedLimit(4);
        edit.show();
        edit.setText("0.123456789");
        QCOMPARE(edit.text(), QString("0.123456789"));
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_5);
        QCOMPARE(edit.text(), QString("0.123456789"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QString("0.12345678"));
    }

    // Unlike the radio group, an out-of-range index (5 of 2 items) clears the selection to -1
    // instead of clamping. setItems replaces the items and clears any selection, even a valid one
    // such as 0.
    void listBoxIndex() {
        ListBox list;
        list.setItems({"Single Core, Cu", "Single Core, Al"});
        QCOMPARE(list.itemIndex(), -1);
        list.setItemIndex(1);
        QCOMPARE(list.itemIndex(), 1);
        list.setItemIndex(5);
        QCOMPARE(list.itemIndex(), -1);
        list.setItemIndex(0);
        list.setItems({"a", "b", "c"});
        QCOMPARE(list.itemIndex(), -1);
        QCOMPARE(list.items(), QStringList({"a", "b", "c"}));
    }

    // showForm on a form already shown opens no second top-level window. Its buttons are neither
    // default nor auto-default, so Return and Enter click nothing and Escape leaves the form open.
    // close() hides the form, and showForm shows it again.
    void formShowsOnceHidesOnCloseAndIgnoresEnterAndEscape() {
        Form form("Dialog", QPoint(10, 10), QSize(200, 100));
        QPushButton* ok = form.place(makeButton("OK", form.client()), 10, 10, 75, 25);
        form.fitToTexts();
        QSignalSpy clicked(ok, &QPushButton::clicked);
        const int windowsBefore = int(QApplication::topLevelWidgets().size());
        form.showForm();
        form.showForm();
        QVERIFY(form.isVisible());
        QCOMPARE(int(QApplication::topLevelWidgets().size()), windowsBefore);
        QVERIFY(!ok->autoDefault() && !ok->isDefault());
        ok->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(ok, key);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(form.isVisible());
        QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        form.showForm();
        QVERIFY(form.isVisible());
    }

    void missingFontFallsBackToSansAtSizeAndWeight() {
        // The fallback case only means something when this family is really not installed, so that
        // is checked first.
        QVERIFY(!QFontDatabase::hasFamily("Stylus BT"));
        const QFont font = formFont("Stylus BT", 14, FontStyle::Bold);
        // A missing family resolves to the system's general font while keeping the asked point
        // size (14) and bold or italic style. An installed family is kept by name.
        QCOMPARE(QFontInfo(font).family(), QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
        QCOMPARE(font.pointSize(), 14);
        QVERIFY(font.bold());
        QVERIFY(formFont("Stylus BT", 10, FontStyle::Italic).italic());
        const QString installed = QFontDatabase::families().first();
        QCOMPARE(formFont(installed, 8).family(), installed);
    }
};

int main(int argc, char** argv) {
    // An Application is made rather than a plain QApplication, so the catching at the edge of the
    // event loop tested above is in force for every test.
    Application app(argc, argv);
    ToolkitTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "toolkit_test.moc"
