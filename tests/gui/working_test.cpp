// The Calculation menu: the working window of the last Go! and the PDF sheet, driven
// through the main window's widgets.

#include "guitest.h"

#include "core/working/chartsvg.h"
#include "gui/working/chartview.h"
#include "gui/working/exportsheet.h"
#include "gui/working/lastcalculation.h"
#include "gui/working/workingwindow.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWindow>

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <functional>

using namespace cablecalc;
using guitest::boxTexts;
using guitest::typeInto;

namespace {

// Every helper below reaches the working window through Cable's workingWindow().
WorkingWindow* window() { return Cable->workingWindow(); }

QString sheetText() { return window()->sheet->toPlainText(); }
// The chart's SVG bytes are read as UTF-8 so that fragments of text can be searched for in them.
QString chartText() { return QString::fromUtf8(window()->chart->svg()); }

// The working windows built so far: windows of their own, so not the main window's children.
qsizetype workingWindowsBuilt() {
    // Counts top-level widgets that are WorkingWindows. This shows the window is built late and
    // only once, since it has no parent among the main window's children.
    qsizetype built = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) built += qobject_cast<WorkingWindow*>(widget) != nullptr;
    return built;
}

// Fills in the worked example, picks the first cable and presses Go!. The project name "Pump
// house" and the sheet figures checked below come from this calculation.
void calculateWorkedExample() {
    guitest::typeWorkedExample();
    guitest::clickCable(Cable->ListBox1, 0);
    QTest::mouseClick(Cable->go, Qt::LeftButton);
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 s. On a timeout or a non-zero exit it returns "<program failed>", so the
    // comparison that follows fails with the tool's name instead of empty output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return "<" + program + " failed>";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Hidden files are listed too, so a dot-named temporary file left by an export would show up.
QStringList namesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// How many pixels of the PNG pages in `folder` have `colour`.
qsizetype pixelsOf(const QString& folder, QRgb colour) {
    qsizetype count = 0;
    for (const QString& name : QDir(folder).entryList({"*.png"}, QDir::Files)) {
        const QImage page = QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) count += (page.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    }
    return count;
}

// The answers of the file dialog, and what it was asked.
struct Asker {
    QString answer;
    QStringList proposed;
    Asker() {
        setSheetPathAsker([this](QWidget*, const QString& p) {
            proposed << p;
            return answer;
        });
    }
    // The default dialog comes back on destruction, so a later test is not answered by a stale
    // Asker.
    ~Asker() { setSheetPathAsker({}); }
};

// Ways the user leaves the fields of the last Go!.
const std::vector<std::pair<const char*, std::function<void()>>> FieldChanges = {
    {"power typed", [] { typeInto(Cable->power, "120"); }},
    {"project renamed", [] { typeInto(Cable->projectname, "Boiler house"); }},
    {"laid in air", [] { guitest::clickItem(Cable->location, 1); }},
    {"other supply", [] { guitest::clickItem(Cable->Supply, 1); }},
    {"other cable", [] { guitest::clickCable(Cable->ListBox1, 1); }},
    {"File New", [] { Cable->New1->trigger(); }},
};

}  // namespace

class WorkingTest : public QObject {
    Q_OBJECT
private slots:
    // The program is started once for the whole run; only builtLateShowsTheLastGo restarts it, and
    // each test begins from freshWindow.
    void initTestCase() { guitest::startProgram(); }
    void cleanupTestCase() { guitest::endProgram(); }

    void init() { guitest::freshWindow(); }

    // First: nothing has been calculated in this run yet.
    void nothingCalculatedYet() {
        // Test slots run in the order they are declared, so this one comes before any Go! of the
        // run and sees the NothingCalculated state.
        Cable->ShowWorking1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->state(), WorkingWindow::State::NothingCalculated);
        QCOMPARE(window()->status->text(), QString(NothingCalculatedText));
        QCOMPARE(sheetText(), QString());

