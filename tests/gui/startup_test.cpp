// Start-up and the help dialogs: the six windows, what is visible, showing and hiding,
// and the end of the program.

#include "guitest.h"

#include "gui/about/about.h"
#include "gui/howitworks/howitworks.h"
#include "gui/printtofile/printtofile.h"
#include "gui/projectdialogs/opendialog.h"
#include "gui/projectdialogs/savedialog.h"

// Registers std::optional<std::string> with the meta-type system, which QTest::addColumn needs
// before theProjectFileArgument_data can use it as a data column.
Q_DECLARE_METATYPE(std::optional<std::string>)

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

// Writes the bytes to path, truncating any earlier content. A QVERIFY failure here returns only
// from this helper, so the calling test records the failure and then goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sorted so that comparisons don't depend on the order in which windows were created or stacked.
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
private:
    // Showing a file dialog is what makes it read its folder and drives; this helper shows one,
    // waits until it is really on screen, then hides it again.
    static void showDialogAndBack(FileDialogForm* dialog) {
        dialog->showForm();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->hide();
    }

private slots:
    void initTestCase() { guitest::startProgram(); }
    void cleanupTestCase() { guitest::endProgram(); }
    // Drops any message boxes recorded by the previous test and hides every dialog, so each test
    // starts with only the main window visible.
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
        // Index -1: no cable type is selected until the user picks one.
        QCOMPARE(Cable->ListBox1->itemIndex(), -1);
        // Every line edit of the main window, found by type, starts out empty.
        for (QLineEdit* edit : Cable->findChildren<QLineEdit*>()) QVERIFY(edit->text().isEmpty());
    }

    // The printing library, with all it brings along, is loaded by the first Print, not
    // by the start.
    void startLoadsNoPrintingLibrary() {
        // On Linux, /proc/self/maps lists every file mapped into the process, so the absence of
        // libcups.so means it has not been loaded.
        QFile maps("/proc/self/maps");
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(!maps.readAll().contains("/libcups.so"));
    }

    // The file dialogs exist from the start but have read no folder and no mount table.
    void hiddenFileDialogsHaveReadNothing() {
        // For each hidden dialog, the lists are empty, the directory is reported as the current
        // path without reading it, and the file name field shows the list's mask.
        for (FileDialogForm* d : std::initializer_list<FileDialogForm*>{save, Open, prntff}) {
            QCOMPARE(d->FileListBox1->count(), 0);
            QCOMPARE(d->DirectoryListBox1->count(), 0);
            QCOMPARE(d->DriveComboBox1->count(), 0);
            QCOMPARE(d->DirectoryListBox1->directory(), QDir::currentPath());
            QCOMPARE(d->filename->text(), d->FileListBox1->mask());
        }
        // Showing one dialog fills its lists, which proves they are filled when shown and not at
        // creation.
        showDialogAndBack(Open);
        QVERIFY(Open->DirectoryListBox1->count() > 0);
        QVERIFY(Open->DriveComboBox1->count() > 0);
    }

    // Every window carries the program's icon, with the small and large sizes a desktop
    // asks for, decoded without any image plugin.
    void everyWindowCarriesTheProgramIcon() {
        QCOMPARE(QGuiApplication::desktopFileName(), QString("io.github.cablecalc.Cablecalc"));
        const QList<Form*> forms{Cable, save, Open, prntff, Aboutt, work};
        for (Form* f : forms) {
            const QIcon icon = f->windowIcon();
            QVERIFY2(!icon.isNull(), qPrintable(f->windowTitle()));
            // Equal cache keys show that each form uses the application's icon itself rather than
            // a separately loaded copy.
            QCOMPARE(icon.cacheKey(), QApplication::windowIcon().cacheKey());
        }
        const QIcon icon = QApplication::windowIcon();
        for (int size : {16, 32, 48, 128}) {
            // Each requested size must come back at exactly that size; for 16 the checked pixels
            // are (8,8), which must be opaque, and (0,0), which must be transparent.
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Drawn, not blank: the middle is opaque, the corners are clear.
            QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    // The file's first line becomes the project name, and the later numbered lines set fields and
    // list choices such as 0.85 in pf1, the second supply and the second cable type.
    void aProjectFileNamedAtStartIsOpened() {
        QTemporaryDir dir;
        writeFile(dir.filePath("pump.CBL"),
                  "Pump house\r\n75\r\n120\r\n400\r\n3\r\n0.85\r\n0.8\r\n1\r\n1\r\n0\r\n1\r\n");
        // Set before opening, to show that opening leaves this field as it was.
        Cable->current->setText("42");
        openAtStart(QFile::encodeName(dir.filePath("pump.CBL")).toStdString());
        QCOMPARE(guitest::boxTexts(), QStringList());
        QCOMPARE(Cable->projectname->text(), QString("Pump house"));
        QCOMPARE(Cable->pf1->text(), QString("0.85"));
        QCOMPARE(Cable->Supply->itemIndex(), 1);
        QCOMPARE(Cable->ListBox1->itemIndex(), 1);
        QCOMPARE(Cable->current->text(), QString("42"));  // read, not calculated
        QCOMPARE(visibleWindows(), QStringList{"Cross Section Calculating"});
        // Clears the form so that the fields set here don't leak into later tests.
        Cable->New1->trigger();
    }

    // As Open: the error box, the fields read before the failure, the window open.
    void aProjectFileThatFailsAtStartShowsTheErrorBox() {
        QTemporaryDir dir;
        // The third value is written with a comma, so reading stops there with an error after the
        // first two fields were already applied.
        writeFile(dir.filePath("half.CBL"), "Half\r\n12\r\n12,5\r\n");
        // Set before opening, to show that a field the failed read never reached keeps its value.
        Cable->dist1->setText("7");
        openAtStart(QFile::encodeName(dir.filePath("half.CBL")).toStdString());
        QCOMPARE(guitest::boxTexts(), QStringList{"error: Invalid numeric input."});
        QCOMPARE(Cable->projectname->text(), QString("Half"));
        QCOMPARE(Cable->power->text(), QString("12"));
        QCOMPARE(Cable->dist1->text(), QString("7"));
        QCOMPARE(visibleWindows(), QStringList{"Cross Section Calculating"});

        // A file that doesn't exist gives a different message from one that can't be parsed.
        openAtStart(QFile::encodeName(dir.filePath("missing.CBL")).toStdString());
        QCOMPARE(guitest::boxTexts(), QStringList{"error: File not found."});
        Cable->New1->trigger();
    }

    void theProjectFileArgument_data() {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<std::optional<std::string>>("file");
        // Rows: no argument gives an empty optional; "--" ends the options, so a following name
        // that begins with '-' is still taken as the file; bytes that are not UTF-8 come back
        // unchanged.
        QTest::newRow("none") << QByteArrayList{"cablecalc"} << std::optional<std::string>();
        QTest::newRow("a name") << QByteArrayList{"cablecalc", "pump.CBL"} << std::optional<std::string>("pump.CBL");
        QTest::newRow("after --, a name like an option")
            << QByteArrayList{"cablecalc", "--", "-x.CBL"} << std::optional<std::string>("-x.CBL");
        QTest::newRow("bytes that are not UTF-8")
            << QByteArrayList{"cablecalc", "caf\xe9.CBL"} << std::optional<std::string>("caf\xe9.CBL");
    }
    void theProjectFileArgument() {
        QFETCH(QByteArrayList, arguments);
        QFETCH(std::optional<std::string>, file);
        // The pointers point into the QByteArrays held in arguments, which stay alive through the
        // call; QByteArray data is NUL-terminated, as argv entries must be.
        std::vector<char*> argv;
        for (QByteArray& a : arguments) argv.push_back(a.data());
        QCOMPARE(projectFileArgument(int(argv.size()), argv.data()), file);
    }

    // Every window can be closed and none can be maximised; only the main window can be minimised.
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
        // Font sizes and styles are checked as well as the texts.
        QCOMPARE(Aboutt->Label1->font().pointSize(), 14);
        QVERIFY(Aboutt->Label1->font().bold());
        QVERIFY(Aboutt->Label2->font().italic());
        QCOMPARE(work->Label1->font().pointSize(), 10);
    }

    void showingAgainOnlyRaises_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::newRow("About") << "About1"
                               << "About";
        QTest::newRow("How it works") << "Howitworks1"
                                      << "How it works";
        QTest::newRow("Open") << "Open1"
                              << "Open Data:";
        QTest::newRow("Print to File") << "PrinttoFile1"
                                       << "Print to File";
    }
    void showingAgainOnlyRaises() {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        // Counted before the two triggers, so that a second trigger creating a new window instead
        // of reusing the first would show up.
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        auto* action = Cable->findChild<QAction*>(item);
        action->trigger();
        action->trigger();
        QStringList expected{caption, "Cross Section Calculating"};
        expected.sort();
        QCOMPARE(visibleWindows(), expected);
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
        // The dialogs are shown without modality, so no modal widget is active afterwards.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void helpDialogsHideByOkAndCloseBoxAndShowAgain() {
        Cable->About1->trigger();
        Cable->Howitworks1->trigger();
        QCOMPARE(visibleWindows(), QStringList({"About", "Cross Section Calculating", "How it works"}));
        QTest::mouseClick(Aboutt->Button1, Qt::LeftButton);
        QVERIFY(!Aboutt->isVisible());
        // close() returns true when the close is accepted; the window is only hidden, so it can be
        // shown again below.
        QVERIFY(work->close());
        QVERIFY(!work->isVisible());
        QVERIFY(Aboutt->close());  // already hidden: no harm
        Cable->Howitworks1->trigger();
        QVERIFY(work->isVisible());
        QTest::mouseClick(work->button1, Qt::LeftButton);
        QCOMPARE(visibleWindows(), QStringList{"Cross Section Calculating"});
    }

    // With About open, typing and pressing Go still reach the main window: the bad input gives
    // exactly one box, and About stays shown.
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
        // The zero-delay timer queues the close until exec's event loop runs; exec then returns 0
        // even though About and How it works are still visible.
        QTimer::singleShot(0, Cable, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order, which
// the last test relies on.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
