// The Print to File dialog driven through its widgets, with the main window and real
// report files in a scratch folder.

#include "guitest.h"

#include "core/report/report.h"
#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/savedialog.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <csignal>

#include <cmath>

using namespace cablecalc;
using guitest::boxTexts;
using guitest::clickRow;
using guitest::doubleClickRow;
using guitest::rowOfText;
using guitest::typeInto;

namespace {

// The worked example with its cable, copper laid flat.
void typeInputs() {
    guitest::typeWorkedExample();
    guitest::clickCable(Cable->ListBox1, 0);
}

// The expected file content, composed from the window's snapshot in the file layout; tests take it
// right after OK, while the fields still hold what OK read.
QByteArray fileReportOfTheWindow() {
    return QByteArray::fromStdString(composeReport(Cable->snapshot(), ReportLayout::File));
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as "<missing>", which no expected report equals, so the
    // failure shows a visible value instead of passing as empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate replaces any file a previous test left with that name, so the seeded content is
    // exactly these bytes.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// From the menu, as the user opens it.
void showDialog() {
    Cable->PrinttoFile1->trigger();
    // Waiting until the dialog is exposed keeps the following typing and clicks from going to a
    // window not yet on screen.
    QVERIFY(QTest::qWaitForWindowExposed(prntff));
}

void clickOk() { QTest::mouseClick(prntff->Button1, Qt::LeftButton); }

// True while another process holds the lock of the file at `path`.
bool lockedElsewhere(const QString& path) {
    // A read-only open is enough for flock; a file that cannot be opened counts as not locked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // LOCK_NB makes the attempt fail at once instead of blocking; a lock this probe does get is
    // dropped by the close, so checking leaves the file free.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Another program holding a file's lock until killed: flock(1) running sleep, in a
// process group of their own, both holding the lock.
class LockHolder {
public:
    explicit LockHolder(const QString& path) {
        // The child makes itself a process-group leader so release() can kill flock and its sleep
        // together through the negative id; killing flock alone would leave sleep holding the
        // inherited lock.
        process_.setChildProcessModifier([] { ::setpgid(0, 0); });
        // The 20-second sleep bounds how long the file stays locked if release is never reached.
        process_.start("flock", {path, "sleep", "20"});
        started_ = process_.waitForStarted();
    }
    ~LockHolder() { release(); }
    bool started() const { return started_; }
    void release() {
        // A holder that never started or has already been released does nothing, so the destructor
        // after an explicit release only returns.
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(-static_cast<pid_t>(process_.processId()), SIGKILL);
        // Waiting for the group to finish makes sure the lock is gone before the test goes on to
        // check the file.
        process_.waitForFinished();
    }

private:
    QProcess process_;
    bool started_ = false;
};

}  // namespace

class PrintToFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(scratch_.isValid());
        startDir_ = QDir::currentPath();
        QVERIFY(QDir(scratch_.path()).mkpath("reports"));
        // Relative names such as "twice.prn" then land in the scratch folder; startDir_ is put
        // back in cleanupTestCase.
        QVERIFY(QDir::setCurrent(scratch_.path()));
        guitest::startProgram();
    }
    void cleanupTestCase() {
        guitest::endProgram();
        QDir::setCurrent(startDir_);
    }
    void init() {
        guitest::freshWindow();
        // Both dialogs start hidden, and the current folder is reset because some tests move it
        // into reports through a directory list.
        prntff->hide();
        save->hide();
        QVERIFY(QDir::setCurrent(scratch_.path()));
    }

