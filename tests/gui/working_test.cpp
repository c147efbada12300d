// The Calculation menu: the working window of the last Go! and the PDF sheet, driven
// through the main window's widgets.

#include "guitest.h"

#include "gui/working/exportsheet.h"
#include "gui/working/workingwindow.h"

#include <QAction>
#include <QPushButton>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

using namespace cablecalc;
using guitest::boxTexts;
using guitest::typeInto;

namespace {

WorkingWindow* window() { return Cable->workingWindow(); }

QString sheetText() { return window()->sheet->toPlainText(); }

void calculateWorkedExample() {
    guitest::typeWorkedExample();
    guitest::clickCable(Cable->ListBox1, 0);
    QTest::mouseClick(Cable->go, Qt::LeftButton);
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) return "<" + program + " failed>";
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList namesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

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
    void initTestCase() { guitest::startProgram(); }
    void cleanupTestCase() { guitest::endProgram(); }

    void init() {
        Cable->writeBack(MainFields());
        takeRecordedBoxes();
    }

    // First: nothing has been calculated in this run yet.
    void nothingCalculatedYet() {
        Cable->ShowWorking1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->state(), WorkingWindow::State::NothingCalculated);
        QCOMPARE(window()->status->text(), QString(NothingCalculatedText));
        QCOMPARE(sheetText(), QString());

