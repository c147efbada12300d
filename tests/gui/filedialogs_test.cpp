// The Save and Open dialogs driven through their widgets, with the main window and
// real project files in a scratch folder.

#include "guitest.h"

#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"
#include "gui/toolkit/limitededit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace cablecalc;
using guitest::boxTexts;
using guitest::clickRow;
using guitest::crlf;
using guitest::doubleClickRow;
using guitest::inputTexts;
using guitest::rowOfText;
using guitest::typeInto;

namespace {

// Drives the Save and Open dialogs through their real widgets, together with the main window
// Cable, against project files in a temporary folder that has projects and shared subfolders. The
// confirm-by-list case also covers the print-to-file dialog prntff. The program starts with that
// folder as its working directory. Before each case, init resets the main window, hides both
// dialogs and returns to that folder, because opening a folder in any dialog moves the process
// working directory. Boxes are read through boxTexts, and questions are answered through
// setRecordedAnswer. Later cases use files written by earlier ones, such as shared/typed.CBL, so
// they depend on the declared order.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Returns <missing> when the file cannot be opened, so a file that was never written differs from
// any expected content, including an empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Waits until the dialog is exposed, so the focus changes and key clicks that follow reach a
// mapped window.
void showDialog(FileDialogForm* dialog) {
    dialog->showForm();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
}

// The eleven-line CRLF project, used both as a file to open and as the content a declined replace
// must leave untouched.
const QByteArray PumpFile = crlf({"Pump house", "75", "120", "400", "3", "0.85", "0.8", "1", "1", "0", "1"});

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        startDir_ = QDir::currentPath();
        QVERIFY(QDir(scratch_.path()).mkpath("projects"));
        QVERIFY(QDir(scratch_.path()).mkpath("shared"));
        writeFile(path("projects/pump.CBL"), PumpFile);
        writeFile(path("projects/other.CBL"), crlf({"Other"}));
        // The windows are made in the scratch folder, so their lists start there.
        QVERIFY(QDir::setCurrent(scratch_.path()));
        guitest::startProgram();
    }
    void cleanupTestCase() {
        guitest::endProgram();
        QDir::setCurrent(startDir_);
    }

    void init() {
        guitest::freshWindow();
        save->hide();
        Open->hide();
        // Earlier cases open other folders, which moves the working directory, so every case
        // starts back in the scratch folder.
        QVERIFY(QDir::setCurrent(scratch_.path()));
    }

    // Each row carries a dialog, its title, its confirm text, its filter box and its expected Tab
    // order. The two dialogs name their filter boxes differently, and Save's order starts at the
    // file list while Open's starts at the directory list.
    void dialogsHaveTheirControlsTextsAndTabOrder_data() {
        QTest::addColumn<FileDialogForm*>("dialog");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QComboBox*>("filter");
        QTest::addColumn<QList<QWidget*>>("tabs");
        QTest::newRow("save") << static_cast<FileDialogForm*>(save) << "Save Data As:"
                              << "OK" << static_cast<QComboBox*>(save->FilterComboBox2)
                              << QList<QWidget*>{save->FileListBox1,    save->DirectoryListBox1, save->filename,
                                                 save->FilterComboBox2, save->DriveComboBox1,    save->Button1,
                                                 save->Button2};
        QTest::newRow("open") << static_cast<FileDialogForm*>(Open) << "Open Data:"
                              << "Open" << static_cast<QComboBox*>(Open->FilterComboBox1)
                              << QList<QWidget*>{
                                     Open->DirectoryListBox1, Open->FileListBox1, Open->FilterComboBox1, Open->filename,
                                     Open->DriveComboBox1,    Open->Button1,      Open->Button2};
    }
    void dialogsHaveTheirControlsTextsAndTabOrder() {
        QFETCH(FileDialogForm*, dialog);
        QFETCH(QString, caption);
        QFETCH(QString, confirm);
        QFETCH(QComboBox*, filter);
        QFETCH(QList<QWidget*>, tabs);
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->Label1->text(), QString("File Name:"));
        QCOMPARE(dialog->Button1->text(), confirm);
        QCOMPARE(dialog->Button2->text(), QString("Cancel"));
        QVERIFY(dialog->Button1->font().bold() && dialog->Label1->font().bold());
        // The confirm button is neither default nor auto-default, so Qt does not make it the
        // button that Enter presses.
        QVERIFY(!dialog->Button1->isDefault() && !dialog->Button1->autoDefault());
        QCOMPARE(filter->count(), 1);
        QCOMPARE(filter->itemText(0), QString("*.CBL"));
        QCOMPARE(dialog->FileListBox1->mask(), QString("*.CBL"));
        QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        // Tab walks the controls in order and comes round again.
        showDialog(dialog);
        tabs.first()->setFocus();
        QWidget* at = tabs.first();
        // The loop takes tabs.size() steps and skips widgets without Tab focus. The last step
        // compares against tabs[0] through i % size, so the focus chain must also close back to
        // the first control.
        for (int i = 1; i <= tabs.size(); ++i) {
            at = at->nextInFocusChain();
            while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
            QCOMPARE(at, tabs[i % tabs.size()]);
        }
    }

    void pickAFileThenOpenFillsTheWindow() {
        // current is set to 42 beforehand and must still read 42 after Open, showing that loading
        // a file fills the inputs without calculating.
        Cable->current->setText("42");
        showDialog(Open);
        QCOMPARE(Open->filename->text(), QString("*.CBL"));
        doubleClickRow(Open->DirectoryListBox1, Open->DirectoryListBox1->rowOf(path("projects")));
        QCOMPARE(QDir::currentPath(), path("projects"));
        clickRow(Open->FileListBox1, rowOfText(Open->FileListBox1, "pump.CBL"));
        QCOMPARE(Open->filename->text(), QString("pump.CBL"));
        QTest::mouseClick(Open->Button1, Qt::LeftButton);

        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(!Open->isVisible());
        // The file's last three lines, 1, 0 and 1, match the Supply, location and cable-list
        // indices read back. Row 1 is the second of the two single-core types.
        QCOMPARE(inputTexts(), QStringList({"Pump house", "75", "120", "400", "3", "0.85", "0.8", "1"}));
        QCOMPARE(Cable->Supply->itemIndex(), 1);
        QCOMPARE(Cable->location->itemIndex(), 0);
        QCOMPARE(Cable->ListBox1->items(), QStringList({"Single Core, Cu", "Single Core, Al"}));
        QCOMPARE(Cable->ListBox1->itemIndex(), 1);
        QCOMPARE(Cable->current->text(), QString("42"));  // no calculation

        // Back in the start folder, the next showing still shows the folder it was left in.
        QVERIFY(QDir::setCurrent(scratch_.path()));
        showDialog(Open);
        // Although the working directory was moved back, the directory list still shows projects
        // and the edit keeps pump.CBL between showings.
        QCOMPARE(Open->DirectoryListBox1->directory(), path("projects"));
        QCOMPARE(Open->filename->text(), QString("pump.CBL"));
        QTest::mouseClick(Open->Button2, Qt::LeftButton);
    }

    void aTypedFullPathIsUsedAsTyped() {
        showDialog(save);
        typeInto(Cable->power, "55");
        // power is typed while Save is open, and the full path is used as typed. The file has 55
        // on its second line, empty lines for every untouched input, and ends in 0, 1 and -1.
        const QString target = path("shared/typed.CBL");
        typeInto(save->filename, target);
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(!save->isVisible());
        QCOMPARE(readFile(target), crlf({"", "55", "", "", "", "", "", "", "0", "1", "-1"}));

        showDialog(Open);
        typeInto(Open->filename, path("projects/pump.CBL"));
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(Cable->projectname->text(), QString("Pump house"));
    }

    // power is 10 when Save opens and 20 when OK is pressed. The file holds 20, and location 0
    // changes its tenth line to 0, so the window is read when OK is pressed.
    void saveTakesTheWindowAsItIsWhenOkIsPressed() {
        typeInto(Cable->power, "10");
        showDialog(save);
        typeInto(save->filename, "live.CBL");
        typeInto(Cable->power, "20");  // the main window stays usable meanwhile
        guitest::clickItem(Cable->location, 0);
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(readFile(path("live.CBL")), crlf({"", "20", "", "", "", "", "", "", "0", "0", "-1"}));
    }

    // Over an existing file Save asks first, naming the file as typed; No changes nothing.
    void savingOverAFileAsksFirst_data() {
        // The rows decline with a bare name, decline with a full path, and accept. In each row the
        // question must quote the name exactly as typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("yes");
        QTest::newRow("No, bare name") << "kept.CBL" << false;
        QTest::newRow("No, full path") << path("kept.CBL") << false;
        QTest::newRow("Yes") << "kept.CBL" << true;
    }
    void savingOverAFileAsksFirst() {
        QFETCH(QString, typed);
        QFETCH(bool, yes);
        writeFile(path("kept.CBL"), PumpFile);
        typeInto(Cable->power, "30");
        showDialog(save);
        typeInto(save->filename, typed);
        // The recorded answer is set only around the click and reset to No straight after, so no
        // later question is answered Yes.
        setRecordedAnswer(yes);
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        setRecordedAnswer(false);
        QCOMPARE(boxTexts(), QStringList{"question: " + typed + " already exists. Replace it?"});
        // On Yes the file is replaced and the dialog closes. On No the file keeps PumpFile's bytes
        // and the dialog stays open. In both cases the edit keeps what was typed.
        QCOMPARE(readFile(path("kept.CBL")), yes ? crlf({"", "30", "", "", "", "", "", "", "0", "1", "-1"}) : PumpFile);
        QCOMPARE(save->isVisible(), !yes);
        QCOMPARE(save->filename->text(), typed);
    }

    // A new name, and a folder of that name, go straight to the writing.
    void noQuestionWhereNoFileIsReplaced() {
        QVERIFY(QDir(scratch_.path()).mkpath("folder.CBL"));
        showDialog(save);
        typeInto(save->filename, "new.CBL");
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(QFile::exists(path("new.CBL")));

        // folder.CBL exists as a folder. No replace question is asked; the write fails with a
        // single error box, and the dialog stays open.
        showDialog(save);
        typeInto(save->filename, "folder.CBL");
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        const QStringList boxes = boxTexts();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("error: "), qPrintable(boxes.first()));
        QVERIFY(save->isVisible());
    }

    void cancelAndTheCloseBoxTouchNothing() {
        typeInto(Cable->projectname, "Unsaved");
        // The snapshot and the folder listing are taken first, so the case can show that Cancel on
        // Open and the close box on Save change neither the window nor the folder.
        const MainFields before = Cable->snapshot();
        const QStringList filesBefore = QDir(scratch_.path()).entryList(QDir::Files);

        showDialog(Open);
        typeInto(Open->filename, path("projects/pump.CBL"));
        QTest::mouseClick(Open->Button2, Qt::LeftButton);
        QVERIFY(!Open->isVisible());

        showDialog(save);
        typeInto(save->filename, "cancelled.CBL");
        // QWidget::close returns true once the window has accepted the close.
        QVERIFY(save->close());  // the close box
        QVERIFY(!save->isVisible());

        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(inputTexts(), QStringList({"Unsaved", "", "", "", "", "", "", ""}));
        QCOMPARE(Cable->snapshot().cables, before.cables);
        QCOMPARE(QDir(scratch_.path()).entryList(QDir::Files), filesBefore);
        QCOMPARE(save->filename->text(), QString("cancelled.CBL"));  // kept for the next showing
    }

    void aFailureShowsTheErrorBoxAndTheDialogStaysOpen() {
        // The initial mask is no file name.
        showDialog(save);
        // setMask refills the list, which puts the mask back into the edit. Save rejects *.CBL as
        // a filename and creates no file of that name.
        save->FileListBox1->setMask("*.CBL");
        QCOMPARE(save->filename->text(), QString("*.CBL"));
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList{"error: Invalid filename."});
        QVERIFY(save->isVisible());
        QCOMPARE(save->filename->text(), QString("*.CBL"));
        QVERIFY(!QFile::exists(path("*.CBL")));

        // A bad number: what was read before it shows in the window.
        writeFile(path("bad.CBL"), crlf({"Half", "12", "12,5", "400"}));
        typeInto(Cable->dist1, "7");
        typeInto(Cable->voltage1, "230");
        showDialog(Open);
        typeInto(Open->filename, "bad.CBL");
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList{"error: Invalid numeric input."});
        QVERIFY(Open->isVisible());
        QCOMPARE(Open->filename->text(), QString("bad.CBL"));
        // bad.CBL fails at 12,5 on its third line. The name and 12 are already in the window,
        // while the fields that were to take the third and fourth lines keep the 7 and 230 typed
        // before.
        QCOMPARE(inputTexts(), QStringList({"Half", "12", "7", "230", "", "", "", ""}));

        typeInto(Open->filename, "missing.CBL");
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList{"error: File not found."});
        QVERIFY(Open->isVisible());
    }

    void aFolderOpenedInOneDialogIsTheWorkingDirectoryOfTheOthers() {
        writeFile(path("shared/common.CBL"), crlf({"Common", "5"}));
        showDialog(save);
        save->DirectoryListBox1->setDirectory(scratch_.path());
        save->DirectoryListBox1->setFocus();
        save->DirectoryListBox1->setCurrentRow(save->DirectoryListBox1->rowOf(path("shared")));
        // Enter on the highlighted shared row opens it and makes it the working directory. Cancel
        // then closes Save without undoing that.
        QTest::keyClick(save->DirectoryListBox1, Qt::Key_Return);
        QCOMPARE(QDir::currentPath(), path("shared"));
        QTest::mouseClick(save->Button2, Qt::LeftButton);

        // The Open dialog's list shows another folder; a bare name still means the shared one.
        showDialog(Open);
        QVERIFY(Open->DirectoryListBox1->directory() != path("shared"));
        typeInto(Open->filename, "common.CBL");
        QTest::mouseClick(Open->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(Cable->projectname->text(), QString("Common"));

        // And the other way round: a folder opened in the Open dialog is where Save writes.
        showDialog(Open);
        // Opening projects in Open and then cancelling still leaves projects as the working
        // directory, so the bare name here.CBL is saved there.
        Open->DirectoryListBox1->setDirectory(scratch_.path());
        doubleClickRow(Open->DirectoryListBox1, Open->DirectoryListBox1->rowOf(path("projects")));
        QTest::mouseClick(Open->Button2, Qt::LeftButton);
        showDialog(save);
        typeInto(save->filename, "here.CBL");
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(QFile::exists(path("projects/here.CBL")));
    }

    // A double-click on a file both picks and confirms it: Open closes without a box, and the
    // window shows pump.CBL's inputs.
    void aDoubleClickedFileOpensAtOnce() {
        showDialog(Open);
        Open->DirectoryListBox1->setDirectory(scratch_.path());
        doubleClickRow(Open->DirectoryListBox1, Open->DirectoryListBox1->rowOf(path("projects")));
        doubleClickRow(Open->FileListBox1, rowOfText(Open->FileListBox1, "pump.CBL"));
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(!Open->isVisible());
        QCOMPARE(inputTexts(), QStringList({"Pump house", "75", "120", "400", "3", "0.85", "0.8", "1"}));
    }

    // Each dialog confirms a file chosen in its list exactly as its button does.
    void choosingAFileInTheListPressesTheConfirmButton_data() {
        QTest::addColumn<FileDialogForm*>("dialog");
        QTest::addColumn<bool>("byEnter");
        // Rows are generated for save, Open and prntff, named from their window titles, once for a
        // double-click and once for Enter.
        for (FileDialogForm* d : std::initializer_list<FileDialogForm*>{save, Open, prntff}) {
            QTest::addRow("%s, double-click", qPrintable(d->windowTitle())) << d << false;
            QTest::addRow("%s, Enter", qPrintable(d->windowTitle())) << d << true;
        }
    }
    void choosingAFileInTheListPressesTheConfirmButton() {
        QFETCH(FileDialogForm*, dialog);
        QFETCH(bool, byEnter);
        writeFile(path("projects/chosen.prn"), "");
        showDialog(dialog);
        dialog->DirectoryListBox1->setDirectory(path("projects"));
        // The mask *.* lets chosen.prn appear in each dialog's list, whatever that dialog's own
        // filter is.
        dialog->FileListBox1->setMask("*.*");
        const int row = rowOfText(dialog->FileListBox1, "chosen.prn");
        // The spy counts clicks on Button1, so a choice made in the list must go through the
        // confirm button itself.
        QSignalSpy confirmed(dialog->Button1, &QPushButton::clicked);
        // Enter with no file selected presses nothing.
        dialog->FileListBox1->setFocus();
        QTest::keyClick(dialog->FileListBox1, Qt::Key_Return);
        QCOMPARE(confirmed.count(), 0);
        if (byEnter) {
            clickRow(dialog->FileListBox1, row);
            QTest::keyClick(dialog->FileListBox1, Qt::Key_Return);
        } else {
            doubleClickRow(dialog->FileListBox1, row);
        }
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(dialog->filename->text(), QString("chosen.prn"));
        // Whatever the confirm did, the dialog is hidden and its boxes discarded, so this row
        // leaves nothing behind for the next.
        dialog->hide();
        takeRecordedBoxes();
    }

    // Each showing lists the folder afresh: a file saved in one dialog is in the other's list.
    void aFileSavedInOneDialogIsListedInTheOthers() {
        showDialog(Open);
        Open->DirectoryListBox1->setDirectory(path("shared"));
        // typed.CBL was saved into shared by an earlier case. Selecting it gives a choice that
        // must survive the next showing, and fresh.CBL does not exist yet.
        clickRow(Open->FileListBox1, rowOfText(Open->FileListBox1, "typed.CBL"));
        QTest::mouseClick(Open->Button2, Qt::LeftButton);
        QCOMPARE(rowOfText(Open->FileListBox1, "fresh.CBL"), -1);

        showDialog(save);
        typeInto(save->filename, path("shared/fresh.CBL"));
        QTest::mouseClick(save->Button1, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());

        showDialog(Open);
        // Showing Open again reads shared afresh, so fresh.CBL, saved meanwhile through Save, is
        // listed, and typed.CBL is still chosen by name.
        QVERIFY(rowOfText(Open->FileListBox1, "fresh.CBL") >= 0);
        QCOMPARE(Open->FileListBox1->fileName(), QString("typed.CBL"));  // the choice is kept
        QCOMPARE(Open->filename->text(), QString("typed.CBL"));
        QTest::mouseClick(Open->Button2, Qt::LeftButton);
    }

private:
    // Resolves a name inside the scratch folder.
    QString path(const QString& name) const { return scratch_.filePath(name); }

    QTemporaryDir scratch_;
    QString startDir_;
};

QTEST_MAIN(FileDialogsTest)
#include "filedialogs_test.moc"