    void controlsTextsPlacesAndTabOrder() {
        QCOMPARE(prntff->windowTitle(), QString("Print to File"));
        QCOMPARE(prntff->Label1->text(), QString("File Name:"));
        QCOMPARE(prntff->filename->text(), QString("*.prn"));
        QCOMPARE(prntff->FilterComboBox1->count(), 1);
        QCOMPARE(prntff->FilterComboBox1->itemText(0), QString("*.prn"));
        QCOMPARE(prntff->FileListBox1->mask(), QString("*.prn"));
        QCOMPARE(prntff->Button1->text(), QString("OK"));
        QCOMPARE(prntff->Button2->text(), QString("Cancel"));
        for (QWidget* bold : std::initializer_list<QWidget*>{prntff->Label1, prntff->Button1, prntff->Button2})
            QVERIFY(bold->font().bold());
        QVERIFY(!prntff->filename->font().bold());
        for (QPushButton* b : {prntff->Button1, prntff->Button2}) QVERIFY(!b->isDefault() && !b->autoDefault());
        QVERIFY(!(prntff->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(prntff->windowFlags() & Qt::WindowCloseButtonHint);

        const struct {
            QWidget* control;
            QRect designed;
        } places[] = {
            {prntff->Label1, {8, 8, 61, 13}},
            {prntff->filename, {8, 24, 233, 21}},
            {prntff->FilterComboBox1, {8, 152, 105, 21}},
            {prntff->DirectoryListBox1, {120, 48, 121, 97}},
            {prntff->DriveComboBox1, {120, 152, 121, 19}},
            {prntff->Button1, {24, 184, 75, 25}},
            {prntff->Button2, {136, 184, 75, 25}},
            {prntff->FileListBox1, {8, 48, 105, 97}},
        };
        // Each edge is scaled and rounded on its own and the size taken between rounded edges:
        // filename {8,24,233,21} at sx 1.25 has left lround(10)=10 and right lround(301.25)=301,
        // so a width of 291.
        const auto scaled = [](int v, double f) { return static_cast<int>(std::lround(v * f)); };
        const double sx = prntff->scaleX(), sy = prntff->scaleY();
        for (const auto& p : places) {
            const QRect d = p.designed;
            const int left = scaled(d.left(), sx), top = scaled(d.top(), sy);
            QCOMPARE(p.control->geometry(),
                     QRect(left, top, scaled(d.left() + d.width(), sx) - left, scaled(d.top() + d.height(), sy) - top));
        }

        // Tab walks the controls in order and comes round again.
        showDialog();
        const QList<QWidget*> tabs{prntff->filename,       prntff->FilterComboBox1, prntff->DirectoryListBox1,
                                   prntff->DriveComboBox1, prntff->Button1,         prntff->Button2,
                                   prntff->FileListBox1};
        tabs.first()->setFocus();
        QWidget* at = tabs.first();
        // Running tabs.size() steps makes the last step wrap through i % size to the first
        // control, checking that the chain closes.
        for (int i = 1; i <= tabs.size(); ++i) {
            at = at->nextInFocusChain();
            while (!(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
            QCOMPARE(at, tabs[i % tabs.size()]);
        }
    }

    void twiceToTheSameNameAppendsAfterTwoEmptyLines() {
        typeInputs();
        showDialog();
        typeInto(prntff->filename, "twice.prn");
        clickOk();
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(!prntff->isVisible());
        const QByteArray first = fileReportOfTheWindow();
        QCOMPARE(readFile("twice.prn"), first);

        typeInto(Cable->power, "50");  // the report takes the fields as OK finds them
        showDialog();
        // The dialog keeps the name from its previous use.
        QCOMPARE(prntff->filename->text(), QString("twice.prn"));
        clickOk();
        QCOMPARE(boxTexts(), QStringList());
        QVERIFY(!prntff->isVisible());
        // The second report follows the first after a CRLF pair and, as composed now, holds the
        // power of 50.
        QCOMPARE(readFile("twice.prn"), first + "\r\n\r\n" + fileReportOfTheWindow());
        QVERIFY(readFile("twice.prn").contains("Power(Kw): 50 "));
    }

    void aFilePickedFromTheListKeepsItsContents() {
        writeFile("reports/old.prn", "kept\r\n");
        typeInputs();
        showDialog();
        // Double-clicking the folder moves the process's current directory, as the next check
        // shows.
        doubleClickRow(prntff->DirectoryListBox1, prntff->DirectoryListBox1->rowOf(path("reports")));
        QCOMPARE(QDir::currentPath(), path("reports"));
        clickRow(prntff->FileListBox1, rowOfText(prntff->FileListBox1, "old.prn"));
        QCOMPARE(prntff->filename->text(), QString("old.prn"));
        clickOk();
        QCOMPARE(boxTexts(), QStringList());
        // The earlier content stays, and the appended report sits after two line breaks.
        QCOMPARE(readFile(path("reports/old.prn")), "kept\r\n\r\n\r\n" + fileReportOfTheWindow());
    }

    void aNameWithoutExtensionIsTakenAsTyped() {
        typeInputs();
        showDialog();
        typeInto(prntff->filename, "report");
        clickOk();
        QCOMPARE(boxTexts(), QStringList());
        // No extension is added to a name typed without one.
        QCOMPARE(readFile("report"), fileReportOfTheWindow());
        QVERIFY(!QFile::exists("report.prn"));
    }

    void aRelativeNameGoesToTheFolderChosenInAnotherDialog() {
        typeInputs();
        // The save dialog's folder list moves the current directory, which the print dialog's
        // relative names then follow; the save dialog is hidden before the print dialog opens.
        save->showForm();
        doubleClickRow(save->DirectoryListBox1, save->DirectoryListBox1->rowOf(path("reports")));
        save->hide();
        showDialog();
        typeInto(prntff->filename, "elsewhere.prn");
        clickOk();
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(readFile(path("reports/elsewhere.prn")), fileReportOfTheWindow());
        QVERIFY(!QFile::exists(path("elsewhere.prn")));
    }

    // The dialog stays open, and no file is written.
    void failuresLeaveTheDialogOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pf1");
        QTest::addColumn<QString>("power");
        QTest::addColumn<QStringList>("boxes");
        // An empty name gives no file-name box of its own; only the calculation's message for
        // Cos(Phi) 2 appears.
        QTest::newRow("empty name: silent after the calculation") << ""
                                                                  << "2"
                                                                  << "100" << QStringList{"message: Invalid Cos(PHI)"};
        QTest::newRow("the initial mask") << "*.prn"
                                          << "0.8"
                                          << "100" << QStringList{"error: Invalid filename."};
        QTest::newRow("a folder") << "reports"
                                  << "0.8"
                                  << "100" << QStringList{"error: File access denied."};
        QTest::newRow("empty power field") << "new.prn"
                                           << "0.8"
                                           << "" << QStringList{"error: '' is not a valid floating point value."};
    }
    void failuresLeaveTheDialogOpen() {
        QFETCH(QString, name);
        QFETCH(QString, pf1);
        QFETCH(QString, power);
        QFETCH(QStringList, boxes);
        typeInputs();
        typeInto(Cable->pf1, pf1);
        typeInto(Cable->power, power);
        // The top level of the scratch folder is listed before and after, showing no new file
        // appeared there.
        const QStringList before = QDir(scratch_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        showDialog();
        typeInto(prntff->filename, name);
        clickOk();
        QCOMPARE(boxTexts(), boxes);
        QVERIFY(prntff->isVisible());
        QCOMPARE(QDir(scratch_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void aReportThatCannotBeComposedWritesNothing() {
        writeFile("kept.prn", "kept\r\n");
        typeInputs();
        guitest::clickItem(Cable->Supply, 1);  // drops the cable; the results are still empty
        showDialog();
        typeInto(prntff->filename, "kept.prn");
        clickOk();
        QCOMPARE(boxTexts(),
                 QStringList({"message: Choose a Cable from list", "error: List index out of bounds (-1)."}));
        QVERIFY(prntff->isVisible());
        QCOMPARE(readFile("kept.prn"), QByteArray("kept\r\n"));
    }

    // Another program holds the file: the window keeps answering, a notice says the file is
    // in use, and its Cancel writes nothing and leaves the dialog as it was.
    void aFileInUseIsWaitedForWithoutHoldingUpTheWindow() {
        writeFile("shared.prn", "kept\r\n");
        // waitForStarted only shows flock launched, so the test also polls until the lock is
        // actually held before pressing OK.
        LockHolder holder("shared.prn");
        QVERIFY(holder.started());
        QTRY_VERIFY(lockedElsewhere("shared.prn"));
        typeInputs();
        showDialog();
        typeInto(prntff->filename, "shared.prn");
        clickOk();  // returns at once

        // wait_ is set while the dialog waits for the file.
        QVERIFY(prntff->wait_);
        QProgressDialog* notice = prntff->wait_->notice();
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->findChild<QLabel*>()->text(),
                 QString("shared.prn is in use by another program. Waiting until it is free..."));
        QCOMPARE(notice->windowModality(), Qt::WindowModal);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        // A 5 ms timer reaches 20 ticks only if the event loop keeps running while the file stays
        // locked.
        ticker.start(5);
        QTRY_VERIFY(ticks >= 20);  // the event loop runs while the file stays held
        QVERIFY(notice->isVisible());
        QCOMPARE(readFile("shared.prn"), QByteArray("kept\r\n"));

        QPushButton* cancel = notice->findChild<QPushButton*>();
        QCOMPARE(cancel->text(), QString("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Polled, since the waiter may go away after the click returns.
        QTRY_VERIFY(!prntff->wait_);
        QVERIFY(prntff->isVisible());
        QCOMPARE(prntff->filename->text(), QString("shared.prn"));
        holder.release();
        // Ten retry periods after the lock is freed give a leftover retry time to write, so the
        // unchanged file shows Cancel stopped it.
        QTest::qWait(10 * BusyFileWait::RetryMilliseconds);  // time for a retry that should not come
        QCOMPARE(readFile("shared.prn"), QByteArray("kept\r\n"));
        QCOMPARE(boxTexts(), QStringList());
    }

    // The report goes in the moment the other program lets go, as OK found the fields.
    void aFileInUseIsWrittenOnceFree() {
        writeFile("freed.prn", "kept\r\n");
        LockHolder holder("freed.prn");
        QVERIFY(holder.started());
        QTRY_VERIFY(lockedElsewhere("freed.prn"));
        typeInputs();
        showDialog();
        typeInto(prntff->filename, "freed.prn");
        clickOk();
        // Taken right after OK, before the power is changed, as the report the dialog holds.
        const QByteArray report = fileReportOfTheWindow();
        QVERIFY(prntff->wait_);
        typeInto(Cable->power, "50");  // changed while waiting: not in the report
        QCOMPARE(readFile("freed.prn"), QByteArray("kept\r\n"));
        holder.release();
        // Polled until the retry after the release writes the file and hides the dialog.
        QTRY_VERIFY(!prntff->isVisible());
        QVERIFY(!prntff->wait_);
        QCOMPARE(readFile("freed.prn"), "kept\r\n\r\n\r\n" + report);
        QCOMPARE(boxTexts(), QStringList());
    }

    void cancelAndCloseBoxHideWithoutCalculating() {
        typeInputs();
        showDialog();
        typeInto(prntff->filename, "cancelled.prn");
        QTest::mouseClick(prntff->Button2, Qt::LeftButton);
        QVERIFY(!prntff->isVisible());
        showDialog();
        // close() returns true when the close is accepted; the dialog then hides as with Cancel.
        QVERIFY(prntff->close());
        QVERIFY(!prntff->isVisible());
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(Cable->current->text(), QString());  // nothing calculated
        QVERIFY(!QFile::exists("cancelled.prn"));
        showDialog();  // the same dialog, with what was typed
        QCOMPARE(prntff->filename->text(), QString("cancelled.prn"));
    }

private:
    // Absolute paths into the scratch folder, unaffected by tests that move the current directory.
    QString path(const QString& relative) const { return QDir(scratch_.path()).filePath(relative); }

    QTemporaryDir scratch_;
    QString startDir_;
};

QTEST_MAIN(PrintToFileTest)
#include "printtofile_test.moc"
