// The schedule window: sizing as cablesize --batch does, files kept byte for byte, editing as
// in a spreadsheet with undo, sort and filter over the file's order, the working pane, the
// main window's part, unsaved changes, print and PDF.

#include "guitest.h"
#include "support/checkedschedule.h"

#include "core/schedule/csvreader.h"
#include "core/schedule/schedulesizing.h"
#include "core/working/working.h"
#include "gui/schedule/frozencolumn.h"
#include "gui/schedule/networkpane.h"
#include "gui/schedule/openschedules.h"
#include "gui/schedule/schedulefile.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/scheduleproxy.h"
#include "gui/schedule/scheduletitle.h"
#include "gui/schedule/scheduleview.h"
#include "gui/schedule/schedulewindow.h"
#include "gui/schedule/tsv.h"
#include "gui/userguide/userguide.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeView>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <map>

using namespace cablecalc;
using guitest::boxTexts;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program's standard output; empty when it fails to run.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return {};
    return process.readAllStandardOutput();
}

QByteArray text(ScheduleWindow* w) { return QByteArray::fromStdString(w->model()->document().bytes()); }

// The file's rows as the CSV reader gives them, header first.
QList<QStringList> csvRows(const QByteArray& bytes) {
    std::size_t at = 0;
    CsvReader reader([&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, static_cast<std::size_t>(bytes.size()) - at);
        std::copy_n(bytes.data() + at, n, buffer);
        at += n;
        return n;
    });
    QList<QStringList> rows;
    CsvRecord record;
    while (reader.next(record)) {
        QStringList cells;
        for (const auto cell : record.cells)
            cells << QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
        rows << cells;
    }
    return rows;
}

// A network: a transformer, two boards, a withstand check taking the network's fault, a row
// fed from a board nobody supplies and one with a cell the network cannot read.
const QByteArray Network =
    "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,kind,supplies,fed_from,sr_kva,uk_pct,ur_pct,"
    "load_kind,device_a,device_kind,device_ka,insulation,fault_s,pe_mm2\n"
    "T1,,,400,,,,,,,,transformer,MSB,,500,4,1,,,,,,,\n"
    "DB1 feeder,120,60,400,2,0.85,1,1,0,0,0,,DB1,MSB,,,,,250,breaker,25,xlpe,0.2,\n"
    "M1 pump,30,80,400,3,0.85,1,1,0,0,0,,,MSB,,,,,63,breaker,25,pvc,0.4,\n"
    "L1 lighting,2,40,230,3,1,1,1,1,0,0,,,DB1,,,,lighting,16,breaker,10,,,\n"
    "X1 stray,1,20,400,3,1,1,1,0,0,0,,,DB9,,,,,10,breaker,10,,,\n"
    "M2 pump,30,80,400,3,0.85,1,1,0,0,0,,,MSB,,,,,63,breaker,25,pvc,0.4,abc\n";
enum NetworkRow { T1, Db1, M1, L1 };

const QByteArray Small =
    "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,tag\n"
    "Pump house,100,500,400,3,0.8,1,1,0,0,0,P-1\n"
    "Boiler,12,40,230,3,0.9,1,1,ac1,air,1,B-2\n"
    "Bad factor,10,40,400,3,1.2,1,1,0,1,0,X-3\n";

// The drop above the permitted alone, with an overload that fails too, and neither.
const QByteArray DropAbove =
    "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,device_a,device_kind\n"
    "Long feeder,160,0.85,0.75,0.94,200,400,4,0,0,5,,\n"
    "Long and unprotected,160,0.85,0.75,0.94,200,400,4,0,0,5,5000,breaker\n"
    "Plain,100,0.8,1,1,500,400,3,0,0,0,,\n"
    "Bad factor,100,2,1,1,500,400,3,0,0,0,,\n";

bool marked(QLineEdit* edit) {
    return !edit->toolTip().isEmpty() && edit->palette().color(QPalette::Base) == QColor(0xb0, 0x1c, 0x1c);
}

// The checks' inputs in a schedule (see support/checkedschedule.h).
const QByteArray Checked = testsupport::CheckedSchedule;

// Types into the current cell as a user does: the first key opens the editor, the rest
// and Enter go to the editor, which has the focus.
void typeIntoCell(QAbstractItemView* view, const QString& text) {
    QTest::keyClick(view, text.at(0).toLatin1());
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != view);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the delegate commits from the event loop
}

struct Fixture {
    QTemporaryDir folder;
    QString path;
    ScheduleWindow* window = nullptr;

    explicit Fixture(const QByteArray& bytes = Small, const QString& name = "plant.csv") {
        path = folder.filePath(name);
        writeBytes(path, bytes);
        // Read in the background as every open is: done when shown whole or closed.
        const QPointer<ScheduleWindow> opened = openScheduleWindow(path);
        const bool read = QTest::qWaitFor([&] { return !opened || !opened->isLoading(); }, 60000);
        window = read && opened && opened->isVisible() ? opened.data() : nullptr;
    }
    ~Fixture() {
        if (window) {
            window->undoStack()->setClean();
            window->close();
            delete window;
        }
    }
    ScheduleModel* model() const { return window->model(); }
    ScheduleView* view() const { return window->view(); }
    int column(ScheduleColumn c) const { return model()->columnOf(c); }
    void select(int row, int column) const { view()->setCurrentIndex(view()->model()->index(row, column)); }
};

// Answers the file dialogs in a test, and notes what they were asked.
struct Asker {
    QString answer;
    QList<SchedulePath> asked;
    Asker() {
        setSchedulePathAsker([this](QWidget*, SchedulePath kind, const QString&) {
            asked << kind;
            return answer;
        });
    }
    ~Asker() { setSchedulePathAsker({}); }
};

}  // namespace

class ScheduleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());  // recent schedules kept apart
        guitest::startProgram();
    }
    void cleanupTestCase() { guitest::endProgram(); }
    void cleanup() {
        setRecordedSaveChoice(SaveChoice::Cancel);
        const QStringList left = boxTexts();
        QVERIFY2(left.isEmpty(), qPrintable(left.join('\n')));
    }

    void mainWindowHasAScheduleMenu() {
        QStringList titles;
        for (QAction* a : Cable->MainMenu1->actions()) titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "&Calculation", "&Schedule", "&Help"}));
        QCOMPARE(Cable->NewSchedule1->text(), QString("&New Schedule"));
        QCOMPARE(Cable->NewSchedule1->shortcut(), QKeySequence("Ctrl+Shift+N"));
        QCOMPARE(Cable->OpenSchedule1->text(), QString("&Open Schedule..."));
        QCOMPARE(Cable->OpenSchedule1->shortcut(), QKeySequence("Ctrl+Shift+O"));
        QCOMPARE(Cable->AddToSchedule1->text(), QString("&Add Circuit to Schedule"));
    }

    // Every result text of every row as cablesize --batch writes it, after opening and after
    // edits that change rows (the edited file sized again by cablesize).
    void resultsAreThoseOfBatch() {
        QTemporaryDir folder;
        const QString file = folder.filePath("mixed.csv");
        QCOMPARE(QProcess::execute("python3", {MAKE_SCHEDULE_PATH, "300", file}), 0);
        Fixture f(readBytes(file), "mixed.csv");
        QVERIFY(f.window);
        ScheduleModel* m = f.model();
        QCOMPARE(m->rowCount(), 300);
        compareWithBatch(f);

        // Edits: a factor out of range, a supply changed under its cable, a row emptied.
        m->changeCells({{5, f.column(ScheduleColumn::Pf), "1.2"},
                        {6, f.column(ScheduleColumn::Supply), "2"},
                        {7, f.column(ScheduleColumn::Power), "7.5"},
                        {8, f.column(ScheduleColumn::Cable), "9"}},
                       "edits");
        m->addRows(10, {{"New", "5", "30", "400", "3", "0.8", "1", "1", "0", "1", "1"}}, "add");
        QVERIFY(f.window->saveTo(f.path));
        compareWithBatch(f);
        QCOMPARE(m->displayText(5, m->resultColumn(ScheduleModel::Result::Message)), QString("Invalid Cos(PHI)"));
    }

    // A network's rows as cablesize --batch writes them, its own columns too, after opening
    // and after an edit upstream.
    void networkResultsAreThoseOfBatch() {
        Fixture f(Network, "network.csv");
        QVERIFY(f.window);
        compareWithBatch(f);
        QVERIFY(f.model()->setData(f.model()->index(T1, f.model()->inputColumnCount() - 10), "250", Qt::EditRole));
        QVERIFY(f.window->saveTo(f.path));
        compareWithBatch(f);
    }

    // The Network pane: the core's tree beside the table, each node's figures as the table
    // shows them; a row chosen in either is chosen in the other.
    void networkPaneShowsTheTreeAndFollowsTheTable() {
        Fixture f(Network, "network.csv");
        QVERIFY(f.window);
        QDockWidget* dock = f.window->findChild<QDockWidget*>("networkPane");
        QVERIFY(dock && dock->isVisible());
        QVERIFY(f.window->viewMenu->actions().contains(f.window->networkAction));
        QCOMPARE(f.window->networkAction->text(), QString("&Network"));
        NetworkPane* pane = f.window->networkPane();
        QTreeView* tree = pane->tree();
        const QAbstractItemModel* nodes = tree->model();
        QStringList headers;
        for (int c = 0; c < nodes->columnCount(); ++c) headers << nodes->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Name", "Ik3 (kA)", "Ik1 (kA)", "Total drop (%)"}));
        QCOMPARE(nodes->rowCount(), 1);
        const QModelIndex source = nodes->index(0, 0);
        QCOMPARE(source.data().toString(), QString("T1"));
        QCOMPARE(nodes->rowCount(source), 2);
        const QModelIndex board = nodes->index(0, 0, source);
        QCOMPARE(board.data().toString(), QString("DB1 feeder"));
        QCOMPARE(nodes->index(1, 0, source).data().toString(), QString("M1 pump"));
        QCOMPARE(nodes->rowCount(board), 1);
        const QModelIndex lighting = nodes->index(0, 0, board);
        QCOMPARE(pane->rowOf(lighting), int(L1));

        // Each figure as the table shows it, to 0.01.
        ScheduleModel* m = f.model();
        const auto tableText = [&](int row, const char* name) {
            const auto names = networkResultColumns();
            const auto at = std::find_if(names.begin(), names.end(), [&](const char* n) { return QString(n) == name; });
            return m->displayText(row, m->inputColumnCount() + ScheduleModel::ResultCount + int(at - names.begin()));
        };
        QCOMPARE(lighting.siblingAtColumn(1).data().toString(), tableText(L1, "ik3_ka"));
        QCOMPARE(lighting.siblingAtColumn(2).data().toString(), tableText(L1, "ik1_ka"));
        QCOMPARE(lighting.siblingAtColumn(3).data().toString(), tableText(L1, "drop_total_pct"));
        QVERIFY(QRegularExpression("^\\d+\\.\\d\\d$").match(tableText(L1, "ik3_ka")).hasMatch());

        f.view()->goToFileRow(L1);
        QCOMPARE(pane->rowOf(tree->currentIndex()), int(L1));
        tree->setCurrentIndex(pane->nodeOf(M1));
        QCOMPARE(f.view()->currentFileRow(), int(M1));
        QCOMPARE(pane->rowOf(tree->currentIndex()), int(M1));
        f.view()->goToFileRow(4);  // refused: no node
        QVERIFY(!tree->currentIndex().isValid());

        // An edit upstream: the tree shows the new figures, its current node kept.
        f.view()->goToFileRow(L1);
        const int ik3 = m->inputColumnCount() + ScheduleModel::ResultCount + 1;
        const QString before = m->fullText(L1, ik3);
        QVERIFY(m->setData(m->index(T1, m->inputColumnCount() - 10), "250", Qt::EditRole));
        QVERIFY(m->fullText(L1, ik3) != before);
        QCOMPARE(pane->nodeOf(L1).siblingAtColumn(1).data(Qt::ToolTipRole).toString(), m->fullText(L1, ik3));
        QCOMPARE(pane->rowOf(tree->currentIndex()), int(L1));

        // The feeder taken out: its board's circuit leaves the tree, the rows below move up.
        m->removeRowsAt({Db1}, "Delete Rows");
        QCOMPARE(pane->nodeOf(M1 - 1).data().toString(), QString("M1 pump"));
        QVERIFY(!pane->nodeOf(L1 - 1).isValid());
        QCOMPARE(nodes->rowCount(nodes->index(0, 0)), 1);
        f.window->undoStack()->undo();
        QCOMPARE(pane->nodeOf(L1).data().toString(), QString("L1 lighting"));
        QCOMPARE(pane->nodeOf(L1).parent(), pane->nodeOf(Db1));
    }

    // Show Working for a network row: the sizing's sheet, then the network's section; a source
    // has the section alone.
    void networkWorkingFollowsTheRow() {
        Fixture f(Network, "network.csv");
        QVERIFY(f.window);
        QVERIFY(f.window->workingPane()->isVisible());
        f.view()->goToFileRow(L1);
        QString text = f.window->workingText()->toPlainText();
        QVERIFY2(text.startsWith("Calculation sheet\n"), qPrintable(text));
        QVERIFY2(text.contains("\nNetwork\n-------\n  Path: T1 > MSB > DB1 > L1 lighting.\n"), qPrintable(text));
        QVERIFY(text.contains("DB1 feeder: 60 m, 1 run of 70 mm2: R20"));
        QVERIFY(text.contains("Ik1 = c min x U0 / Zs"));
        f.view()->goToFileRow(T1);
        text = f.window->workingText()->toPlainText();
        QVERIFY2(text.startsWith("Row 1 is a source: it is not sized.\n\nNetwork\n"), qPrintable(text));
        QVERIFY(text.contains("Path: T1 > MSB."));
    }

    void networkPaneSaysWhenThereIsNoNetwork() {
        Fixture f;
        QVERIFY(f.window);
        QDockWidget* dock = f.window->findChild<QDockWidget*>("networkPane");
        QVERIFY(dock && !dock->isVisible());
        f.window->networkAction->trigger();
        QVERIFY(dock->isVisible());
        QVERIFY(f.window->networkPane()->emptyLabel()->isVisible());
        QCOMPARE(f.window->networkPane()->emptyLabel()->text(),
                 QString("No network: this schedule has no fed_from column."));
        QVERIFY(!f.window->networkPane()->tree()->isVisible());
    }

    void openAndSaveKeepTheBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("LF") << Small;
        QTest::newRow("CR LF") << QByteArray(Small).replace("\n", "\r\n");
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + QByteArray(Small).replace("\n", "\r\n");
        QTest::newRow("quoted cells, extra columns first") << QByteArray(
            "from,project,note,power,distance,voltage,drop,pf,gf,tf\n"
            "MDB-1,\"Pump, north\",\"two\nlines\",100,500,400,3,0.8,1,1\n"
            "MDB-2,\"Say \"\"hi\"\"\",,5,50,230,3,1,1,1\n");
        QTest::newRow("needless quotes, blank lines") << QByteArray(
            "\"project\",power,distance,voltage,drop,pf,gf,tf\r\n\r\n\"Pump\",\"100\",500,400,3,0.8,1,1\r\n\r\n");
        QTest::newRow("header only") << QByteArray("project,power,tag\n");
        QTest::newRow("semicolons, decimal commas") << QByteArray(
            "project;power;distance;voltage;drop;pf;gf;tf;note\r\n"
            "Pump;100;500;400;3;0,8;1;1;\"a;b, c\"\r\n");
    }

    // A ';' file's decimal commas are read as points: its rows size as the ',' file's do.
    void semicolonFileSizesAsTheCommaFile() {
        Fixture comma("project,power,distance,voltage,drop,pf,gf,tf,cable\nPump,100,500,400,2.5,0.8,1,1,0\n");
        Fixture semi("project;power;distance;voltage;drop;pf;gf;tf;cable\nPump;100;500;400;2,5;0,8;1;1;0\n",
                     "semi.csv");
        QVERIFY(comma.window && semi.window);
        QCOMPARE(semi.model()->status(0), RowStatus::VoltageDrop);
        QCOMPARE(semi.model()->resultCells(0), comma.model()->resultCells(0));
    }
    void openAndSaveKeepTheBytes() {
        QFETCH(QByteArray, bytes);
        Fixture f(bytes);
        QVERIFY(f.window);
        QVERIFY(f.window->saveTo(f.folder.filePath("again.csv")));
        QCOMPARE(readBytes(f.folder.filePath("again.csv")), bytes);
        QVERIFY(!f.window->isWindowModified());
        QCOMPARE(f.window->windowTitle(), QString("again.csv[*] - Cable Schedule"));
    }

    // The title block travels beside the schedule: a change is one undo step that makes the
    // schedule unsaved, Save writes it beside the file, Open reads it back, the CSV keeps its bytes.
    void titleBlockRoundTripsBesideTheSchedule() {
        TitleBlock block;
        block.project = "Plant 3";
        block.documentNumber = "E-CS-0042";
        block.revision = "C";
        {
            Fixture f;
            QVERIFY(f.window);
            f.window->title()->change(f.window->undoStack(), block);
            QVERIFY(f.window->isWindowModified());
            f.window->undoStack()->undo();
            QVERIFY(!f.window->isWindowModified());
            QVERIFY(f.window->title()->block().empty());
            f.window->undoStack()->redo();
            QVERIFY(f.window->saveTo(f.path));
            QCOMPARE(readBytes(f.path), QByteArray(Small));
            QVERIFY(QFileInfo::exists(f.path + ".title"));
        }
        QTemporaryDir folder;
        const QString path = folder.filePath("plant.csv");
        writeBytes(path, Small);
        writeBytes(path + ".title", "cablecalc title block 1\nproject=Plant 3\ndocument=E-CS-0042\nrevision=C\n");
        Fixture f(Small);
        QVERIFY(f.window);
        QVERIFY(f.window->title()->block().empty());  // the fixture's own folder has none
        QVERIFY(f.window->openFile(path));
        QCOMPARE(f.window->title()->block(), block);
        QVERIFY(!f.window->isWindowModified());
    }

    // A file beside the schedule that is no title block is said once on opening and never
    // written over by a save, until the title block is changed.
    void aFileThatIsNoTitleBlockIsKept() {
        QTemporaryDir folder;
        const QString path = folder.filePath("plant.csv");
        writeBytes(path, Small);
        writeBytes(path + ".title", "notes of my own\n");
        Fixture f(Small);
        QVERIFY(f.window);
        QVERIFY(f.window->openFile(path));
        const QStringList said = boxTexts();
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().contains("could not be read, and is kept as it is"), qPrintable(said.front()));
        QVERIFY(f.window->saveTo(path));
        QCOMPARE(readBytes(path + ".title"), QByteArray("notes of my own\n"));
    }

    // An edit is written in the file's own way (separator, quoting, line end); undoing every
    // change gives back the file as read, needless quotes included.
    void editsKeepTheFilesWayAndUndoGivesItBack() {
        const QByteArray bytes =
            "\"project\";power;distance;voltage;drop;pf;gf;tf;cable;note\r\n"
            "\"Pump\";\"100\";500;400;3;0,8;1;1;0;\"x\"\r\n"
            "Fan;2,5;40;230;3;1;1;1;0;\"a;b\"\r\n";
        Fixture f(bytes);
        QVERIFY(f.window);
        const int note = f.model()->columnCount() - ScheduleModel::ResultCount - 1;
        f.model()->setData(f.model()->index(0, note), "c;d", Qt::EditRole);
        f.model()->setData(f.model()->index(1, f.column(ScheduleColumn::Power)), "3,5", Qt::EditRole);
        QCOMPARE(text(f.window), QByteArray("\"project\";power;distance;voltage;drop;pf;gf;tf;cable;note\r\n"
                                            "\"Pump\";\"100\";500;400;3;0,8;1;1;0;\"c;d\"\r\n"
                                            "Fan;3,5;40;230;3;1;1;1;0;\"a;b\"\r\n"));
        QCOMPARE(f.model()->status(1), RowStatus::VoltageDrop);
        f.model()->removeRowsAt({0, 1}, "Delete Rows");
        f.model()->addRows(0, {{"New", "1,5"}}, "Add");
        QCOMPARE(text(f.window),
                 QByteArray("\"project\";power;distance;voltage;drop;pf;gf;tf;cable;note\r\nNew;1,5;;;;;;;;\r\n"));
        while (f.window->undoStack()->canUndo()) f.window->undoAction->trigger();
        QCOMPARE(text(f.window), bytes);
        QVERIFY(f.window->saveTo(f.path));
        QCOMPARE(readBytes(f.path), bytes);
    }

    void malformedFileOpensNothing_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("row too wide") << QByteArray("project,power\nA,1\nB,2,3\n") << "line 3";
        QTest::newRow("broken quote") << QByteArray("project,power\nA,1\n\"B,2\n") << "line 3";
        QTest::newRow("column twice") << QByteArray("power,project,power\n") << "'power' appears twice";
        QTest::newRow("empty") << QByteArray() << "no header row";
    }
    void malformedFileOpensNothing() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const int before = scheduleWindows().size();
        Fixture f(bytes);
        QVERIFY(!f.window);
        QCOMPARE(scheduleWindows().size(), before);
        const QStringList boxes = boxTexts();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("error: ") && boxes.first().contains(error), qPrintable(boxes.first()));
    }

    // A column named almost as one of ours is named in a box with the column it resembles.
    void lookalikeColumnsAreNamedOnOpening() {
        Fixture f("project,Power,distanse,voltage,drop,pf,gf,tf,cable\nPump,100,500,400,3,0.8,1,1,0\n");
        QVERIFY(f.window);
        QCOMPARE(boxTexts(), QStringList{"message: column 'Power' is not read as 'power' (carried through as it is)\n"
                                         "column 'distanse' is not read as 'distance' (carried through as it is)"});
        QCOMPARE(f.model()->displayText(0, f.model()->resultColumn(ScheduleModel::Result::Status)),
                 QString("rejected"));
    }

    // Choices show the main window's item texts, the cable list following the row's supply;
    // an item text typed or picked is kept as its index.
    void choicesShowItemTexts() {
        Fixture f;
        ScheduleModel* m = f.model();
        const int supply = f.column(ScheduleColumn::Supply), laying = f.column(ScheduleColumn::Laying),
                  cable = f.column(ScheduleColumn::Cable);
        QCOMPARE(m->displayText(1, supply), QString("AC Single Phase"));
        QCOMPARE(m->displayText(1, laying), QString("In Air"));
        QCOMPARE(m->displayText(1, cable), QString::fromStdString(cableItemsForSupply(1)->at(1)).trimmed());
        QCOMPARE(m->choiceItems(1, cable).size(), 2);
        QCOMPARE(m->choiceItems(0, cable).size(), 6);

        QVERIFY(m->setData(m->index(0, supply), "DC", Qt::EditRole));
        QCOMPARE(m->cellText(0, supply), QString("2"));
        QCOMPARE(m->choiceItems(0, cable).size(), 2);
        QVERIFY(m->setData(m->index(0, laying), "in air", Qt::EditRole));
        QCOMPARE(m->cellText(0, laying), QString("1"));
        QVERIFY(m->setData(m->index(0, supply), "ac3", Qt::EditRole));  // a name the format knows stays
        QCOMPARE(m->displayText(0, supply), QString("AC 3 Phase"));
    }

    void statusReadsInWordsAndSummary() {
        Fixture f;
        ScheduleModel* m = f.model();
        const int status = m->resultColumn(ScheduleModel::Result::Status);
        QCOMPARE(m->displayText(2, status), QString("rejected"));
        QCOMPARE(m->displayText(0, status), QString("voltage drop"));
        QCOMPARE(m->data(m->index(2, 0), Qt::AccessibleDescriptionRole).toString(), QString("rejected"));
        QCOMPARE(m->data(m->index(2, status), Qt::ToolTipRole).toString(), QString("rejected: Invalid Cos(PHI)"));
        QCOMPARE(m->data(m->index(0, 1), Qt::AccessibleTextRole).toString(), QString("Power (kW): 100"));
        QVERIFY(m->data(m->index(2, 0), Qt::BackgroundRole).isValid());
        QVERIFY(!m->data(m->index(0, 0), Qt::BackgroundRole).isValid());
        QCOMPARE(f.window->summaryLabel()->text(), QString("3 row(s), 1 rejected, 0 above the permitted drop"));
        m->changeCells({{2, f.column(ScheduleColumn::Pf), "0.8"}}, "fix");
        QCOMPARE(f.window->summaryLabel()->text(), QString("3 row(s), 0 rejected, 0 above the permitted drop"));
    }

    // A failed check is a status of its own: word, icon, colour, tooltip, screen reader, summary
    // and filter; the drop above the permitted keeps its own; the results are --batch's.
    void failedCheckIsAStatusOfItsOwn() {
        Fixture f(Checked, "checked.csv");
        ScheduleModel* m = f.model();
        compareWithBatch(f);
        const int status = m->resultColumn(ScheduleModel::Result::Status);
        const int checks = m->resultColumn(ScheduleModel::Result::Checks);
        QCOMPARE(m->headerData(checks, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Checks"));
        const struct {
            RowStatus status;
            const char* word;
            const char* checks;
        } rows[] = {
            {RowStatus::VoltageDrop, "voltage drop", "ok"},
            {RowStatus::CheckFailed, "check failed, to install: larger",
             "short-circuit withstand; overload protection"},
            {RowStatus::DropAbovePermitted, "drop above permitted, to install: larger",
             "voltage drop above the permitted; short-circuit withstand not asked: give the fault clearing time t or "
             "the let-through energy I2t"},
            {RowStatus::VoltageDrop, "voltage drop",
             "overload protection not asked: give the device rating In. Fault clearing time t must be a number from "
             "0.01 to 5 s."},
            {RowStatus::Rejected, "rejected", ""},
        };
        for (int r = 0; r < 5; ++r) {
            QCOMPARE(m->status(r), rows[r].status);
            QCOMPARE(m->displayText(r, status), QString(rows[r].word));
            QCOMPARE(m->displayText(r, checks), QString(rows[r].checks));
        }
        QCOMPARE(m->data(m->index(1, 0), Qt::AccessibleDescriptionRole).toString(),
                 QString("check failed: short-circuit withstand; overload protection"));
        QCOMPARE(m->data(m->index(1, checks), Qt::AccessibleTextRole).toString(),
                 QString("Checks: short-circuit withstand; overload protection"));
        QCOMPARE(m->data(m->index(1, status), Qt::ToolTipRole).toString(),
                 QString("check failed: short-circuit withstand; overload protection"));
        QCOMPARE(m->data(m->index(0, 0), Qt::AccessibleDescriptionRole).toString(), QString("voltage drop"));
        QCOMPARE(m->data(m->index(4, 0), Qt::AccessibleDescriptionRole).toString(), QString("rejected"));
        // Its colour and icon are its own, apart from the rejected row's and the drop's.
        const auto brush = [&](int r) { return m->data(m->index(r, 0), Qt::BackgroundRole).value<QBrush>().color(); };
        QVERIFY(brush(1).isValid() && brush(1) != brush(2) && brush(1) != brush(4));
        const auto icon = [&](int r) {
            return m->data(m->index(r, status), Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
        };
        QVERIFY(!icon(1).isNull() && icon(1) != icon(2) && icon(1) != icon(4) && icon(1) != icon(0));

        QCOMPARE(f.window->summaryLabel()->text(),
                 QString("5 row(s), 1 rejected, 1 above the permitted drop, 1 failing a check"));
        f.window->statusFilter()->setCurrentIndex(4);
        QCOMPARE(f.window->statusFilter()->currentText(), QString("Check failed"));
        QCOMPARE(f.window->proxy()->rowCount(), 1);
        QCOMPARE(f.window->proxy()->index(0, 0).data().toString(), QString("Unprotected"));
        // An edit that makes the device fit the cable takes the row out of the count.
        m->changeCells({{1, f.column(ScheduleColumn::FaultKa), ""}, {1, f.column(ScheduleColumn::DeviceA), "200"}},
                       "fix");
        QCOMPARE(m->status(1), RowStatus::VoltageDrop);
        QCOMPARE(f.window->proxy()->rowCount(), 0);
        QCOMPARE(f.window->summaryLabel()->text(),
                 QString("5 row(s), 1 rejected, 1 above the permitted drop, 0 failing a check"));
        f.window->statusFilter()->setCurrentIndex(0);
    }

    // Every status cell shows its icon as the schedule opens, before any sort, and after a sort and
    // back to the file's order: the icon's own fill colour is painted in the cell.
    void everyStatusCellHasItsIconOnOpen() {
        Fixture f(Checked, "checked.csv");
        ScheduleView* view = f.view();
        ScheduleModel* m = f.model();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        const int status = m->resultColumn(ScheduleModel::Result::Status);
        const auto fill = [](RowStatus s) {
            switch (s) {
                case RowStatus::VoltageDrop:
                case RowStatus::CurrentCapacity: return QColor(0x2e, 0x7d, 0x32);
                case RowStatus::DropAbovePermitted: return QColor(0xb2, 0x6a, 0x00);
                case RowStatus::CheckFailed: return QColor(0x6a, 0x1b, 0x9a);
                case RowStatus::Rejected: break;
            }
            return QColor(0xc6, 0x28, 0x28);
        };
        const auto iconsShown = [&] {
            QStringList missing;
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QModelIndex index = view->model()->index(r, status);
                view->scrollTo(index);
                const QRect cell = view->visualRect(index);
                const QImage shot = view->viewport()->grab(cell).toImage();
                const int row = f.window->proxy()->mapToSource(index).row();
                const QColor colour = fill(m->status(row));
                bool found = false;
                for (int y = 0; y < shot.height() && !found; ++y)
                    for (int x = 0; x < shot.width() && !found; ++x) found = shot.pixelColor(x, y) == colour;
                if (!found) missing << QString::number(row + 1);
            }
            return missing;
        };
        QCOMPARE(iconsShown(), QStringList());
        view->sortByColumn(status, Qt::AscendingOrder);
        QCOMPARE(iconsShown(), QStringList());
        f.window->fileOrderAction->trigger();
        QCOMPARE(iconsShown(), QStringList());
    }

    // A row failing a check with its drop above the permitted is in both counts and both filters;
    // each count is the number of rows its filter shows.
    void dropAboveIsReadFromTheDropCheck() {
        Fixture f(DropAbove, "dropabove.csv");
        ScheduleModel* m = f.model();
        const int checks = m->resultColumn(ScheduleModel::Result::Checks);
        QCOMPARE(m->status(1), RowStatus::CheckFailed);
        QCOMPARE(m->displayText(1, checks), QString("overload protection; voltage drop above the permitted"));
        QCOMPARE(f.window->summaryLabel()->text(),
                 QString("4 row(s), 1 rejected, 2 above the permitted drop, 1 failing a check"));
        const ScheduleModel::Summary s = m->summary();
        const struct {
            int filter;
            int count;
            QStringList circuits;
        } filters[] = {
            {2, s.dropAbove, {"Long feeder", "Long and unprotected"}},
            {3, s.rejected, {"Bad factor"}},
            {4, s.checkFailed, {"Long and unprotected"}},
        };
        for (const auto& c : filters) {
            f.window->statusFilter()->setCurrentIndex(c.filter);
            QStringList shown;
            for (int r = 0; r < f.window->proxy()->rowCount(); ++r)
                shown << f.window->proxy()->index(r, 0).data().toString();
            QCOMPARE(shown, c.circuits);
            QCOMPARE(f.window->proxy()->rowCount(), c.count);
        }
        // An edit that brings the drop within the permitted takes the row out of the filter and the count.
        f.window->statusFilter()->setCurrentIndex(2);
        m->changeCells({{1, f.column(ScheduleColumn::Drop), "5"}}, "fix");
        QCOMPARE(f.window->proxy()->rowCount(), 1);
        QCOMPARE(m->summary().dropAbove, 1);
        QCOMPARE(m->summary().checkFailed, 1);
        f.window->statusFilter()->setCurrentIndex(0);
    }

    // The working pane's sheet holds the checks section the core writes for the row.
    void workingPaneShowsTheChecks() {
        Fixture f(Checked, "checked.csv");
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        f.select(1, 0);
        const QString sheet = f.window->workingText()->toPlainText();
        const Working working = *f.model()->rowWorking(1);
        QCOMPARE(sheet, QString::fromStdString(composeSheet(working, "Unprotected")));
        QVERIFY2(sheet.contains("Checks") && sheet.contains("Verdict: fails"), qPrintable(sheet));
    }

    // Insulation and device kind are lists of the checks dialog's texts, kept by name; the other
    // check columns are numbers with units in their headers.
    void checkColumnsReadAndEdit() {
        Fixture f(Checked, "checked.csv");
        ScheduleModel* m = f.model();
        const int insulation = f.column(ScheduleColumn::Insulation), kind = f.column(ScheduleColumn::DeviceKind);
        QStringList titles;
        for (int c = 11; c < m->inputColumnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, QStringList({"Insulation", "Fault current Ik (kA)", "Fault clearing time t (s)",
                                      "Let-through energy I²t (A²s)", "Device rating In (A)", "Device kind"}));
        QCOMPARE(m->displayText(1, insulation), QString("PVC (70 °C)"));
        QCOMPARE(m->displayText(3, kind), QString("gG fuse"));
        QCOMPARE(m->choiceItems(0, kind), QStringList({"Circuit breaker", "gG fuse"}));

        const struct {
            const char* typed;
            const char* stored;
        } edits[] = {{"XLPE/EPR (90 °C)", "xlpe"}, {"PVC", "pvc"}, {"rubber", "rubber"}, {"", ""}};
        for (const auto& e : edits) {
            QVERIFY(m->setData(m->index(0, insulation), QString(e.typed), Qt::EditRole));
            QCOMPARE(m->cellText(0, insulation), QString(e.stored));
        }
        QVERIFY(m->setData(m->index(0, insulation), QString("rubber"), Qt::EditRole));
        QCOMPARE(m->displayText(0, insulation), QString("rubber"));  // shown as typed, and said why
        QCOMPARE(m->displayText(0, m->resultColumn(ScheduleModel::Result::Checks)),
                 QString("Insulation must be pvc or xlpe."));

        // The view edits them through a list.
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        f.select(2, kind);
        f.view()->edit(f.view()->currentIndex());
        auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->count(), 2);
        box->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(m->cellText(2, kind), QString("fuse"));
    }

    // Row > Add Check Columns appends the six columns in the format's order, one undo step; a
    // schedule never given them saves as it was.
    void addCheckColumnsIsOneUndoStep() {
        Fixture f;
        ScheduleModel* m = f.model();
        QCOMPARE(m->missingCheckColumns().size(), std::size_t(6));
        QCOMPARE(f.window->summaryLabel()->text(), QString("3 row(s), 1 rejected, 0 above the permitted drop"));
        QVERIFY(f.window->rowMenu->actions().contains(f.window->addCheckColumnsAction));
        f.window->addCheckColumnsAction->trigger();
        QCOMPARE(m->inputColumnCount(), 18);
        QVERIFY(m->missingCheckColumns().empty());
        QCOMPARE(m->headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Insulation"));
        QCOMPARE(m->status(0), RowStatus::VoltageDrop);
        QCOMPARE(m->displayText(0, m->resultColumn(ScheduleModel::Result::Checks)), QString("ok"));
        QCOMPARE(f.window->undoStack()->undoText(), QString("Add Check Columns"));
        QVERIFY(f.window->summaryLabel()->text().endsWith(", 0 failing a check"));
        emit f.window->rowMenu->aboutToShow();
        QVERIFY(!f.window->addCheckColumnsAction->isEnabled());  // nothing left to add

        // A check asked in a new column sizes the row at once.
        m->changeCells(
            {{0, f.column(ScheduleColumn::DeviceA), "10"}, {0, f.column(ScheduleColumn::DeviceKind), "fuse"}},
            "device");
        QCOMPARE(m->status(0), RowStatus::CheckFailed);
        QVERIFY(f.window->saveTo(f.path));
        QByteArray expected;
        for (const QByteArray& line : Small.split('\n'))
            if (!line.isEmpty())
                expected +=
                    line + (expected.isEmpty() ? ",insulation,fault_ka,fault_s,let_through,device_a,device_kind\n"
                                               : ",,,,,,\n");
        expected.replace("P-1,,,,,,", "P-1,,,,,10,fuse");
        QCOMPARE(readBytes(f.path), expected);
        compareWithBatch(f);

        f.window->undoStack()->undo();
        f.window->undoStack()->undo();
        QCOMPARE(m->inputColumnCount(), 12);
        QCOMPARE(m->status(0), RowStatus::VoltageDrop);
        QVERIFY(f.window->saveTo(f.path));
        QCOMPARE(readBytes(f.path), Small);
        f.window->undoStack()->redo();
        QCOMPARE(m->inputColumnCount(), 18);
    }

    // A row deleted, check columns added, both undone: the rows are the file's again, the
    // window says nothing changed, and the file saves as it was read.
    void undoAcrossAddedColumnsGivesTheRowsBack() {
        Fixture f;
        f.view()->selectionModel()->select(f.view()->model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        f.window->deleteRowsAction->trigger();
        f.window->addCheckColumnsAction->trigger();
        f.window->undoAction->trigger();
        f.window->undoAction->trigger();
        ScheduleModel* m = f.model();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->cellText(0, 0), QString("Pump house"));
        QCOMPARE(m->cellText(1, 0), QString("Boiler"));
        QCOMPARE(m->status(2), RowStatus::Rejected);
        QVERIFY(!f.window->isWindowModified());
        QCOMPARE(text(f.window), Small);
        QVERIFY(f.window->saveTo(f.path));
        QCOMPARE(csvRows(readBytes(f.path)).size(), 4);
    }

    // Undo gives a cell that is not UTF-8 its own bytes back, not the replacement characters
    // it is shown with.
    void undoGivesACellItsOwnBytes() {
        const QByteArray bytes =
            "project,power,distance,voltage,drop,pf,gf,tf,cable\n"
            "\xFF\xFE\xC3,100,500,400,3,0.8,1,1,0\n";
        Fixture f(bytes);
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        f.view()->setFocus();
        f.select(0, f.column(ScheduleColumn::Project));
        typeIntoCell(f.view(), "Pump");
        QCOMPARE(f.model()->cellText(0, 0), QString("Pump"));
        f.window->undoAction->trigger();
        QVERIFY(f.window->saveTo(f.path));
        QCOMPARE(readBytes(f.path), bytes);
    }

    // A row the reader would refuse is refused when typed, pasted or given check columns,
    // with a message, and nothing changes: no cell, no row or column added, no step to undo.
    void overlongRowIsRefused_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::function<void(Fixture&)>>("change");
        using F = std::function<void(Fixture&)>;
        const QString huge(2000000, QLatin1Char('x'));
        // A row 3 bytes short of the limit (cells and a separator after each): the six empty
        // check cells would pass it.
        const QByteArray rest = ",100,500,400,3,0.8,1,1,0";
        const QByteArray nearLimit = "project,power,distance,voltage,drop,pf,gf,tf,cable\n" +
                                     QByteArray(1048576 - 3 - rest.size() - 1, 'x') + rest + "\n";
        QTest::newRow("check columns added")
            << nearLimit << F([](Fixture& f) { f.window->addCheckColumnsAction->trigger(); });
        QTest::newRow("typed") << Small << F([huge](Fixture& f) {
            QVERIFY(!f.model()->setData(f.model()->index(0, 0), huge, Qt::EditRole));
        });
        QTest::newRow("pasted at a cell") << Small << F([huge](Fixture& f) {
            f.select(1, 0);
            f.view()->pasteText(huge);
        });
        QTest::newRow("pasted past the last row") << Small << F([huge](Fixture& f) {
            f.select(2, 0);
            f.view()->pasteText("X\t1\n" + huge + "\t2\n");
        });
        QTest::newRow("cells that fit, a row that does not") << Small << F([](Fixture& f) {
            f.select(0, 0);
            f.view()->pasteText(QString(600000, QLatin1Char('a')) + "\t" + QString(600000, QLatin1Char('b')));
        });
    }
    void overlongRowIsRefused() {
        QFETCH(QByteArray, file);
        QFETCH(std::function<void(Fixture&)>, change);
        Fixture f(file);
        change(f);
        QCOMPARE(text(f.window), file);
        QCOMPARE(f.window->undoStack()->count(), 0);
        QCOMPARE(boxTexts(), QStringList{"error: A row would be longer than 1048576 bytes, which no schedule can be "
                                         "read with. Nothing was changed."});
    }

    void pasteBlock_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QList<QStringList>>("expected");  // project and power, then distance, of each row

        QTest::newRow("block at a cell") << 1 << 1 << "7\t70\r\n8\t80\r\n"
                                         << QList<QStringList>{{"Pump house", "100", "500"},
                                                               {"Boiler", "7", "70"},
                                                               {"Bad factor", "8", "80"}};
        QTest::newRow("with a header, columns by name")
            << 0 << 5 << "Distance (m)\tproject\n9\tFirst\n"
            << QList<QStringList>{{"First", "100", "9"}, {"Boiler", "12", "40"}, {"Bad factor", "10", "40"}};
        QTest::newRow("past the last row") << 2 << 0 << "C\t1\nD\t2\n\"E, quoted\"\t3\n"
                                           << QList<QStringList>{{"Pump house", "100", "500"},
                                                                 {"Boiler", "12", "40"},
                                                                 {"C", "1", "40"},
                                                                 {"D", "2", ""},
                                                                 {"E, quoted", "3", ""}};
    }
    void pasteBlock() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, clipboard);
        QFETCH(QList<QStringList>, expected);
        Fixture f;
        f.select(row, column);
        f.view()->pasteText(clipboard);
        ScheduleModel* m = f.model();
        QList<QStringList> got;
        for (int r = 0; r < m->rowCount(); ++r)
            got << QStringList{m->cellText(r, 0), m->cellText(r, 1), m->cellText(r, 2)};
        QCOMPARE(got, expected);
        QCOMPARE(f.window->undoStack()->count(), 1);  // one step to undo
    }

    // A block of thousands of rows is made ready in the background while the window answers.
    // Once in, its cells are the block's, every row's results are those cablesize --batch gives
    // for the file saved, the counts those of the rows sized afresh, and one undo takes the whole
    // block away (redo puts it back).
    void largePasteIsOneStepWithEveryRowsResults_data() {
        QTest::addColumn<bool>("over");
        QTest::addColumn<bool>("network");
        QTest::newRow("at the end, columns by name") << false << false;
        QTest::newRow("over the rows as sorted, from the current cell") << true << false;
        QTest::newRow("a network's rows, at the end") << false << true;
        QTest::newRow("over a network's rows") << true << true;
    }
    void largePasteIsOneStepWithEveryRowsResults() {
        QFETCH(bool, over);
        QFETCH(bool, network);
        QTemporaryDir folder;
        const QString file = folder.filePath("mixed.csv");
        QCOMPARE(QProcess::execute("python3", {MAKE_SCHEDULE_PATH, "3000", file}), 0);
        QByteArray bytes = readBytes(file);
        if (network) {  // every row fed from one transformer's board: their results hang on each other
            QList<QByteArray> lines = bytes.split('\n');
            lines.removeAll(QByteArray());
            lines[0] += ",kind,supplies,fed_from,sr_kva,uk_pct,ur_pct";
            for (qsizetype i = 1; i < lines.size(); ++i) lines[i] += ",,,MSB,,,";
            lines.insert(1, "T1" + QByteArray(lines[0].count(',') - 5, ',') + "transformer,MSB,,1000,6,1");
            bytes = lines.join('\n') + '\n';
        }
        const int rows = network ? 3001 : 3000;
        Fixture f(bytes, "mixed.csv");
        QVERIFY(f.window);
        ScheduleModel* m = f.model();
        const int power = f.column(ScheduleColumn::Power), distance = f.column(ScheduleColumn::Distance);

        // Where each block row goes, and the block: the file's own rows under its header, or
        // powers and distances over the rows as sorted by power.
        std::vector<int> targets;
        QList<QStringList> block = csvRows(bytes);
        if (over) {
            f.view()->sortByColumn(power, Qt::AscendingOrder);
            f.select(0, power);
            block.clear();
            for (int r = 0; r < 2500; ++r) {
                targets.push_back(f.window->proxy()->mapToSource(f.view()->model()->index(r, 0)).row());
                block << QStringList{QString::number(1 + r % 97), QString::number(20 + r % 13)};
            }
        } else {
            f.view()->setCurrentIndex({});
            for (int r = 0; r < rows; ++r) targets.push_back(rows + r);
        }
        f.view()->pasteText(toTsv(block));
        QVERIFY(f.view()->isPasting());
        QVERIFY(QTest::qWaitFor([&] { return !f.view()->isPasting(); }, 60000));

        QCOMPARE(m->rowCount(), over ? rows : 2 * rows);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const int row = targets[i];
            const QStringList& cells = block[static_cast<qsizetype>(i) + (over ? 0 : 1)];
            if (over) {
                QCOMPARE(m->cellText(row, power), cells[0]);
                QCOMPARE(m->cellText(row, distance), cells[1]);
            } else {
                for (int c = 0; c < m->inputColumnCount(); ++c)  // as typed in ("dc" a choice's index)
                    QCOMPARE(m->cellText(row, c), m->storedText(row, c, cells[c]));
            }
        }
        QCOMPARE(f.window->undoStack()->count(), 1);
        QVERIFY(f.window->saveTo(f.path));
        compareWithBatch(f);
        const ScheduleSummary fresh = ScheduleSizing::of(m->document()).summary();
        const ScheduleModel::Summary counts = m->summary();
        QCOMPARE(std::vector<long>({counts.rows, counts.rejected, counts.dropAbove, counts.checkFailed}),
                 std::vector<long>({fresh.rows, fresh.rejected, fresh.dropAbove, fresh.checkFailed}));

        const QByteArray pasted = text(f.window);
        f.window->undoStack()->undo();
        QCOMPARE(text(f.window), bytes);
        QCOMPARE(m->rowCount(), rows);
        f.window->undoStack()->redo();
        QCOMPARE(text(f.window), pasted);
    }

    // While a block is made ready every change is refused, saying so, undo and redo are held,
    // and the block then goes in whole: the cell typed keeps its text, the rows to delete stay,
    // nothing is lost. Cancel in the status bar pastes nothing.
    void changesWhileAPasteIsMadeReadyAreRefusedAndLoseNothing() {
        Fixture f;
        QString block;
        for (int i = 0; i < 3000; ++i) block += QString("Row %1\t%2\n").arg(i).arg(1 + i % 50);
        f.view()->setCurrentIndex({});
        f.view()->pasteText(block);
        QVERIFY(f.view()->isPasting());
        QVERIFY(!f.window->undoAction->isEnabled());
        QVERIFY(!f.model()->setData(f.model()->index(0, 1), "250", Qt::EditRole));
        f.select(1, 0);
        f.window->deleteRowsAction->trigger();
        f.view()->pasteText("X\t1\n");
        const QString refused =
            "error: A paste is still being made ready: nothing was changed. Try again once it is in.";
        QCOMPARE(boxTexts(), QStringList({refused, refused, refused}));

        QVERIFY(QTest::qWaitFor([&] { return !f.view()->isPasting(); }, 60000));
        QCOMPARE(f.model()->rowCount(), 3003);
        QCOMPARE(f.model()->cellText(0, 1), QString("100"));
        QCOMPARE(f.model()->cellText(1, 0), QString("Boiler"));
        QCOMPARE(f.model()->cellText(3002, 0), QString("Row 2999"));
        QCOMPARE(f.model()->cellText(3002, 1), QString("50"));
        QCOMPARE(f.window->undoStack()->count(), 1);
        QVERIFY(f.window->undoAction->isEnabled());
        QVERIFY(f.model()->setData(f.model()->index(0, 1), "250", Qt::EditRole));
        QCOMPARE(f.model()->cellText(0, 1), QString("250"));

        const QByteArray before = text(f.window);
        f.view()->setCurrentIndex({});
        f.view()->pasteText(block);
        QVERIFY(f.view()->isPasting());
        f.window->findChild<QPushButton*>("cancelOpening")->click();
        QVERIFY(!f.view()->isPasting());
        QApplication::processEvents();
        QCOMPARE(text(f.window), before);
        QCOMPARE(f.window->undoStack()->count(), 2);
        QVERIFY(f.window->undoAction->isEnabled());
    }

    // Insert Row goes above the current row, Insert Row Below under it: below the last row, a
    // row is added at the end of the file.
    void insertRowAboveAndBelow() {
        Fixture f;
        const int rows = f.model()->rowCount();
        const QString first = f.model()->cellText(0, 0), last = f.model()->cellText(rows - 1, 0);
        f.select(0, 0);
        f.window->insertRowBelowAction->trigger();
        QCOMPARE(f.model()->cellText(0, 0), first);
        QCOMPARE(f.model()->cellText(1, 0), QString());
        QCOMPARE(f.view()->currentFileRow(), 1);
        f.select(rows, 0);  // the last row, one row further down now
        f.window->insertRowBelowAction->trigger();
        QCOMPARE(f.model()->rowCount(), rows + 2);
        QCOMPARE(f.model()->cellText(rows, 0), last);
        QCOMPARE(f.model()->cellText(rows + 1, 0), QString());
        f.select(0, 0);
        f.window->insertRowAction->trigger();
        QCOMPARE(f.model()->cellText(0, 0), QString());
        QCOMPARE(f.model()->cellText(1, 0), first);
    }

    void copyGivesATabSeparatedBlock() {
        Fixture f;
        f.view()->selectionModel()->select(
            QItemSelection(f.view()->model()->index(0, 0), f.view()->model()->index(1, 1)),
            QItemSelectionModel::Select);
        QCOMPARE(f.view()->copyText(), QString("Pump house\t100\nBoiler\t12\n"));
    }

    void undoAndRedoEachChange_data() {
        QTest::addColumn<std::function<void(Fixture&)>>("change");
        using F = std::function<void(Fixture&)>;
        QTest::newRow("typed into a cell") << F([](Fixture& f) {
            f.select(0, 1);
            typeIntoCell(f.view(), "250");
        });
        QTest::newRow("choice picked") << F([](Fixture& f) {
            f.model()->setData(f.model()->index(0, f.column(ScheduleColumn::Supply)), "DC", Qt::EditRole);
        });
        QTest::newRow("cells cleared") << F([](Fixture& f) {
            f.view()->selectionModel()->select(
                QItemSelection(f.view()->model()->index(0, 1), f.view()->model()->index(1, 2)),
                QItemSelectionModel::ClearAndSelect);
            QTest::keyClick(f.view(), Qt::Key_Delete);
        });
        QTest::newRow("pasted with new rows") << F([](Fixture& f) {
            f.select(2, 0);
            f.view()->pasteText("X\t1\nY\t2\n");
        });
        QTest::newRow("filled down") << F([](Fixture& f) {
            f.view()->selectionModel()->select(
                QItemSelection(f.view()->model()->index(0, 1), f.view()->model()->index(2, 1)),
                QItemSelectionModel::ClearAndSelect);
            f.window->fillDownAction->trigger();
        });
        QTest::newRow("row inserted") << F([](Fixture& f) {
            f.select(1, 0);
            f.window->insertRowAction->trigger();
        });
        QTest::newRow("row inserted below the last") << F([](Fixture& f) {
            f.select(f.model()->rowCount() - 1, 0);
            f.window->insertRowBelowAction->trigger();
        });
        QTest::newRow("rows duplicated") << F([](Fixture& f) {
            f.view()->selectionModel()->select(
                QItemSelection(f.view()->model()->index(0, 0), f.view()->model()->index(1, 0)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            f.window->duplicateRowsAction->trigger();
        });
        QTest::newRow("rows deleted apart") << F([](Fixture& f) {
            f.view()->selectionModel()->select(f.view()->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
            f.view()->selectionModel()->select(f.view()->model()->index(2, 0), QItemSelectionModel::Select);
            f.window->deleteRowsAction->trigger();
        });
        QTest::newRow("circuit added") << F([](Fixture& f) { f.window->addCircuit(MainFields()); });
    }
    void undoAndRedoEachChange() {
        QFETCH(std::function<void(Fixture&)>, change);
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        f.view()->setFocus();
        const QByteArray before = text(f.window);
        const QString current = f.model()->displayText(0, f.model()->resultColumn(ScheduleModel::Result::Current));
        change(f);
        const QByteArray after = text(f.window);
        QVERIFY(after != before);
        QVERIFY(f.window->isWindowModified());
        f.window->undoAction->trigger();
        QCOMPARE(text(f.window), before);
        QVERIFY(!f.window->isWindowModified());
        QCOMPARE(f.model()->displayText(0, f.model()->resultColumn(ScheduleModel::Result::Current)), current);
        QCOMPARE(f.model()->summary().rows, 3);
        QCOMPARE(f.model()->summary().rejected, 1);
        f.window->redoAction->trigger();
        QCOMPARE(text(f.window), after);
    }

    // Typing replaces the cell and Enter moves down, as in a spreadsheet.
    void typingReplacesAndEnterMovesDown() {
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        f.view()->setFocus();
        f.select(0, 2);
        typeIntoCell(f.view(), "42");
        QCOMPARE(f.model()->cellText(0, 2), QString("42"));
        QCOMPARE(f.view()->currentIndex().row(), 1);
        QCOMPARE(f.view()->currentIndex().column(), 2);
    }

    void sortAndFilterLeaveTheFileOrder() {
        Fixture f;
        ScheduleProxy* proxy = f.window->proxy();
        f.view()->sortByColumn(1, Qt::AscendingOrder);  // power: 10, 12, 100 as numbers
        QCOMPARE(proxy->index(0, 0).data().toString(), QString("Bad factor"));
        QCOMPARE(proxy->index(2, 0).data().toString(), QString("Pump house"));
        f.window->filterEdit()->setText("o");  // "Boiler", "Bad factor", "Pump house"
        QCOMPARE(proxy->rowCount(), 3);
        f.window->statusFilter()->setCurrentIndex(3);  // rejected
        QCOMPARE(proxy->rowCount(), 1);
        // An edit through the sorted, filtered view lands on its own row of the file.
        f.select(0, 1);
        f.view()->pasteText("11\n");
        QCOMPARE(f.model()->cellText(2, 1), QString("11"));
        f.window->statusFilter()->setCurrentIndex(0);
        f.window->filterEdit()->clear();
        f.window->fileOrderAction->trigger();
        QCOMPARE(proxy->index(0, 0).data().toString(), QString("Pump house"));
        QVERIFY(f.window->saveTo(f.path));
        QCOMPARE(readBytes(f.path), QByteArray(Small).replace("Bad factor,10,", "Bad factor,11,"));
    }

    // Numbers sort by the values their rows are sized with: a ';' file's decimal commas too.
    void sortingReadsTheFilesDecimalMark() {
        Fixture f(
            "project;power;distance;voltage;drop;pf;gf;tf;cable\n"
            "A;10;40;400;3;0,8;1;1;0\nB;2,5;40;400;3;0,8;1;1;0\nC;7;40;400;3;0,8;1;1;0\n"
            "D;12,5;40;400;3;0,8;1;1;0\nE;x;40;400;3;0,8;1;1;0\n",
            "semi.csv");
        QVERIFY(f.window);
        ScheduleProxy* proxy = f.window->proxy();
        const auto order = [&] {
            QString names;
            for (int r = 0; r < proxy->rowCount(); ++r) names += proxy->index(r, 0).data().toString();
            return names;
        };
        f.view()->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(order(), QString("BCADE"));  // a text after the numbers
        f.view()->sortByColumn(f.model()->resultColumn(ScheduleModel::Result::Current), Qt::DescendingOrder);
        QCOMPARE(order(), QString("EDACB"));
    }

    // A schedule whose first column is a number, and a ';' file whose first cell is a quoted
    // name with a comma: each row's first cell is read whole.
    void firstCellsAreReadWhole() {
        Fixture number(
            "power,project,distance,voltage,drop,pf,gf,tf,cable\n"
            "100,Pump,500,400,3,0.8,1,1,0\n"
            "7,\"Fan, roof\",40,400,3,0.8,1,1,0\n");
        QVERIFY(number.window);
        QCOMPARE(number.model()->cellText(0, 0), QString("100"));
        QCOMPARE(number.model()->status(0), RowStatus::VoltageDrop);
        compareWithBatch(number);
        Fixture semi(
            "project;power;distance;voltage;drop;pf;gf;tf;cable\n"
            "\"Pump, north\";100;500;400;3;0,8;1;1;0\nFan;100;500;400;3;0,8;1;1;0\n",
            "semi.csv");
        QVERIFY(semi.window);
        QCOMPARE(semi.model()->cellText(0, 0), QString("Pump, north"));
        QCOMPARE(semi.model()->cellText(1, 0), QString("Fan"));
        QCOMPARE(semi.model()->resultCells(0), number.model()->resultCells(0));
    }

    // In a ';' file the comma is the decimal mark: a point in a number refuses its row, saying
    // so, and a number typed with a point is written with the comma.
    void aSemicolonFileWritesAndReadsTheComma() {
        Fixture f("project;power;distance;voltage;drop;pf;gf;tf;cable\nPump;100;1.000;400;3;0,8;1;1;0\n", "semi.csv");
        QVERIFY(f.window);
        ScheduleModel* m = f.model();
        const int distance = f.column(ScheduleColumn::Distance);
        QCOMPARE(m->status(0), RowStatus::Rejected);
        QCOMPARE(m->displayText(0, m->resultColumn(ScheduleModel::Result::Message)),
                 QString("Invalid Floating Point in Distance field (this file's decimal mark is the comma)"));
        QCOMPARE(m->displayText(0, distance), QString("1.000"));
        QVERIFY(m->setData(m->index(0, distance), QString("500.5"), Qt::EditRole));
        QCOMPARE(m->status(0), RowStatus::VoltageDrop);
        QVERIFY(f.window->saveTo(f.path));
        QCOMPARE(readBytes(f.path),
                 QByteArray("project;power;distance;voltage;drop;pf;gf;tf;cable\nPump;100;500,5;400;3;0,8;1;1;0\n"));
    }

    // What the window copies (item texts, titles) reads back: pasted over another supply, in a
    // saved file opened again, and in cablesize --batch.
    void copiedItemTextsReadBack() {
        Fixture f(Checked, "checked.csv");
        ScheduleModel* m = f.model();
        f.view()->selectionModel()->select(
            QItemSelection(f.view()->model()->index(1, 0), f.view()->model()->index(1, m->inputColumnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
        const QString copied = f.view()->copyText();
        QVERIFY2(copied.contains("\tAC 3 Phase\tIn Ground\tSingle Core, Cu, Flat\tPVC (70 °C)\t") &&
                     copied.contains("Circuit breaker"),
                 qPrintable(copied));
        QStringList cells = copied.trimmed().split('\t');
        for (QString& cell : cells)
            if (cell.contains(',')) cell = '"' + cell + '"';
        const QByteArray header = Checked.left(Checked.indexOf('\n') + 1);
        Fixture pasted(header + cells.join(',').toUtf8() + "\n", "copied.csv");
        QVERIFY(pasted.window);
        QCOMPARE(pasted.model()->status(0), m->status(1));
        QCOMPARE(pasted.model()->resultCells(0), m->resultCells(1));
        compareWithBatch(pasted);

        // A DC row pasted over a three-phase one: its cable is a name of the DC list.
        f.select(0, f.column(ScheduleColumn::Supply));
        f.view()->pasteText("DC\tIn Air\tSingle Core, Al\n");
        QCOMPARE(m->status(0), RowStatus::VoltageDrop);
        QCOMPARE(m->displayText(0, f.column(ScheduleColumn::Cable)), QString("Single Core, Al"));
        const std::vector<std::string> results = m->resultCells(0);
        QVERIFY(f.window->saveTo(f.path));
        Fixture again(readBytes(f.path), "again.csv");
        QVERIFY(again.window);
        QCOMPARE(again.model()->resultCells(0), results);
        compareWithBatch(again);
    }

    // Add Circuit carries the checks' inputs, numbers with the file's decimal mark, and Open in
    // Main Window brings them back.
    void addCircuitCarriesTheCheckInputs() {
        const QByteArray header =
            "project;power;distance;voltage;drop;pf;gf;tf;supply;laying;cable;insulation;fault_ka;fault_s;"
            "let_through;device_a;device_kind\n";
        Fixture f(header, "semi.csv");
        QVERIFY(f.window);
        MainFields circuit;
        for (auto [field, text] : {std::pair{&MainFields::projectname, "Pump house"},
                                   {&MainFields::power, "100"},
                                   {&MainFields::dist1, "500"},
                                   {&MainFields::voltage1, "400"},
                                   {&MainFields::DU1, "3"},
                                   {&MainFields::pf1, "0.8"},
                                   {&MainFields::gf1, "1"},
                                   {&MainFields::tf1, "1"}})
            circuit.*field = text;
        circuit.location = 0;
        circuit.ListBox1 = 0;
        circuit.checks = {"pvc", "64", "0.5", "", "1411", "breaker"};
        f.window->addCircuit(circuit);
        QCOMPARE(text(f.window), header + "Pump house;100;500;400;3;0,8;1;1;0;0;0;pvc;64;0,5;;1411;breaker\n");
        QCOMPARE(f.model()->status(0), RowStatus::CheckFailed);
        f.select(0, 0);
        f.window->openInMainAction->trigger();
        QCOMPARE(Cable->snapshot().checks, circuit.checks);
        QCOMPARE(guitest::inputTexts(), QStringList({"Pump house", "100", "500", "400", "3", "0.8", "1", "1"}));
        guitest::freshWindow();
    }

    // A check input with blanks around it is read as the dialog reads it.
    void blanksAroundACheckInputAreNoPartOfIt() {
        Fixture f(Checked, "checked.csv");
        ScheduleModel* m = f.model();
        const int rating = f.column(ScheduleColumn::DeviceA), kind = f.column(ScheduleColumn::DeviceKind);
        m->changeCells({{0, rating, " 1411"}, {0, kind, "breaker"}}, "device");
        QCOMPARE(m->status(0), RowStatus::CheckFailed);
        QCOMPARE(m->displayText(0, m->resultColumn(ScheduleModel::Result::Checks)), QString("overload protection"));
    }

    void findMovesToTheNextMatch() {
        Fixture f;
        f.select(0, 0);
        QVERIFY(f.view()->findNext("b-2"));
        QCOMPARE(f.view()->currentIndex(),
                 f.view()->model()->index(1, f.model()->columnOf(ScheduleColumn::Project) + 11));
        QVERIFY(!f.view()->findNext("nowhere"));
    }

    void workingPaneFollowsTheSelection() {
        Fixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        QVERIFY(f.window->workingPane()->isVisible());
        const auto sheet = [&] { return f.window->workingText()->toPlainText(); };
        f.select(0, 0);
        QVERIFY2(sheet().contains("Project: Pump house"), qPrintable(sheet()));
        f.select(1, 3);
        QVERIFY2(sheet().contains("Project: Boiler"), qPrintable(sheet()));
        const QString boiler = sheet();
        f.model()->changeCells({{1, 1, "14"}}, "edit");  // the row changes under the pane
        QVERIFY(sheet() != boiler && sheet().contains("14 kW"));
        f.select(2, 0);
        QCOMPARE(sheet(), QString("Row 3 is rejected: Invalid Cos(PHI)"));
    }

    void openInMainWindowFillsTheFields() {
        Fixture f;
        f.select(1, 0);
        f.window->openInMainAction->trigger();
        QCOMPARE(guitest::inputTexts(), QStringList({"Boiler", "12", "40", "230", "3", "0.9", "1", "1"}));
        QCOMPARE(Cable->Supply->itemIndex(), 1);
        QCOMPARE(Cable->location->itemIndex(), 1);
        QCOMPARE(Cable->ListBox1->itemIndex(), 1);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        ScheduleModel* m = f.model();
        QCOMPARE(Cable->current->text(), m->fullText(1, m->resultColumn(ScheduleModel::Result::Current)));
        const std::vector<std::string> results = m->resultCells(1);
        QCOMPARE(Cable->vnum1->text().toStdString(), results[scheduleResultIndex("recommended_cables")]);
        QCOMPARE(Cable->vcross1->text().toStdString(), results[scheduleResultIndex("recommended_size")]);
    }

    // The main window's marks are those of the row's results, with no Go! between; New takes them away.
    void openInMainWindowMarksTheRowsChecks() {
        Fixture f(Checked, "checked.csv");
        const struct {
            int row;
            bool drop, size;
            const char* tip;  // in the marked field's tooltip
        } rows[] = {
            {1, false, true, "Short-circuit withstand fails"},
            {0, false, false, ""},
            {2, true, false, "Voltage drop above the permitted"},
            {4, false, false, ""},
        };
        for (const auto& c : rows) {
            f.select(c.row, 0);
            f.window->openInMainAction->trigger();
            QCOMPARE(marked(Cable->DU2), c.drop);
            QCOMPARE(marked(Cable->vcross1), c.size);
            QLineEdit* tipped = c.drop ? Cable->DU2 : Cable->vcross1;
            QVERIFY2(tipped->toolTip().contains(c.tip), qPrintable(tipped->toolTip()));
        }
        f.select(2, 0);
        f.window->openInMainAction->trigger();
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QVERIFY(marked(Cable->DU2));  // Go! on the same fields finds the same
        Cable->New1Click(nullptr);
        QVERIFY(!marked(Cable->DU2));
        QVERIFY(!marked(Cable->vcross1));
    }

    void addCircuitGoesToTheLastUsedSchedule() {
        closeScheduleWindows();
        QVERIFY(scheduleWindows().isEmpty());
        guitest::clickItem(Cable->Supply, 0);
        guitest::typeWorkedExample();
        guitest::clickCable(Cable->ListBox1, 2);
        Cable->AddToSchedule1->trigger();  // none open: a new one
        QCOMPARE(scheduleWindows().size(), 1);
        ScheduleWindow* w = scheduleWindows().first();
        QCOMPARE(w->model()->rowCount(), 1);
        QTest::mouseClick(Cable->go, Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(w->model()->resultCells(0)[scheduleResultIndex("recommended_size")],
                 Cable->vcross1->text().toStdString());
        Cable->AddToSchedule1->trigger();
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(QString(text(w)), QString("project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable\n"
                                           "Pump house,100,500,400,3,0.8,1,1,0,0,2\n"
                                           "Pump house,100,500,400,3,0.8,1,1,0,0,2\n"));
        w->undoStack()->setClean();
        QVERIFY(closeScheduleWindows());
        Cable->New1->trigger();
    }

    void closingAsksAboutUnsavedChanges() {
        Fixture f;
        f.window->show();
        f.model()->changeCells({{0, 1, "99"}}, "edit");
        QCOMPARE(f.window->windowTitle(), QString("plant.csv[*] - Cable Schedule"));
        QVERIFY(f.window->isWindowModified());

        setRecordedSaveChoice(SaveChoice::Cancel);
        QVERIFY(!f.window->close());
        QCOMPARE(boxTexts(), QStringList{"question: Save changes to plant.csv?"});
        QVERIFY(f.window->isVisible());

        setRecordedSaveChoice(SaveChoice::Save);
        QVERIFY(f.window->close());
        QCOMPARE(boxTexts(), QStringList{"question: Save changes to plant.csv?"});
        QCOMPARE(readBytes(f.path), QByteArray(Small).replace("Pump house,100,", "Pump house,99,"));
        f.window = nullptr;  // closed: deleted by Qt
    }

    void unnamedScheduleAsksForAFileWhenSaved() {
        ScheduleWindow* w = newScheduleWindow();
        w->addCircuit(MainFields());
        QTemporaryDir folder;
        Asker asker;
        asker.answer = folder.filePath("new.csv");
        setRecordedSaveChoice(SaveChoice::Save);
        QVERIFY(w->close());
        QCOMPARE(boxTexts(), QStringList{"question: Save changes to Untitled?"});
        QCOMPARE(asker.asked, QList<SchedulePath>{SchedulePath::Save});
        QCOMPARE(readBytes(asker.answer),
                 QByteArray("project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable\n"
                            ",,,,,,,,0,1,\n"));
        QCOMPARE(recentSchedules().value(0), asker.answer);
    }

    // File > Print: what the print dialog's OK leads to, on a printer writing PDF. Before the
    // main window is closed below: after that exit no modal dialog runs in this process.
    void printGoesFromTheDialogToThePages() {
        QTemporaryDir folder;
        const QString file = folder.filePath("plant200.csv");
        QCOMPARE(QProcess::execute("python3", {MAKE_SCHEDULE_PATH, "200", file}), 0);
        Fixture f(readBytes(file), "plant200.csv");
        const QString pdf = folder.filePath("printed.pdf");
        bool asked = false;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            answer.stop();
            asked = true;
            // No printer here (the scheduler's address is dead): the dialog prints to a file.
            auto* name = dialog->findChild<QLineEdit*>("filename");
            QVERIFY(name);
            name->setText(pdf);
            dialog->accept();
        });
        answer.start(10);
        f.window->printAction->trigger();
        QVERIFY(asked);
        QCOMPARE(boxTexts(), QStringList());
        comparePages(pdf, f);
    }

    void closingTheMainWindowAsksForEveryModifiedSchedule() {
        Fixture a, b, clean;
        a.model()->changeCells({{0, 1, "1"}}, "edit");
        b.model()->changeCells({{0, 1, "2"}}, "edit");
        setRecordedSaveChoice(SaveChoice::Cancel);
        QVERIFY(!Cable->close());
        QVERIFY(Cable->isVisible());
        QCOMPARE(boxTexts().size(), 1);  // the first cancel ends the closing, and nothing closes
        QCOMPARE(scheduleWindows().size(), 3);

        setRecordedSaveChoice(SaveChoice::Discard);
        QVERIFY(Cable->close());
        QCOMPARE(boxTexts(),
                 QStringList({"question: Save changes to plant.csv?", "question: Save changes to plant.csv?"}));
        QVERIFY(scheduleWindows().isEmpty());
        QCOMPARE(readBytes(a.path), Small);  // discarded
        a.window = b.window = clean.window = nullptr;
        Cable->showForm();
    }

    void failedSaveKeepsEverything() {
        Fixture f;
        f.model()->changeCells({{0, 1, "99"}}, "edit");
        const QByteArray edited = text(f.window);
        QVERIFY(QDir(f.folder.path()).mkdir("taken.csv"));
        QVERIFY(!f.window->saveTo(f.folder.filePath("taken.csv")));  // a folder of that name
        QCOMPARE(boxTexts(), QStringList{"error: File access denied."});
        QVERIFY(!f.window->saveTo(f.folder.filePath("missing/x.csv")));
        QCOMPARE(boxTexts().size(), 1);
        QCOMPARE(text(f.window), edited);
        QVERIFY(f.window->isWindowModified());
        QCOMPARE(f.window->filePath(), f.path);
        QCOMPARE(readBytes(f.path), Small);
        QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plant.csv"});
    }

    void recentSchedulesKeepTheLastEight() {
        QTemporaryDir folder;
        for (int i = 0; i < 10; ++i) noteRecentSchedule(folder.filePath(QString("s%1.csv").arg(i)));
        noteRecentSchedule(folder.filePath("s5.csv"));
        const QStringList recent = recentSchedules();
        QCOMPARE(recent.size(), 8);
        QCOMPARE(recent.first(), folder.filePath("s5.csv"));
        QCOMPARE(recent.count(folder.filePath("s5.csv")), 1);
        QCOMPARE(recent.last(), folder.filePath("s2.csv"));
    }

    void openingTheSameFileRaisesItsWindow() {
        Fixture f;
        QCOMPARE(openScheduleWindow(f.path), f.window);
        QCOMPARE(scheduleWindows().size(), 1);
    }

    // A small file opens in the background too: the window answers at once, and shows the
    // file whole once read.
    void smallFileOpensInTheBackground() {
        QTemporaryDir folder;
        const QString file = folder.filePath("small.csv");
        writeBytes(file, Small);
        QPointer<ScheduleWindow> w = openScheduleWindow(file);
        QVERIFY(w && w->isLoading());
        QTRY_VERIFY(!w->isLoading());
        QCOMPARE(w->filePath(), file);
        QCOMPARE(text(w), readBytes(file));
        QVERIFY(w->findChild<QProgressBar*>()->isHidden());
        w->close();
    }

    // A large file opens in the background while the window answers and shows how far it is;
    // Cancel opens nothing.
    void largeFileOpensInStepsAndCanBeCancelled() {
        QTemporaryDir folder;
        const QString file = folder.filePath("large.csv");
        QCOMPARE(QProcess::execute("python3", {MAKE_SCHEDULE_PATH, "60000", file}), 0);
        QPointer<ScheduleWindow> w = openScheduleWindow(file);
        QVERIFY(w && w->isLoading());
        auto* bar = w->findChild<QProgressBar*>();
        QVERIFY(bar);
        // Progress painted from the event loop while the file is still being read: the window answers.
        QList<int> shown;
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            if (w->isLoading()) shown << value;
        });
        QTRY_VERIFY_WITH_TIMEOUT(!w->isLoading(), 60000);
        QVERIFY2(std::any_of(shown.begin(), shown.end(), [&](int v) { return v > 0 && v < bar->maximum(); }),
                 qPrintable(QString::number(shown.size())));
        QVERIFY(std::is_sorted(shown.begin(), shown.end()));
        QVERIFY(bar->isHidden());
        QCOMPARE(w->model()->rowCount(), 60000);
        QCOMPARE(w->model()->summary().rows, 60000);
        QCOMPARE(w->filePath(), file);
        QCOMPARE(text(w), readBytes(file));
        w->close();

        QPointer<ScheduleWindow> cancelled = openScheduleWindow(file);
        QVERIFY(cancelled && cancelled->isLoading());
        cancelled->findChild<QPushButton*>("cancelOpening")->click();
        QVERIFY(scheduleWindows().isEmpty());
        QCOMPARE(boxTexts(), QStringList());
    }

    // The exported workbook is the one cablesize --batch --format xlsx writes: every cell of
    // the first sheet equal, numbers typed as numbers.
    void spreadsheetExportEqualsBatch() {
        Fixture f(QByteArray(Small).replace("Boiler,12", "Boiler,\"12\"").replace(",", ";").replace('.', ','));
        QVERIFY(f.window);
        Asker asker;
        asker.answer = f.folder.filePath("plant.xlsx");
        f.window->exportSpreadsheetAction->trigger();
        QCOMPARE(asker.asked, QList<SchedulePath>{SchedulePath::Spreadsheet});
        QCOMPARE(boxTexts(), QStringList());
        const QString batch = f.folder.filePath("batch.xlsx");
        QProcess cablesize;
        cablesize.setStandardOutputFile(batch);
        cablesize.start(CABLESIZE_PATH, {"--batch", f.path, "--format", "xlsx"});
        QVERIFY(cablesize.waitForFinished(60000));
        // Each cell of the first sheet as its type and value, one row a line.
        const QString dump =
            "import openpyxl, sys\n"
            "for row in openpyxl.load_workbook(sys.argv[1]).worksheets[0].iter_rows(values_only=True):\n"
            "    print([(type(v).__name__, v) for v in row])\n";
        const QByteArray ours = run(DEBIAN_PYTHON3, {"-c", dump, asker.answer});
        QVERIFY2(ours.contains("('float', 100.0)") || ours.contains("('int', 100)"), ours.constData());
        QVERIFY2(ours.contains("('str', 'Invalid Cos(PHI)')"), ours.constData());
        QCOMPARE(ours.count('\n'), 4);
        QCOMPARE(ours, run(DEBIAN_PYTHON3, {"-c", dump, batch}));
    }

    // A cell that is not UTF-8 reaches the workbook as U+FFFD, and the status bar says so; a
    // clean one says nothing.
    void spreadsheetExportSaysWhenBytesWereReplaced() {
        const struct {
            QByteArray name, inWorkbook, note;
        } cases[] = {
            {"Boiler", "Boiler", ""},
            {"Boiler \xE9t\xE9", "Boiler \xEF\xBF\xBDt\xEF\xBF\xBD",
             "Bytes that are not UTF-8 text are shown as U+FFFD in the workbook."},
        };
        for (const auto& c : cases) {
            Fixture f(QByteArray(Small).replace("Boiler", c.name));
            QVERIFY(f.window);
            Asker asker;
            asker.answer = f.folder.filePath("plant.xlsx");
            f.window->exportSpreadsheetAction->trigger();
            QCOMPARE(boxTexts(), QStringList());
            QCOMPARE(f.window->statusBar()->currentMessage(), QString::fromUtf8(c.note));
            const QByteArray cell = run(DEBIAN_PYTHON3, {"-c",
                                                         "import openpyxl, sys\n"
                                                         "sys.stdout.buffer.write(openpyxl.load_workbook(sys.argv[1])"
                                                         ".worksheets[0]['A3'].value.encode())\n",
                                                         asker.answer});
            QCOMPARE(cell, c.inWorkbook);
        }
    }

    // A schedule wider than the page: its columns continue on the following pages, the title
    // block on every page.
    void pdfOfAWideScheduleCutsNoFigure() {
        QTemporaryDir folder;
        const QString file = folder.filePath("plant156.csv");
        QCOMPARE(QProcess::execute("python3", {MAKE_SCHEDULE_PATH, "--checks", "156", file}), 0);
        Fixture f(readBytes(file), "plant156.csv");
        TitleBlock title;
        title.project = "Plant 3";
        title.documentNumber = "E-CS-0042";
        title.revision = "C";
        f.window->title()->change(f.window->undoStack(), title);
        Asker asker;
        asker.answer = folder.filePath("plant156.pdf");
        f.window->exportPdfAction->trigger();
        QCOMPARE(boxTexts(), QStringList());
        comparePages(asker.answer, f);
        const QStringList pages =
            QString::fromUtf8(run("pdftotext", {"-raw", asker.answer, "-"})).split('\f', Qt::SkipEmptyParts);
        for (const QString& page : pages)
            if (!page.trimmed().isEmpty())
                QVERIFY2(page.contains("Plant 3") && page.contains("Document No.: E-CS-0042") &&
                             page.contains("Revision: C") && page.contains("Columns: part"),
                         qPrintable(page.left(300)));
    }

    // The results people issue lead, by the header's order alone: the model and the file keep
    // theirs, the print follows the table, and the order comes back after a reset.
    void resultsLeadTheTableAndThePrint() {
        Fixture f(Small);
        QVERIFY(f.window);
        const QHeaderView* header = f.view()->horizontalHeader();
        const auto shownTitles = [&] {
            QStringList titles;
            for (int at = 0; at < header->count(); ++at)
                titles << f.model()->headerData(header->logicalIndex(at), Qt::Horizontal, Qt::DisplayRole).toString();
            return titles;
        };
        const QStringList leading = {"Circuit",  "Status",      "To install", "Recommended", "Runs",
                                     "Drop (%)", "Current (A)", "Power (kW)", "Distance (m)"};
        QCOMPARE(shownTitles().mid(0, leading.size()), leading);
        QCOMPARE(f.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Circuit"));
        QCOMPARE(f.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Power (kW)"));
        QCOMPARE(shownTitles().size(), f.model()->columnCount());

        f.model()->addCheckColumns("Add check columns");  // the model reset
        QCOMPARE(shownTitles().mid(0, leading.size()), leading);

        Asker asker;
        asker.answer = f.folder.filePath("plant.pdf");
        f.window->exportPdfAction->trigger();
        QCOMPARE(boxTexts(), QStringList());
        const QString page = QString::fromUtf8(run("pdftotext", {"-raw", asker.answer, "-"})).simplified();
        const qsizetype status = page.indexOf("Status"), power = page.indexOf("Power (kW)");
        QVERIFY2(status >= 0 && power > status, qPrintable(page.left(400)));
        QVERIFY2(page.contains("2 runs of") || page.contains("1 run of"), qPrintable(page.left(400)));
    }

    // Schedule > Quantities...: each size to install once, its circuits and metres summed here
    // from the rows' own results; the rejected row said below, not counted.
    void quantitiesSumTheSizesToInstall() {
        Fixture f(
            "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable\n"
            "Pump 1,100,500,400,3,0.8,1,1,0,0,0\n"
            "Pump 2,100,120.5,400,3,0.8,1,1,0,0,0\n"
            "Fan,7.5,40,400,3,0.8,1,1,0,0,0\n"
            "Fan 2,7.5,60,400,3,0.8,1,1,0,0,0\n"
            "Bad factor,10,40,400,3,1.2,1,1,0,1,0\n");
        QVERIFY(f.window);
        const auto columns = scheduleResultColumns();
        const auto result = [&](int row, const char* name) {
            const auto at = std::find_if(columns.begin(), columns.end(), [&](const ScheduleResultColumn& c) {
                return std::string_view(c.name) == name;
            });
            return QString::fromStdString(f.model()->resultCells(row)[static_cast<std::size_t>(at - columns.begin())]);
        };
        struct Sum {
            int circuits = 0;
            double route = 0, cable = 0;
        };
        std::map<QString, Sum> expected;
        for (int row = 0; row < 4; ++row) {
            Sum& sum = expected[result(row, "install_size")];
            const double length = f.model()->fullText(row, f.column(ScheduleColumn::Distance)).toDouble();
            ++sum.circuits;
            sum.route += length * result(row, "install_runs").toDouble();
            sum.cable += length * result(row, "install_cables").toDouble();
        }
        QVERIFY(expected.size() >= 2);

        f.window->quantitiesAction->trigger();
        auto* dialog = f.window->findChild<QDialog*>("quantitiesDialog");
        QVERIFY(dialog && dialog->isVisible());
        auto* table = dialog->findChild<QTableWidget*>("quantitiesTable");
        QCOMPARE(table->rowCount(), static_cast<int>(expected.size()));
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString size = table->item(row, 1)->text();
            QVERIFY2(expected.count(size), qPrintable(size));
            const Sum& sum = expected[size];
            QCOMPARE(table->item(row, 0)->text(), table->item(0, 0)->text());
            QCOMPARE(table->item(row, 2)->text().toInt(), sum.circuits);
            QCOMPARE(table->item(row, 3)->text().toDouble(), sum.route);
            QCOMPARE(table->item(row, 4)->text().toDouble(), sum.cable);
        }
        QCOMPARE(dialog->findChild<QLabel*>("quantitiesLeftOut")->text(),
                 QString("1 row left out of the quantities: 1 rejected"));
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "&Copy") button->click();
        const QStringList copied = QApplication::clipboard()->text().split('\n');
        QCOMPARE(copied.first(), QString("Cable type\tSize\tCircuits\tRoute (m)\tCable (m)"));
        QCOMPARE(copied.size(), table->rowCount() + 2);  // the header, the lines, the last line's end
        dialog->close();
    }

    // The guide's link opens the sample plant installed with the program, found in the data
    // folders; a sample that is not there is said, naming where it was looked for.
    void guideOpensTheInstalledSamplePlant() {
        QTemporaryDir data;
        QVERIFY(QDir(data.path()).mkpath("cablecalc/samples"));
        const QString sample = data.filePath("cablecalc/samples/plant.csv");
        QVERIFY(QFile::copy(PLANT_CSV, sample));
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        qputenv("XDG_DATA_DIRS", data.path().toUtf8());
        showUserGuide(nullptr);
        QTextBrowser* guide = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!guide) guide = w->findChild<QTextBrowser*>("guideText");
        QVERIFY(guide);
        QVERIFY(guide->toHtml().contains("sample:plant.csv"));
        emit guide->anchorClicked(QUrl("sample:plant.csv"));
        ScheduleWindow* opened = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (ScheduleWindow* w : scheduleWindows())
                if (QFileInfo(w->filePath()) == QFileInfo(sample) && !w->isLoading()) opened = w;
            return opened != nullptr;
        }));
        QCOMPARE(opened->model()->rowCount(), 17);
        QCOMPARE(opened->model()->displayText(0, opened->model()->resultColumn(ScheduleModel::Result::Status)),
                 QString("source"));
        // Its network pane: the main board's feeder with its figures, the total drop included.
        auto* tree = opened->findChild<QTreeView*>("networkTree");
        QVERIFY(tree && tree->isVisible());
        const QModelIndex feeder = tree->model()->index(0, 0, tree->model()->index(0, 0));
        QCOMPARE(feeder.data().toString(), QString("MCC-1 feeder"));
        QStringList figures;
        for (int c = 1; c < 4; ++c) figures << feeder.siblingAtColumn(c).data().toString();
        QCOMPARE(figures, QStringList({"12.95", "6.99", "1.43"}));
        opened->close();
        delete opened;

        emit guide->anchorClicked(QUrl("sample:missing.csv"));
        QCOMPARE(boxTexts(), QStringList("error: The sample missing.csv is not installed (looked for "
                                         "cablecalc/samples/missing.csv in the data folders)."));
        guide->window()->close();
        qputenv("XDG_DATA_DIRS", dataDirs);
    }

    // The circuit stays in view when the table scrolls sideways: the frozen column shows the first
    // shown column over the table's left edge, shares the selection, follows hiding, and a cell
    // scrolled to is never left under it.
    void firstColumnStaysInViewSideways() {
        Fixture f(Small);
        QVERIFY(f.window);
        f.window->resize(500, 400);
        QVERIFY(QTest::qWaitForWindowExposed(f.window));
        ScheduleView* view = f.view();
        FrozenColumn* frozen = view->frozenColumn();
        const int circuit = f.column(ScheduleColumn::Project);
        QCOMPARE(frozen->column(), circuit);
        QVERIFY(frozen->isVisible() && frozen->coveredWidth() == view->columnWidth(circuit));

        const int last = view->horizontalHeader()->logicalIndex(view->horizontalHeader()->count() - 1);
        view->setCurrentIndex(view->model()->index(2, last));
        QVERIFY(view->horizontalScrollBar()->value() > 0);  // scrolled sideways
        QVERIFY(view->visualRect(view->currentIndex()).left() >= frozen->coveredWidth());
        QCOMPARE(frozen->geometry().left(), view->viewport()->geometry().left());
        QCOMPARE(frozen->model()->data(frozen->model()->index(2, circuit)).toString(), QString("Bad factor"));

        // Back to a column the frozen one covers: the cell comes out from under it.
        const int second = view->horizontalHeader()->logicalIndex(1);
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        view->scrollTo(view->model()->index(0, second));
        QVERIFY(view->visualRect(view->model()->index(0, second)).left() >= frozen->coveredWidth());

        // A click on the frozen cell makes it the table's current cell.
        const QModelIndex pump = frozen->model()->index(0, circuit);
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(pump).center());
        QCOMPARE(view->currentIndex(), pump);

        view->setColumnHidden(circuit, true);
        QTRY_COMPARE(frozen->column(), view->horizontalHeader()->logicalIndex(1));
    }

    // View > Columns... hides columns by their names, for this file alone: kept through a reset
    // and when the file opens again, not in another file, and left out of the print.
    void chosenColumnsAreKeptPerFileAndPrinted() {
        Fixture f(Small);
        QVERIFY(f.window);
        const int power = f.column(ScheduleColumn::Power);
        const int governed = f.model()->resultColumn(ScheduleModel::Result::GovernedBy);
        const auto hidden = [](const Fixture& at, int column) {
            return at.view()->horizontalHeader()->isSectionHidden(column);
        };
        f.window->columnsAction->trigger();
        auto* dialog = f.window->findChild<QDialog*>("columnChooser");
        QVERIFY(dialog && dialog->isVisible());
        auto* list = dialog->findChild<QListWidget*>();
        for (const QString title : {"Power (kW)", "Governed by"})
            list->findItems(title, Qt::MatchExactly).first()->setCheckState(Qt::Unchecked);
        dialog->accept();
        QCOMPARE(f.window->hiddenColumns(), QStringList({"power", "Governed by"}));
        QVERIFY(hidden(f, power) && hidden(f, governed) && !hidden(f, 0));

        f.model()->addCheckColumns("Add check columns");  // the model reset; the results move right
        QVERIFY(hidden(f, power) && hidden(f, f.model()->resultColumn(ScheduleModel::Result::GovernedBy)));

        Asker asker;
        asker.answer = f.folder.filePath("plant.pdf");
        f.window->exportPdfAction->trigger();
        QCOMPARE(boxTexts(), QStringList());
        const QString page = QString::fromUtf8(run("pdftotext", {"-raw", asker.answer, "-"})).simplified();
        QVERIFY2(page.contains("Circuit") && !page.contains("Power (kW)") && !page.contains("Governed by"),
                 qPrintable(page.left(400)));

        Fixture other(Small);
        QVERIFY(other.window);
        QVERIFY(!hidden(other, power) && !hidden(other, governed));
        QVERIFY(other.window->openFile(f.path));
        QVERIFY(hidden(other, power) && hidden(other, governed));
    }

    void pdfHoldsEveryRowOnA4Landscape() {
        QTemporaryDir folder;
        const QString file = folder.filePath("plant200.csv");
        QCOMPARE(QProcess::execute("python3", {MAKE_SCHEDULE_PATH, "200", file}), 0);
        Fixture f(readBytes(file), "plant200.csv");
        Asker asker;
        asker.answer = folder.filePath("plant200.pdf");
        f.window->exportPdfAction->trigger();
        QCOMPARE(boxTexts(), QStringList());
        comparePages(asker.answer, f);
    }

