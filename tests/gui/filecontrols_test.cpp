// The bound file selection controls on a folder of their own: what the lists show,
// what selecting and opening do, and the shared working directory.

#include "guitest.h"

#include "gui/toolkit/filecontrols.h"
#include "gui/toolkit/messages.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <memory>

using namespace cablecalc;
using guitest::clickRow;
using guitest::doubleClickRow;

namespace {

// Exercises the bound file-selection widgets in one window against a fixed temporary folder.
// Controls links them as a dialog does: the filter sets the file list's mask, the directory list
// drives the file list, the drive box drives the directory list, and the file list writes into a
// line edit. The cases check what each list shows and how it sorts, what selecting and opening do,
// and that the disk is read only when the window is shown. Opening a directory also changes the
// process working directory, so init returns to the temporary folder before every case.
void touch(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Collects the item texts in list order, so each comparison also checks the sorting.
QStringList texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// One set of bound controls in a window, as a dialog holds them.
struct Controls {
    // The child widgets are owned by window through their parent pointers. window is declared
    // first, so it exists before they are created and deletes them when it is destroyed.
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    FileListBox* files = new FileListBox(&window);
    DirectoryListBox* dirs = new DirectoryListBox(&window);
    DriveComboBox* drives = new DriveComboBox(&window);
    FilterComboBox* filter = new FilterComboBox(&window);

    // The filter text pairs a label with a pattern, which gives two entries, Projects and Text.
    // With shown set to false the window stays hidden, which the test of reading on show needs.
    explicit Controls(bool shown = true) {
        files->setMask("*.CBL");
        files->setFileEdit(edit);
        dirs->setFileList(files);
        drives->setDirList(dirs);
        filter->setFilter("Projects|*.CBL|Text|*.txt");
        filter->setFileList(files);
        files->setGeometry(0, 30, 150, 200);
        dirs->setGeometry(160, 30, 200, 400);
        window.resize(400, 450);
        if (shown) window.show();
    }
};

}  // namespace

class FileControlsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Message boxes are recorded instead of shown, so cases read them back through
        // takeRecordedBoxes.
        setRecordBoxes(true);
        QVERIFY(root_.isValid());
        startDir_ = QDir::currentPath();
        // Names in mixed case, a folder and a pipe matching the mask, a hidden file.
        for (const char* name : {"b.CBL", "A.cbl", "c.CBL", ".hidden.CBL", "notes.txt"}) touch(path(name));
        // sub.CBL is a folder whose name matches *.CBL. No expected file list contains it, nor
        // .hidden.CBL.
        QVERIFY(QDir(root_.path()).mkpath("sub.CBL"));
        // zeta holds Inner, alpha and .git. Listings expect alpha before Inner and no .git, so
        // folders sort without regard to case and hidden ones are left out.
        QVERIFY(QDir(root_.path()).mkpath("zeta/Inner"));
        QVERIFY(QDir(root_.path()).mkpath("zeta/alpha"));
        QVERIFY(QDir(root_.path()).mkpath("zeta/.git"));
        // pipe.CBL is a named pipe that matches the mask but is not a regular file. It appears in
        // no expected list.
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.CBL")).constData(), 0600), 0);
    }

    void init() {
        QVERIFY(QDir::setCurrent(root_.path()));
        // Discards boxes left from an earlier case, so each count starts at zero.
        takeRecordedBoxes();
    }
    void cleanupTestCase() { QDir::setCurrent(startDir_); }

    void startAtTheWorkingDirectory() {
        Controls c;
        // Before anything is chosen, the edit holds the mask itself, and the drive is the root of
        // the filesystem that holds the temporary folder.
        QCOMPARE(c.dirs->directory(), QDir::currentPath());
        QCOMPARE(c.files->directory(), QDir::currentPath());
        QCOMPARE(c.edit->text(), QString("*.CBL"));
        QCOMPARE(c.drives->drive(), QStorageInfo(root_.path()).rootPath());
    }

    // The rows show that matching ignores case, that ; separates several patterns, that ? matches
    // one character, and that a mask with no match gives an empty list. Each row also expects the
    // mask echoed into the edit.
    void fileListShowsMatchingFilesOnly_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("any case, sorted by name") << "*.CBL" << QStringList{"A.cbl", "b.CBL", "c.CBL"};
        QTest::newRow("several patterns") << "*.txt;*.cbl" << QStringList{"A.cbl", "b.CBL", "c.CBL", "notes.txt"};
        QTest::newRow("single characters") << "?.CBL" << QStringList{"A.cbl", "b.CBL", "c.CBL"};
        QTest::newRow("no match") << "*.prn" << QStringList{};
    }
    void fileListShowsMatchingFilesOnly() {
        QFETCH(QString, mask);
        QFETCH(QStringList, shown);
        Controls c;
        c.files->setMask(mask);
        QCOMPARE(texts(c.files), shown);
        QCOMPARE(c.edit->text(), mask);
    }

    void selectingAFileFillsTheEditAndEachRefillResetsIt() {
        Controls c;
        // Row 1 is b.CBL because A.cbl sorts first. The name goes into the edit fully selected, so
        // typing replaces it.
        clickRow(c.files, 1);
        QCOMPARE(c.edit->text(), QString("b.CBL"));
        QCOMPARE(c.edit->selectedText(), QString("b.CBL"));
        QCOMPARE(c.files->fileName(), QString("b.CBL"));

        c.files->setMask("*.CBL");  // a refill, even with the same mask
        QCOMPARE(c.edit->text(), QString("*.CBL"));
        QCOMPARE(c.files->fileName(), QString());

        clickRow(c.files, 0);
        c.edit->setText("typed.CBL");
        // Opening another folder also refills the list, so the typed name gives way to the mask
        // and no row stays selected.
        doubleClickRow(c.dirs, c.dirs->rowOf(path("zeta")));
        QCOMPARE(c.edit->text(), QString("*.CBL"));
        QVERIFY(c.files->selectedItems().isEmpty());
    }

    void directoryListShowsTheChainThenTheFoldersBelow() {
        Controls c;
        c.dirs->setDirectory(path("zeta"));
        // The list holds / and then each path component down to zeta, followed by zeta's
        // subfolders. The current row is the last chain entry, zeta itself, and item 0 keeps /
        // under Qt::UserRole.
        QStringList chain{"/"};
        chain << QDir(path("zeta")).absolutePath().split('/', Qt::SkipEmptyParts);
        QCOMPARE(texts(c.dirs), chain + QStringList({"alpha", "Inner"}));
        QCOMPARE(c.dirs->currentRow(), chain.size() - 1);
        QCOMPARE(c.dirs->item(0)->data(Qt::UserRole).toString(), QString("/"));
        // Showing is not opening.
        QCOMPARE(QDir::currentPath(), root_.path());
        QCOMPARE(c.files->directory(), path("zeta"));
    }

    void openingAnEntryMovesThereAndMakesItTheWorkingDirectory() {
        Controls c;
        // Opening zeta, which holds no .CBL file, empties the file list and moves the process
        // working directory there.
        doubleClickRow(c.dirs, c.dirs->rowOf(path("zeta")));
        QCOMPARE(c.dirs->directory(), path("zeta"));
        QCOMPARE(QDir::currentPath(), path("zeta"));
        QCOMPARE(texts(c.files), QStringList{});

        // Arrow keys only move the highlight; Enter opens.
        c.dirs->setFocus();
        // Up moves the highlight from zeta to the entry above it, the temporary folder, without
        // opening it. Return then opens that row.
        QTest::keyClick(c.dirs, Qt::Key_Up);
        QCOMPARE(c.dirs->directory(), path("zeta"));
        QTest::keyClick(c.dirs, Qt::Key_Return);
        QCOMPARE(c.dirs->directory(), root_.path());
        QCOMPARE(QDir::currentPath(), root_.path());
        QCOMPARE(texts(c.files), QStringList({"A.cbl", "b.CBL", "c.CBL"}));
        // No message box was raised during any of these moves.
        QCOMPARE(takeRecordedBoxes().size(), 0);
    }

    void aFolderThatHasGoneIsReportedAndNothingMoves() {
        QVERIFY(QDir(root_.path()).mkpath("gone"));
        Controls c;
        // The row is taken while gone still exists. The folder is then removed, so opening it
        // meets a missing path: exactly one Error box saying File not found. The directory, the
        // working directory and the edit's A.cbl all stay as they were.
        const int row = c.dirs->rowOf(path("gone"));
        QVERIFY(QDir(path("gone")).removeRecursively());
        clickRow(c.files, 0);
        doubleClickRow(c.dirs, row);
        const QList<ShownBox> boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, ShownBox::Kind::Error);
        QCOMPARE(boxes[0].text, QString("File not found."));
        QCOMPARE(c.dirs->directory(), root_.path());
        QCOMPARE(QDir::currentPath(), root_.path());
        QCOMPARE(c.edit->text(), QString("A.cbl"));  // no refill
    }

    void theFilterSetsTheMask() {
        Controls c;
        QCOMPARE(c.filter->count(), 2);
        QCOMPARE(c.filter->itemText(1), QString("Text"));
        c.filter->setFocus();
        // Down in the focused filter box moves to Text, whose pattern *.txt becomes the mask and
        // refills both the list and the edit.
        QTest::keyClick(c.filter, Qt::Key_Down);
        QCOMPARE(c.files->mask(), QString("*.txt"));
        QCOMPARE(texts(c.files), QStringList{"notes.txt"});
        QCOMPARE(c.edit->text(), QString("*.txt"));
    }

    void choosingADriveOpensItsRoot() {
        Controls c;
        QCOMPARE(c.drives->itemText(0), QString("/"));
        // activated is the signal a choice made in the drop-down emits, and setCurrentIndex does
        // not emit it, so it is emitted directly. Choosing / makes it the directory and the
        // working directory; init restores the working directory for later cases.
        emit c.drives->activated(0);  // as a choice in the drop-down list
        QCOMPARE(c.drives->drive(), QString("/"));
        QCOMPARE(c.dirs->directory(), QString("/"));
        QCOMPARE(QDir::currentPath(), QString("/"));
        QCOMPARE(c.edit->text(), QString("*.CBL"));
    }

    // A hidden control reads nothing; each showing reads the disk as it is then.
    void theDiskIsReadWhenShownAndAfreshOnEveryShowing() {
        QVERIFY(QDir(root_.path()).mkpath("live/old"));
        // Built hidden, the controls have not read the disk yet: all three lists are empty despite
        // setDirectory and the new files, and only the edit already holds the mask.
        Controls c(false);
        c.dirs->setDirectory(path("live"));
        touch(path("live/kept.CBL"));
        touch(path("live/gone.CBL"));
        QCOMPARE(c.files->count(), 0);
        QCOMPARE(c.dirs->count(), 0);
        QCOMPARE(c.drives->count(), 0);
        QCOMPARE(c.edit->text(), QString("*.CBL"));

        c.window.show();
        // Showing reads the folder: gone.CBL sorts before kept.CBL, and the directory list ends
        // with live and its subfolder old.
        QCOMPARE(texts(c.files), QStringList({"gone.CBL", "kept.CBL"}));
        QCOMPARE(texts(c.dirs).mid(c.dirs->rowOf(path("live"))), QStringList({"live", "old"}));
        QCOMPARE(c.drives->drive(), QStorageInfo(root_.path()).rootPath());

        // Hidden, the folder changes; the next showing lists it and keeps the user's choice.
        clickRow(c.files, 1);
        QCOMPARE(c.edit->text(), QString("kept.CBL"));
        c.window.hide();
        touch(path("live/new.CBL"));
        QVERIFY(QDir(root_.path()).mkpath("live/fresh"));
        c.window.show();
        QCOMPARE(texts(c.files), QStringList({"gone.CBL", "kept.CBL", "new.CBL"}));
        // After showing again, the earlier choice is found by name in the new listing, and the
        // edit keeps it.
        QCOMPARE(c.files->fileName(), QString("kept.CBL"));
        QCOMPARE(c.edit->text(), QString("kept.CBL"));
        QVERIFY(c.dirs->rowOf(path("live/fresh")) >= 0);
        QCOMPARE(c.dirs->directory(), path("live"));

        // The chosen file went meanwhile: no selection, and the edit still holds its name.
        c.window.hide();
        QVERIFY(QFile::remove(path("live/kept.CBL")));
        c.window.show();
        QCOMPARE(texts(c.files), QStringList({"gone.CBL", "new.CBL"}));
        QCOMPARE(c.files->fileName(), QString());
        QCOMPARE(c.edit->text(), QString("kept.CBL"));
        QCOMPARE(QDir::currentPath(), root_.path());  // showing opens nothing
    }

    // Each row pairs a gesture with the expected number of fileChosen signals. A double-click, or
    // Enter on a selected row, chooses once; Enter with nothing selected, or a single click,
    // chooses nothing.
    void aDoubleClickOrEnterOnAFileChoosesIt_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("chosen");
        QTest::newRow("double-click on a file") << "double-click" << 1;
        QTest::newRow("Enter on the selected file") << "select, Enter" << 1;
        QTest::newRow("Enter with none selected") << "Enter" << 0;
        QTest::newRow("a single click") << "select" << 0;
    }
    void aDoubleClickOrEnterOnAFileChoosesIt() {
        QFETCH(QString, gesture);
        QFETCH(int, chosen);
        Controls c;
        // The spy counts fileChosen from the file list. Focus is set on the list so that key
        // clicks reach it.
        QSignalSpy spy(c.files, &FileListBox::fileChosen);
        c.files->setFocus();
        if (gesture == "double-click") doubleClickRow(c.files, 1);
        if (gesture.startsWith("select")) clickRow(c.files, 1);
        if (gesture.endsWith("Enter")) QTest::keyClick(c.files, Qt::Key_Return);
        QCOMPARE(spy.count(), chosen);
        if (chosen) QCOMPARE(c.edit->text(), QString("b.CBL"));  // the edit names it first
    }

private:
    // Resolves a name inside root_, the folder every case starts in.
    QString path(const QString& name) const { return root_.filePath(name); }

    QTemporaryDir root_;
    QString startDir_;
};

QTEST_MAIN(FileControlsTest)
#include "filecontrols_test.moc"