        Asker asker;
        Cable->ExportSheet1->trigger();
        // Exporting with nothing calculated shows only a message and never asks for a file path.
        QCOMPARE(boxTexts(), QStringList{QString("message: ") + NothingToExportText});
        QVERIFY(asker.proposed.isEmpty());
    }

    void menuBetweenFileAndHelp() {
        QStringList menus;
        for (QAction* menu : Cable->MainMenu1->actions()) menus << menu->text();
        // Calculation sits directly after File and somewhere before Help in the menu bar.
        QCOMPARE(menus.indexOf("&Calculation"), menus.indexOf(Cable->File1->menuAction()->text()) + 1);
        QVERIFY(menus.indexOf("&Calculation") < menus.indexOf(Cable->Help1->menuAction()->text()));
        QStringList items;
        for (QAction* item : Cable->Calculation1->actions()) items << item->text();
        QCOMPARE(items, QStringList({"Show &Working", "&Export Sheet as PDF...", "&Checks..."}));
    }

    void goThenShowWorkingShowsItsNumbers() {
        calculateWorkedExample();
        QCOMPARE(boxTexts(), QStringList());
        Cable->ShowWorking1->trigger();
        QVERIFY(window()->isVisible());
        QVERIFY(!window()->isModal());
        QCOMPARE(window()->state(), WorkingWindow::State::Current);
        QVERIFY(window()->status->text().startsWith("The working of the Go! at "));

        const QString sheet = sheetText();
        // The current is 100 x 1000 / (400 x 0.8 x 1.732) = 180.427251732102 A. With 3 runs and a
        // drop of 10.625 V, the per cent drop is 100 x 10.625 / 400 = 2.65625 %.
        for (const char* shown :
             {"Project: Pump house", "= 100 x 1000 / (400 x 0.8 x 1.732) = 180.427251732102 A",
              "Choice: 1 run of 1x35mm2.", "1x150mm2  12.125 V > 12 V", "Choice: 3 runs of 1x185mm2, 10.625 V.",
              "= 100 x 10.625 / 400 = 2.65625 %", "Recommended       n = 3  11 x 1x185mm2"})
            QVERIFY2(sheet.contains(shown), shown);

        // The chart: the core's drawing of this working, in the words of the sheet.
        QCOMPARE(window()->chart->svg(), QByteArray::fromStdString(chartSvg(*Cable->lastCalculation->working())));
        // The view must show the core's chartSvg of the last calculation byte for byte, and Qt's
        // SVG renderer must accept it.
        QVERIFY(window()->chart->renderer()->isValid());
        for (const char* shown : {"Recommended: 3 runs of 1x185mm2", "Current-capacity choice: 1 run of 1x35mm2",
                                  ">permitted drop<", ">12 V<", ">1x1.5mm2<", ">1x300mm2<"})
            QVERIFY2(chartText().contains(shown), shown);
    }

    // A window of its own: not the main window's child nor kept above it, inside the screen;
    // the sheet's lines are never wrapped but scrolled.
    void aWindowOfItsOwn() {
        Cable->ShowWorking1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->parentWidget(), nullptr);
        QCOMPARE(window()->windowType(), Qt::Window);
        QVERIFY(!(window()->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(window()->windowHandle()->transientParent(), nullptr);
        // The whole frame, title bar included, must fit in the screen's available area.
        QVERIFY(window()->screen()->availableGeometry().contains(window()->frameGeometry()));
        QCOMPARE(window()->sheet->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // Where it opens, as frame geometries; the results worked out by hand.
    void opensBesideTheMainWindow_data() {
        // besideWindow is given the screen, the main window's frame, the wanted size and a least
        // width of 500. The rows imply a gap of 8 pixels: a main window ending at 200 + 460 = 660
        // puts the new window at 668. When the right side lacks the least width, the left side is
        // used: 1000 - 8 - 900 = 92.
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("opens");
        const QRect wide(0, 0, 1600, 1000);
        QTest::newRow("right, as wanted")
            << wide << QRect(200, 120, 460, 320) << QSize(900, 800) << QRect(668, 120, 900, 800);
        // 1600 - 668 = 932 of width is left on the right, and the height is cut to the screen's
        // 1000, moving it to the top.
        QTest::newRow("right, as the room allows")
            << wide << QRect(200, 120, 460, 320) << QSize(1200, 1200) << QRect(668, 0, 932, 1000);
        QTest::newRow("left, more room there")
            << wide << QRect(1000, 100, 460, 320) << QSize(900, 800) << QRect(92, 100, 900, 800);
        // 700 + 800 would pass the screen's bottom at 1000, so the window is raised to 1000 - 800
        // = 200.
        QTest::newRow("lowered to stay on the screen")
            << wide << QRect(200, 700, 460, 320) << QSize(900, 800) << QRect(668, 200, 900, 800);
        QTest::newRow("a screen offset") << QRect(1600, 0, 1600, 1000) << QRect(1800, 120, 460, 320) << QSize(900, 800)
                                         << QRect(2268, 120, 900, 800);
        // No room beside it at the least width: partly over it, at the screen's edge.
        QTest::newRow("no room beside") << QRect(0, 0, 800, 500) << QRect(199, 123, 458, 313) << QSize(900, 800)
                                        << QRect(0, 0, 500, 500);
        // Neither side has 500 free (135 right, 191 left), so the window takes the least width at
        // the screen's left edge; its height is cut to 500 and it moves to y 0.
        QTest::newRow("screen narrower than the least width")
            << QRect(0, 0, 400, 300) << QRect(0, 0, 300, 200) << QSize(900, 800) << QRect(0, 0, 400, 300);
    }
    void opensBesideTheMainWindow() {
        QFETCH(QRect, screen);
        QFETCH(QRect, main);
        QFETCH(QSize, wanted);
        QFETCH(QRect, opens);
        const QRect got = besideWindow(screen, main, wanted, 500);
        QCOMPARE(got, opens);
        // Whatever the row, the result must lie wholly on the given screen.
        QVERIFY(screen.contains(got));
    }

    void updatedOnEveryGo() {
        calculateWorkedExample();
        Cable->ShowWorking1->trigger();
        // A second Go! with DU1 set to 5 rewrites the sheet and chart of the window already open,
        // and the state stays Current.
        typeInto(Cable->DU1, "5");
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(window()->state(), WorkingWindow::State::Current);
        QCOMPARE(Cable->vcross1->text(), QString("1x150mm2"));
        QVERIFY(sheetText().contains("Choice: 2 runs of 1x150mm2"));
        QVERIFY(chartText().contains("Recommended: 2 runs of 1x150mm2"));
    }

    // Go! under DC writes "1" into Cos(Phi); that is still the calculation's own field.
    void dcPowerFactorIsPartOfTheCalculation() {
        guitest::typeWorkedExample();
        guitest::clickItem(Cable->Supply, 2);
        guitest::clickCable(Cable->ListBox1, 0);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(Cable->pf1->text(), QString("1"));
        QCOMPARE(window()->state(), WorkingWindow::State::Current);
    }

    void changedSinceTheLastGo_data() {
        QTest::addColumn<int>("change");
        // Rows carry an index into FieldChanges, and the name of each change becomes the row's
        // name.
        for (int i = 0; i < int(FieldChanges.size()); ++i) QTest::newRow(FieldChanges[i].first) << i;
    }
    void changedSinceTheLastGo() {
        QFETCH(int, change);
        calculateWorkedExample();
        Cable->ShowWorking1->trigger();
        const QString before = sheetText();
        FieldChanges[change].second();
        QCOMPARE(window()->state(), WorkingWindow::State::FieldsChanged);
        QVERIFY(window()->status->text().startsWith("The fields were changed since the Go! at "));
        // Any change after a Go! marks the window as out of date but keeps the last working on
        // view. Export then refuses with a message and asks for no path.
        QCOMPARE(sheetText(), before);  // the last working stays on view

        Asker asker;
        Cable->ExportSheet1->trigger();
        QCOMPARE(boxTexts(), QStringList{QString("message: ") + ChangedSinceExportText});
        QVERIFY(asker.proposed.isEmpty());
    }

    // The state compares the fields with those of the last Go!, not a change flag: typing 120 and
    // then 100 back returns it to Current.
    void changingBackIsNoChange() {
        calculateWorkedExample();
        typeInto(Cable->power, "120");
        QCOMPARE(window()->state(), WorkingWindow::State::FieldsChanged);
        typeInto(Cable->power, "100");
        QCOMPARE(window()->state(), WorkingWindow::State::Current);
    }

    // A Go! rejected for an invalid Cos(PHI) of 2 leaves the last sheet in place. pf1 now differs
    // from that Go!, so the state is FieldsChanged.
    void rejectedGoKeepsTheLastWorking() {
        calculateWorkedExample();
        const QString before = sheetText();
        typeInto(Cable->pf1, "2");
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList{"message: Invalid Cos(PHI)"});
        QCOMPARE(sheetText(), before);
        QCOMPARE(window()->state(), WorkingWindow::State::FieldsChanged);
    }

    void exportWritesAnA4PdfWithTheResults() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        calculateWorkedExample();
        Asker asker;
        asker.answer = folder.filePath("sheet.pdf");
        window()->exportButton->click();  // the window's button runs the same command
        QCOMPARE(boxTexts(), QStringList());
        // The proposed name is the project name plus ".pdf" in the current directory.
        QCOMPARE(asker.proposed, QStringList{QDir::current().filePath("Pump house.pdf")});
        QCOMPARE(namesIn(folder.path()), QStringList{"sheet.pdf"});  // no temporary file left

        const QString info = run("pdfinfo", {asker.answer});
        const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts \(A4\))").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // A4 is 595.276 x 841.89 points; pdfinfo's rounding is allowed a point of slack either
        // way.
        QVERIFY(qAbs(size.captured(1).toDouble() - 595.276) < 1 && qAbs(size.captured(2).toDouble() - 841.89) < 1);

        const QString text = run("pdftotext", {asker.answer, "-"});
        for (const QString& shown :
             {QString("cablecalc " CABLECALC_TEST_VERSION), QDate::currentDate().toString(Qt::ISODate),
              QString("Project: Pump house"), QString("180.427251732102 A"), QString("3 runs of 1x185mm2, 10.625 V"),
              QString("2.65625 %"), QString("11 x 1x185mm2"), QString("4 x 1x35mm2"),
              QString("Sizes of Single Core, Cu, Flat, in ground")})
            QVERIFY2(text.contains(shown), qPrintable(shown));
        // The chart is painted as vectors (Qt SVG draws its texts as outlines), not as a picture:
        // no image in the file, yet its bars are on the page in the chart's own colours.
        QCOMPARE(run("pdfimages", {"-list", asker.answer}).count('\n'), 2);  // the heading only
        // pdftoppm renders each page as a PNG at 40 dpi. Each chart colour must then cover more
        // than 50 pixels, a coarse check that the bars were painted in vectors.
        QTemporaryDir pages;
        QCOMPARE(run("pdftoppm", {"-png", "-r", "40", asker.answer, pages.filePath("page")}), QString());
        for (const QRgb colour : {qRgb(0x2c, 0x9a, 0x3e), qRgb(0x1f, 0x66, 0xb0)})  // recommended, capacity
            QVERIFY2(pixelsOf(pages.path(), colour) > 50, qPrintable(QString::number(colour, 16)));
    }

    void cancelledDialogWritesNothing() {
        QTemporaryDir folder;
        calculateWorkedExample();
        Asker asker;  // answers nothing
        Cable->ExportSheet1->trigger();
        // The empty answer is asked for exactly once, shows no box and writes nothing.
        QCOMPARE(asker.proposed.size(), 1);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(namesIn(folder.path()), QStringList());
    }

    // As for every file of the program, a mask is no file name.
    void maskIsNoFileName() {
        QTemporaryDir folder;
        calculateWorkedExample();
        Asker asker;
        // A path holding a wildcard is refused with "Invalid filename." before anything is
        // written.
        asker.answer = folder.filePath("*.pdf");
        Cable->ExportSheet1->trigger();
        QCOMPARE(boxTexts(), QStringList{"error: Invalid filename."});
        QCOMPARE(namesIn(folder.path()), QStringList());
    }

    // A failed export shows the error box with the file layer's text, as every file of the
    // program does, and leaves an older file as it was and nothing else.
    void failedExportLeavesNoFile_data() {
        QTest::addColumn<bool>("lockedFolder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("folder that cannot be written") << true << "File access denied.";
        QTest::newRow("file size limit reached while writing") << false << QString("I/O error %1.").arg(EFBIG);
    }
    void failedExportLeavesNoFile() {
        QFETCH(bool, lockedFolder);
        QFETCH(QString, shown);
        QTemporaryDir root;
        // The temporary root is opened to others for reading and entering, so that after the
        // switch to user 65534 below the only refusal comes from the locked "out" folder.
        QFile::setPermissions(
            root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        const QString folder = root.filePath("out");
        QVERIFY(QDir().mkdir(folder));
        const QString target = folder + "/sheet.pdf";
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        calculateWorkedExample();
        Asker asker;
        asker.answer = target;

        if (lockedFolder) {
            // The folder keeps read and execute but loses write, so no file can be created or
            // replaced in it.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
            // Root writes anywhere: act as nobody for the export.
            const bool asRoot = ::geteuid() == 0;
            // Permission checks do not hold back an effective uid of 0, so a run as root exports
            // as uid 65534 and switches back right after.
            if (asRoot) QVERIFY(::seteuid(65534) == 0);
            Cable->ExportSheet1->trigger();
            if (asRoot) QVERIFY(::seteuid(0) == 0);
        } else {
            rlimit saved{};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
            rlimit small = saved;
            small.rlim_cur = 2000;
            // SIGXFSZ is ignored so that writing past the 2000-byte file size limit fails with
            // EFBIG instead of ending the test process. The old three-byte file was written before
            // the limit was set.
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
            Cable->ExportSheet1->trigger();
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        }
        const QList<ShownBox> boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, ShownBox::Kind::Error);
        QCOMPARE(boxes.first().text, shown);
        // After either failure, the folder still holds only the older sheet.pdf with its content
        // "old", and no temporary file.
        QCOMPARE(namesIn(folder), QStringList{"sheet.pdf"});
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old"));
    }

    // The window is built only when first asked for; built after a Go! it shows that Go!,
    // marked when the fields have left it since. Each row starts the program afresh.
    void builtLateShowsTheLastGo_data() {
        QTest::addColumn<bool>("changedSince");
        QTest::newRow("fields as calculated") << false;
        QTest::newRow("fields changed since") << true;
    }
    void builtLateShowsTheLastGo() {
        QFETCH(bool, changedSince);
        // Restarting gives a program in which no working window exists yet. Neither a Go! nor a
        // later field change builds one.
        guitest::endProgram();
        guitest::startProgram();
        QCOMPARE(workingWindowsBuilt(), 0);
        calculateWorkedExample();
        if (changedSince) typeInto(Cable->power, "120");
        QCOMPARE(workingWindowsBuilt(), 0);

        Cable->ShowWorking1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->state(), changedSince ? WorkingWindow::State::FieldsChanged : WorkingWindow::State::Current);
        QVERIFY(sheetText().contains("Choice: 3 runs of 1x185mm2, 10.625 V."));
        // and follows the fields from then on
        typeInto(Cable->power, changedSince ? "100" : "120");
        QCOMPARE(window()->state(), changedSince ? WorkingWindow::State::Current : WorkingWindow::State::FieldsChanged);
        QCOMPARE(workingWindowsBuilt(), 1);
    }
};

QTEST_MAIN(WorkingTest)
#include "working_test.moc"