        Asker asker;
        Cable->ExportSheet1->trigger();
        QCOMPARE(boxTexts(), QStringList{QString("message: ") + NothingToExportText});
        QVERIFY(asker.proposed.isEmpty());
    }

    void menuBetweenFileAndHelp() {
        QStringList menus;
        for (QAction* menu : Cable->MainMenu1->actions()) menus << menu->text();
        QCOMPARE(menus.indexOf("&Calculation"), menus.indexOf(Cable->File1->menuAction()->text()) + 1);
        QCOMPARE(menus.indexOf("&Calculation") + 1, menus.indexOf(Cable->Help1->menuAction()->text()));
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
        for (const char* shown :
             {"Project: Pump house", "= 100 x 1000 / (400 x 0.8 x 1.732) = 180.427251732102 A",
              "Choice: 1 run of 1x35mm2.", "1x150mm2  12.125 V > 12 V", "Choice: 3 runs of 1x185mm2, 10.625 V.",
              "= 100 x 10.625 / 400 = 2.65625 %", "Recommended       n = 3  11 x 1x185mm2"})
            QVERIFY2(sheet.contains(shown), shown);

        // The chart: every copper size, the recommendation and the current's choice picked out.
        QChart* chart = window()->chart->chart();
        auto* sizes = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        QVERIFY(sizes);
        QCOMPARE(sizes->count(), 16);
        QCOMPARE(sizes->categories().first(), QString("1x1.5mm2"));
        QCOMPARE(sizes->categories().last(), QString("1x300mm2"));
        const int at185 = sizes->categories().indexOf("1x185mm2");
        const int at35 = sizes->categories().indexOf("1x35mm2");
        QStackedBarSeries* bars = nullptr;
        QScatterSeries* capacity = nullptr;
        for (QAbstractSeries* s : chart->series()) {
            if (!bars) bars = qobject_cast<QStackedBarSeries*>(s);
            if (!capacity) capacity = qobject_cast<QScatterSeries*>(s);
        }
        QVERIFY(bars && capacity);
        QBarSet* recommended = bars->barSets().at(1);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(recommended->at(i), i == at185 ? 10.625 : 0.0);
            QCOMPARE(bars->barSets().at(0)->at(i) == 0, i == at185);
        }
        QCOMPARE(capacity->points(), QList<QPointF>{QPointF(at35, 185)});
        for (const char* legend : {"Recommended:&nbsp;3&nbsp;runs&nbsp;of&nbsp;1x185mm2",
                                   "Chosen&nbsp;by&nbsp;current&nbsp;capacity:&nbsp;1x35mm2", "Permitted&nbsp;drop&nbsp;12&nbsp;V"})
            QVERIFY2(window()->legend->text().contains(legend), legend);
    }

    void updatedOnEveryGo() {
        calculateWorkedExample();
        Cable->ShowWorking1->trigger();
        typeInto(Cable->DU1, "5");
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(window()->state(), WorkingWindow::State::Current);
        QCOMPARE(Cable->vcross1->text(), QString("1x150mm2"));
        QVERIFY(sheetText().contains("Choice: 2 runs of 1x150mm2"));
        QVERIFY(window()->legend->text().contains("2&nbsp;runs&nbsp;of&nbsp;1x150mm2"));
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
        QCOMPARE(sheetText(), before);  // the last working stays on view

        Asker asker;
        Cable->ExportSheet1->trigger();
        QCOMPARE(boxTexts(), QStringList{QString("message: ") + ChangedSinceExportText});
        QVERIFY(asker.proposed.isEmpty());
    }

    void changingBackIsNoChange() {
        calculateWorkedExample();
        typeInto(Cable->power, "120");
        QCOMPARE(window()->state(), WorkingWindow::State::FieldsChanged);
        typeInto(Cable->power, "100");
        QCOMPARE(window()->state(), WorkingWindow::State::Current);
    }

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
        QCOMPARE(asker.proposed, QStringList{QDir::current().filePath("Pump house.pdf")});
        QCOMPARE(namesIn(folder.path()), QStringList{"sheet.pdf"});  // no temporary file left

        const QString info = run("pdfinfo", {asker.answer});
        const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts \(A4\))").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY(qAbs(size.captured(1).toDouble() - 595.276) < 1 && qAbs(size.captured(2).toDouble() - 841.89) < 1);

        const QString text = run("pdftotext", {asker.answer, "-"});
        for (const QString& shown :
             {QString("cablecalc " CABLECALC_TEST_VERSION), QDate::currentDate().toString(Qt::ISODate),
              QString("Project: Pump house"), QString("180.427251732102 A"), QString("3 runs of 1x185mm2, 10.625 V"),
              QString("2.65625 %"), QString("11 x 1x185mm2"), QString("4 x 1x35mm2"),
              // the chart's own texts: it is drawn as text and lines, not as a picture
              QString("Voltage drop (V)"), QString("Current (A)"), QString("1x240mm2")})
            QVERIFY2(text.contains(shown), qPrintable(shown));
        QCOMPARE(run("pdfimages", {"-list", asker.answer}).count('\n'), 2);  // the heading only
    }

    void cancelledDialogWritesNothing() {
        QTemporaryDir folder;
        calculateWorkedExample();
        Asker asker;  // answers nothing
        Cable->ExportSheet1->trigger();
        QCOMPARE(asker.proposed.size(), 1);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(namesIn(folder.path()), QStringList());
    }

    // As for every file of the program, a mask is no file name.
    void maskIsNoFileName() {
        QTemporaryDir folder;
        calculateWorkedExample();
        Asker asker;
        asker.answer = folder.filePath("*.pdf");
        Cable->ExportSheet1->trigger();
        QCOMPARE(boxTexts(), QStringList{"error: Invalid filename."});
        QCOMPARE(namesIn(folder.path()), QStringList());
    }

    // A failed export shows the error box, leaves an older file as it was and nothing else.
    void failedExportLeavesNoFile_data() {
        QTest::addColumn<bool>("lockedFolder");
        QTest::newRow("folder that cannot be written") << true;
        QTest::newRow("file size limit reached while writing") << false;
    }
    void failedExportLeavesNoFile() {
        QFETCH(bool, lockedFolder);
        QTemporaryDir root;
        QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther);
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
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
            // Root writes anywhere: act as nobody for the export.
            const bool asRoot = ::geteuid() == 0;
            if (asRoot) QVERIFY(::seteuid(65534) == 0);
            Cable->ExportSheet1->trigger();
            if (asRoot) QVERIFY(::seteuid(0) == 0);
        } else {
            rlimit saved{};
            QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
            rlimit small = saved;
            small.rlim_cur = 2000;
            const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
            Cable->ExportSheet1->trigger();
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, oldHandler);
        }
        const QList<ShownBox> boxes = takeRecordedBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().kind, ShownBox::Kind::Error);
        QVERIFY2(boxes.first().text.startsWith(target + ": "), qPrintable(boxes.first().text));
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
        guitest::endProgram();
        guitest::startProgram();
        QVERIFY(!Cable->findChild<WorkingWindow*>());
        calculateWorkedExample();
        if (changedSince) typeInto(Cable->power, "120");
        QVERIFY(!Cable->findChild<WorkingWindow*>());

        Cable->ShowWorking1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->state(), changedSince ? WorkingWindow::State::FieldsChanged : WorkingWindow::State::Current);
        QVERIFY(sheetText().contains("Choice: 3 runs of 1x185mm2, 10.625 V."));
        // and follows the fields from then on
        typeInto(Cable->power, changedSince ? "100" : "120");
        QCOMPARE(window()->state(), changedSince ? WorkingWindow::State::Current : WorkingWindow::State::FieldsChanged);
        QCOMPARE(Cable->findChildren<WorkingWindow*>().size(), 1);
    }
};

QTEST_MAIN(WorkingTest)
#include "working_test.moc"