private:
    // A4 landscape, the header and "page n of m" on every page, every circuit, rejected rows in
    // words, and every figure the table shows whole: never cut, never wrapped.
    void comparePages(const QString& pdf, const Fixture& f) {
        const QString info = QString::fromUtf8(run("pdfinfo", {pdf}));
        const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts \(A4\))").match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        QVERIFY(qAbs(size.captured(1).toDouble() - 841.89) < 1 && qAbs(size.captured(2).toDouble() - 595.276) < 1);
        const int pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info).captured(1).toInt();
        QVERIFY2(pages >= 2, qPrintable(info));

        // In drawing order, a cell's lines one after another; white space as one blank.
        QStringList pageTexts = QString::fromUtf8(run("pdftotext", {"-raw", pdf, "-"})).split('\f', Qt::SkipEmptyParts);
        for (QString& page : pageTexts) page = page.simplified();
        pageTexts.removeAll(QString());
        QCOMPARE(pageTexts.size(), pages);
        const QString name = QFileInfo(f.path).fileName();
        for (int p = 0; p < pages; ++p) {
            QVERIFY2(pageTexts[p].contains(QString("page %1 of %2").arg(p + 1).arg(pages)), qPrintable(pageTexts[p]));
            QVERIFY(pageTexts[p].contains(name));
            QVERIFY(pageTexts[p].contains("Circuit"));  // the first column leads every page
        }
        const QString all = pageTexts.join('\n');
        QVERIFY(all.contains("Governed by"));
        const QStringList words = all.split(' ');
        const QSet<QString> tokens(words.begin(), words.end());
        const QRegularExpression figure(R"(^-?\d+(\.\d+)?$)");
        ScheduleModel* m = f.model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QVERIFY2(all.contains(m->cellText(r, 0)), qPrintable(m->cellText(r, 0)));
            for (int c = 0; c < m->columnCount(); ++c) {
                const QString shown = m->displayText(r, c);
                if (figure.match(shown).hasMatch())
                    QVERIFY2(tokens.contains(shown),
                             qPrintable(QString("row %1 column %2: %3").arg(r).arg(c).arg(shown)));
            }
        }
        QCOMPARE(all.count("rejected"), m->summary().rejected);
    }

    void compareWithBatch(const Fixture& f) {
        const QList<QStringList> batch = csvRows(run(CABLESIZE_PATH, {"--batch", f.path}));
        ScheduleModel* m = f.model();
        QCOMPARE(batch.size(), m->rowCount() + 1);
        const int first = m->inputColumnCount();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList ours;
            for (const auto& cell : m->resultCells(r)) ours << QString::fromStdString(cell);
            for (const auto& cell : m->sizing().networkCells(static_cast<std::size_t>(r)))
                ours << QString::fromStdString(cell);
            QCOMPARE(ours, batch[r + 1].mid(first));
        }
    }

    QTemporaryDir config;
};

QTEST_MAIN(ScheduleTest)
#include "schedule_test.moc"
