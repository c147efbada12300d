// The schedule's table model and its sort and filter proxy under Qt's own model checker: every
// signal and index stays consistent through edits, added and removed rows, added check columns,
// undo and redo, with the proxy sorted and filtered.

#include "core/numtext.h"
#include "core/schedule/scheduledocument.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/scheduleproxy.h"
#include "support/smallplant.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

using namespace cablecalc;

namespace {

const char* const Schedule =
    "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,note\n"
    "Pump,100,0.8,1,1,500,400,3,0,1,0,first\n"
    "Fan,5,0.85,0.9,1,40,400,3,0,0,0,\n"
    "Lift,,0.8,1,1,40,400,3,0,1,0,rejected: no power\n"
    "Lights,2,1,1,1,80,230,3,1,1,0,\"quoted, with a comma\"\n";

// A row of each look: plain, an asked check failed, the drop above the permitted, rejected.
const char* const Looks =
    "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,insulation,fault_ka,fault_s,device_a,"
    "device_kind\n"
    "Plain,100,0.8,1,1,500,400,3,0,0,0,,,,,\n"
    "Unprotected,100,0.8,1,1,500,400,3,0,0,0,pvc,64,1,1411,breaker\n"
    "Long feeder,160,0.85,0.75,0.94,200,400,4,0,0,5,,,,,\n"
    "Bad factor,100,2,1,1,500,400,3,0,0,0,,,,,\n";

// A network three levels deep, and a row fed from a board nobody supplies.
const std::string Plant = std::string(testsupport::SmallPlantHeader) + testsupport::SmallPlantTree +
                          "X1 stray,1,20,400,3,1,1,1,0,0,0,,,DB9,,,,,10,breaker,10\n";
enum PlantRow { T1, Db1, M1, L1, X1 };

// The WCAG contrast ratio of two colours, 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

class ScheduleModelTest : public QObject {
    Q_OBJECT

private slots:
    void everyChangeAndItsUndoKeepTheModelsConsistent();
    void blockChangesAreOneRangePerRun_data();
    void blockChangesAreOneRangePerRun();
    void sortReadsEachRowOnceAndFollowsChanges();
    void filterGoneThroughInSlicesShowsTheRowsItShould();
    void rowsNeedingALookAreTintedAsTheWorkbookFillsThem();
    void resultsReadRoundedAndInWordsKeepingEveryDigit_data();
    void resultsReadRoundedAndInWordsKeepingEveryDigit();
    void networkResultsFollowEveryEditAndItsUndo();
};

namespace {

// Counts how often the proxy asks for sort values.
class CountingModel : public ScheduleModel {
public:
    using ScheduleModel::ScheduleModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == SortRole) ++sortReads;
        return ScheduleModel::data(index, role);
    }
    mutable int sortReads = 0;
};

// Whether the proxy's rows stand in ascending order of the column's numbers, those without
// one (an empty cell) after them.
bool ascending(const QSortFilterProxyModel& proxy, int column) {
    for (int row = 1; row < proxy.rowCount(); ++row) {
        const QVariant before = proxy.index(row - 1, column).data(ScheduleModel::SortRole);
        const QVariant here = proxy.index(row, column).data(ScheduleModel::SortRole);
        const bool beforeNumber = before.typeId() == QMetaType::Double, number = here.typeId() == QMetaType::Double;
        if (number && (!beforeNumber || here.toDouble() < before.toDouble())) return false;
    }
    return true;
}

}  // namespace

// A sort reads each row's value once; a row changed, added or removed afterwards is sorted by
// its new value, not one kept from before.
void ScheduleModelTest::sortReadsEachRowOnceAndFollowsChanges() {
    QByteArray bytes = "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable\n";
    const int rows = 60;
    for (int i = 0; i < rows; ++i)
        bytes +=
            "R" + QByteArray::number(i) + "," + QByteArray::number((i * 37) % 101 + 1) + ",0.8,1,1,50,400,3,0,1,0\n";
    QUndoStack undo;
    CountingModel model(&undo);
    ScheduleProxy proxy;
    proxy.setSourceModel(&model);
    model.setDocument(ScheduleDocument::fromBytes(bytes.toStdString()));
    const int power = model.columnOf(ScheduleColumn::Power);

    proxy.sort(power, Qt::AscendingOrder);
    QVERIFY2(model.sortReads <= rows, qPrintable(QString::number(model.sortReads)));
    QVERIFY(ascending(proxy, power));

    const std::function<void()> changes[] = {
        [&] {
            model.changeCells({{0, power, QStringLiteral("500")}, {1, power, QStringLiteral("0.5")}}, "Edit");
        },
        [&] {
            model.addRows(3, {{QStringLiteral("New"), QStringLiteral("50.5")}}, "Insert Row");
        },
        [&] {
            model.removeRowsAt({2, 5, 6}, "Delete Rows");
        },
        [&] {
            model.changeCells({{4, power, QStringLiteral("1000")}}, "Edit");
        },
    };
    for (const auto& change : changes) {
        change();
        QVERIFY(ascending(proxy, power));
    }
    while (undo.canUndo()) {
        undo.undo();
        QVERIFY(ascending(proxy, power));
    }
}

using Ranges = QList<QPair<int, int>>;

namespace {

// The rows each signal of a spy told, first to last.
Ranges toldRanges(const QSignalSpy& spy, bool indexes) {
    Ranges ranges;
    for (const auto& args : spy)
        ranges << (indexes ? qMakePair(args[0].toModelIndex().row(), args[1].toModelIndex().row())
                           : qMakePair(args[1].toInt(), args[2].toInt()));
    return ranges;
}

}  // namespace

// Rows removed, put back and changed in blocks: each contiguous run of file rows is told as
// one range (a view handles it at once, not row by row), and undo gives the file back.
void ScheduleModelTest::blockChangesAreOneRangePerRun_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<Ranges>("runs");
    QTest::newRow("all") << QList<int>{3, 0, 2, 1} << Ranges{{0, 3}};
    QTest::newRow("two runs") << QList<int>{0, 1, 3} << Ranges{{0, 1}, {3, 3}};
    QTest::newRow("one") << QList<int>{2} << Ranges{{2, 2}};
}

void ScheduleModelTest::blockChangesAreOneRangePerRun() {
    QFETCH(QList<int>, rows);
    QFETCH(Ranges, runs);
    QUndoStack undo;
    ScheduleModel model(&undo);
    model.setDocument(ScheduleDocument::fromBytes(Schedule));
    const std::string read = model.document().bytes();
    const int power = model.columnOf(ScheduleColumn::Power);
    Ranges backwards = runs;
    std::reverse(backwards.begin(), backwards.end());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    std::vector<ScheduleModel::CellChange> changes;
    for (const int row : rows) changes.push_back({row, power, QStringLiteral("12")});
    model.changeCells(changes, "Paste");
    QCOMPARE(toldRanges(changed, true), runs);
    undo.undo();
    QCOMPARE(model.document().bytes(), read);

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.removeRowsAt(std::vector<int>(rows.begin(), rows.end()), "Delete Rows");
    QCOMPARE(toldRanges(removed, false), backwards);  // the last run first: the others keep their places
    QCOMPARE(model.rowCount(), 4 - rows.size());
    undo.undo();
    QCOMPARE(toldRanges(inserted, false), runs);
    QCOMPARE(model.document().bytes(), read);
    QCOMPARE(model.summary().rows, 4);
    QCOMPARE(model.summary().rejected, 1);
}

void ScheduleModelTest::everyChangeAndItsUndoKeepTheModelsConsistent() {
    QUndoStack undo;
    ScheduleModel model(&undo);
    ScheduleProxy proxy;
    proxy.setSourceModel(&model);
    const QAbstractItemModelTester modelChecker(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QAbstractItemModelTester proxyChecker(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.setDocument(ScheduleDocument::fromBytes(Schedule));
    const std::string read = model.document().bytes();
    QCOMPARE(model.rowCount(), 4);
    proxy.sort(model.columnOf(ScheduleColumn::Power), Qt::DescendingOrder);
    proxy.setFilter(QString(), ScheduleProxy::StatusFilter::Sized);

    const int power = model.columnOf(ScheduleColumn::Power);
    const std::function<void()> changes[] = {
        [&] {
            model.changeCells({{0, power, QStringLiteral("250")}, {2, power, QStringLiteral("7")}}, "Edit");
        },
        [&] {
            model.addRows(1, {{QStringLiteral("Chiller"), QStringLiteral("300")}, {}}, "Insert Rows");
        },
        [&] {
            model.removeRowsAt({0, 3, 5}, "Delete Rows");
        },
        [&] { model.addCheckColumns("Add Check Columns"); },
        [&] {
            model.changeCells({{1, model.columnOf(ScheduleColumn::Insulation), QStringLiteral("xlpe")}}, "Edit");
        },
        [&] {
            model.addRows(model.rowCount(), {{QStringLiteral("Battery"), QStringLiteral("20")}}, "Insert Rows");
        },
        [&] { model.removeRowsAt({0}, "Delete Rows"); },
        [&] {
            model.addRows(2, std::vector<std::vector<QString>>(5, {QStringLiteral("Spare"), QStringLiteral("1")}),
                          "Insert Rows");
        },
        [&] {
            model.changeCells(
                {{2, power, QStringLiteral("3")}, {3, power, QStringLiteral("4")}, {6, power, QStringLiteral("5")}},
                "Paste");
        },
        [&] {
            model.removeRowsAt({7, 1, 2, 3, 4, 0}, "Delete Rows");
        },
    };
    for (const auto& change : changes) {
        change();
        QVERIFY(!QTest::currentTestFailed());
    }
    const std::string changed = model.document().bytes();
    proxy.setFilter(QStringLiteral("a"), ScheduleProxy::StatusFilter::All);

    while (undo.canUndo()) undo.undo();
    QCOMPARE(model.document().bytes(), read);
    QCOMPARE(model.rowCount(), 4);
    proxy.sort(model.columnOf(ScheduleColumn::Project), Qt::AscendingOrder);
    while (undo.canRedo()) undo.redo();
    QCOMPARE(model.document().bytes(), changed);
}

namespace {

// The file rows shown, in file order.
QList<int> shownRows(const QSortFilterProxyModel& proxy) {
    QList<int> rows;
    for (int row = 0; row < proxy.rowCount(); ++row) rows << proxy.mapToSource(proxy.index(row, 0)).row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows a filter should leave, each row asked afresh.
QList<int> rowsHolding(const ScheduleModel& model, const QString& text, ScheduleProxy::StatusFilter status) {
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const RowStatus s = model.status(row);
        const bool ofStatus = status == ScheduleProxy::StatusFilter::All        ? true
                              : status == ScheduleProxy::StatusFilter::Rejected ? s == RowStatus::Rejected
                                                                                : s != RowStatus::Rejected;
        bool holding = text.isEmpty();
        for (int column = 0; column < model.columnCount() && !holding; ++column)
            holding = model.index(row, column).data().toString().contains(text, Qt::CaseInsensitive);
        if (ofStatus && holding) rows << row;
    }
    return rows;
}

}  // namespace

// A filter gone through a few rows at a time, the rows changing meanwhile (before and after
// the place it has reached), and a longer text narrowing the rows of the last: once applied,
// the rows shown are those holding the text, asked afresh.
void ScheduleModelTest::filterGoneThroughInSlicesShowsTheRowsItShould() {
    QByteArray bytes = "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable\n";
    const char* const names[] = {"Motor M", "Pump ", "Fan ", "Lift "};
    const int rows = 400;
    for (int i = 0; i < rows; ++i)
        bytes += names[i % 4] + QByteArray::number(i) + "," + (i % 7 ? QByteArray::number(i % 90 + 1) : "") +
                 ",0.8,1,1,50,400,3,0,1,0\n";
    QUndoStack undo;
    ScheduleModel model(&undo);
    ScheduleProxy proxy;
    proxy.setSourceModel(&model);
    const QAbstractItemModelTester proxyChecker(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDocument(ScheduleDocument::fromBytes(bytes.toStdString()));
    const int project = model.columnOf(ScheduleColumn::Project), power = model.columnOf(ScheduleColumn::Power);
    proxy.sort(power, Qt::AscendingOrder);
    proxy.setFilterSlice(0);

    using Status = ScheduleProxy::StatusFilter;
    struct Step {
        const char* text;
        Status status;
        std::function<void()> meanwhile;
    };
    const Step steps[] = {
        {"mo", Status::All, {}},
        {"mot", Status::All,
         [&] {
             model.changeCells({{2, project, QStringLiteral("Motor X")}}, "Edit");
         }},
        {"MOTO", Status::All,
         [&] {
             model.addRows(1, {{QStringLiteral("motor new"), QStringLiteral("3")}}, "Insert Row");
             model.changeCells({{300, project, QStringLiteral("Motor Y")}}, "Edit");
         }},
        {"mo", Status::Rejected,
         [&] {
             model.removeRowsAt({0, 1, 2, 250}, "Delete Rows");
         }},
        {"", Status::All, [&] { undo.undo(); }},
        {"p", Status::Sized,
         [&] {
             model.changeCells({{5, power, QString()}}, "Edit");
         }},
        {"p", Status::All, {}},
    };
    for (const Step& step : steps) {
        const QString text = QString::fromLatin1(step.text);
        proxy.setFilter(text, step.status);
        QVERIFY(proxy.isFiltering());
        if (step.meanwhile) step.meanwhile();
        QTRY_VERIFY(!proxy.isFiltering());
        QCOMPARE(shownRows(proxy), rowsHolding(model, text, step.status));
        QVERIFY(ascending(proxy, power));
    }
}

// The rows that want a look take their status's fill from the one table the workbook fills its
// status cells from, under dark text whatever the desktop's palette; the ok rows stay plain.
void ScheduleModelTest::rowsNeedingALookAreTintedAsTheWorkbookFillsThem() {
    QUndoStack undo;
    ScheduleModel model(&undo);
    model.setDocument(ScheduleDocument::fromBytes(Looks));
    const RowStatus expected[] = {RowStatus::VoltageDrop, RowStatus::CheckFailed, RowStatus::DropAbovePermitted,
                                  RowStatus::Rejected};
    QCOMPARE(model.rowCount(), 4);
    for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.status(row), expected[row]);
        for (const int column : {0, model.resultColumn(ScheduleModel::Result::Status)}) {
            const QVariant fill = model.data(model.index(row, column), Qt::BackgroundRole);
            const QVariant text = model.data(model.index(row, column), Qt::ForegroundRole);
            if (row == 0) {
                QVERIFY(!fill.isValid() && !text.isValid());
                continue;
            }
            QVERIFY(text.isValid());
            const QColor colour = fill.value<QBrush>().color();
            QCOMPARE(colour.rgb() & 0xFFFFFF, rowStatusColour(expected[row]).fill);
            QVERIFY2(contrast(colour, text.value<QBrush>().color()) >= 7, qPrintable(colour.name()));
        }
    }
}

void ScheduleModelTest::resultsReadRoundedAndInWordsKeepingEveryDigit_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");  // a file column, or -1 - a result
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("full");  // the edit text, and the tooltip where it differs
    QTest::addColumn<QString>("cell");  // the result column whose cell, as cablesize writes it, is the full text
    using R = ScheduleModel::Result;
    const auto result = [](R r) { return -1 - static_cast<int>(r); };
    QTest::newRow("current to 0.1 A") << 0 << result(R::Current) << "180.4"
                                      << "180.427251732102"
                                      << "current";
    QTest::newRow("drop to 0.01 %") << 2 << result(R::Drop) << "4.33"
                                    << "4.32720314057039"
                                    << "drop_percent";
    QTest::newRow("drop rounding up") << 0 << result(R::Drop) << "2.66"
                                      << "2.65625"
                                      << "drop_percent";
    QTest::newRow("runs") << 0 << result(R::Runs) << "3"
                          << "3"
                          << "runs";
    QTest::newRow("power as typed") << 0 << 1 << "100"
                                    << "100"
                                    << "";
    QTest::newRow("cos phi as typed") << 0 << 2 << "0.8"
                                      << "0.8"
                                      << "";
    QTest::newRow("distance as typed") << 0 << 5 << "500"
                                       << "500"
                                       << "";
    QTest::newRow("recommendation in words") << 0 << result(R::Recommended) << "3 runs of 1x185mm2, 11 cables"
                                             << "3 runs of 1x185mm2, 11 cables"
                                             << "";
    QTest::newRow("capacity: the size, then its cables") << 0 << result(R::Capacity) << "1x35mm2, 4 cables"
                                                         << "1x35mm2, 4 cables"
                                                         << "";
    QTest::newRow("larger to install") << 1 << result(R::Install) << "3 runs of 1x240mm2, 11 cables"
                                       << "3 runs of 1x240mm2, 11 cables"
                                       << "";
    QTest::newRow("plain status") << 0 << result(R::Status) << "voltage drop"
                                  << "voltage drop"
                                  << "";
    QTest::newRow("status says larger") << 2 << result(R::Status) << "drop above permitted, to install: larger"
                                        << "drop above permitted, to install: larger"
                                        << "";
    QTest::newRow("rejected: nothing in words") << 3 << result(R::Install) << ""
                                                << ""
                                                << "";
    QTest::newRow("rejected current") << 3 << result(R::Current) << ""
                                      << ""
                                      << "";
}

// Window and print read the rounded text; the edit field, the tooltip and the files every digit.
void ScheduleModelTest::resultsReadRoundedAndInWordsKeepingEveryDigit() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, shown);
    QFETCH(QString, full);
    QFETCH(QString, cell);
    QUndoStack undo;
    ScheduleModel model(&undo);
    model.setDocument(ScheduleDocument::fromBytes(Looks));
    const int at = column >= 0 ? column : model.resultColumn(static_cast<ScheduleModel::Result>(-1 - column));
    const QModelIndex index = model.index(row, at);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), shown);
    QCOMPARE(index.data(Qt::EditRole).toString(), full);
    if (shown != full) QCOMPARE(index.data(Qt::ToolTipRole).toString(), full);
    if (!cell.isEmpty()) QCOMPARE(model.resultCells(row)[scheduleResultIndex(cell.toStdString())], full.toStdString());
}

namespace {

int networkColumn(const ScheduleModel& model, const char* name) {
    const auto names = networkResultColumns();
    const auto at =
        std::find_if(names.begin(), names.end(), [&](const char* n) { return std::string_view(n) == name; });
    return model.inputColumnCount() + ScheduleModel::ResultCount + static_cast<int>(at - names.begin());
}

}  // namespace

// A schedule with fed_from shows the network's results after today's; an edit upstream changes
// the rows below at once, and undo and redo give each figure back; without fed_from, no column.
void ScheduleModelTest::networkResultsFollowEveryEditAndItsUndo() {
    QUndoStack undo;
    ScheduleModel model(&undo);
    const QAbstractItemModelTester checker(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setDocument(ScheduleDocument::fromBytes(Plant));
    QCOMPARE(model.columnCount(), model.inputColumnCount() + ScheduleModel::ResultCount + 12);
    const int ik3 = networkColumn(model, "ik3_ka"), path = networkColumn(model, "path");
    QCOMPARE(model.headerData(ik3, Qt::Horizontal, Qt::DisplayRole).toString(), QString("Ik3 (kA)"));
    QCOMPARE(model.index(L1, path).data().toString(), QString("T1 > MSB > DB1 > L1 lighting"));

    // The source is no sized row and no rejected one; the stray row is rejected with the refusal.
    const int status = model.resultColumn(ScheduleModel::Result::Status);
    const int message = model.resultColumn(ScheduleModel::Result::Message);
    QCOMPARE(model.index(T1, status).data().toString(), QString("source"));
    QVERIFY(!model.index(T1, status).data(Qt::BackgroundRole).isValid());
    QCOMPARE(model.index(X1, status).data().toString(), QString("rejected"));
    QCOMPARE(model.index(X1, message).data().toString(), QString("unknown fed_from: DB9"));
    QCOMPARE(model.summary().rejected, 1);
    {
        // Filtered by status, the source is neither a rejected row nor a sized one.
        ScheduleProxy proxy;
        proxy.setSourceModel(&model);
        proxy.setFilter({}, ScheduleProxy::StatusFilter::Rejected);
        QTRY_VERIFY(!proxy.isFiltering());
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0)).row(), int(X1));
        proxy.setFilter({}, ScheduleProxy::StatusFilter::Sized);
        QTRY_VERIFY(!proxy.isFiltering());
        QCOMPARE(proxy.rowCount(), 2);
        // The feeder's device does not trip on its board's earth fault in time: a failed check.
        proxy.setFilter({}, ScheduleProxy::StatusFilter::CheckFailed);
        QTRY_VERIFY(!proxy.isFiltering());
        QCOMPARE(proxy.rowCount(), 1);
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0)).row(), int(Db1));
    }
    QCOMPARE(model.index(Db1, status).data().toString(), QString("check failed"));
    QVERIFY(model.index(Db1, model.resultColumn(ScheduleModel::Result::Checks))
                .data()
                .toString()
                .startsWith(QLatin1String("disconnection; ")));
    QCOMPARE(model.summary().checkFailed, 1);

    // Open in Main Window takes the fault the row's withstand check took from the network.
    const auto fault = model.sizing().networkFault(M1);
    QVERIFY(fault.has_value());
    QCOMPARE(QString::fromStdString(model.rowFields(M1).checks.faultCurrent),
             QString::fromStdString(formatGeneral(*fault)));

    // Fault currents read to 0.01 kA; the edit text and the tooltip keep every digit.
    const QString before = model.index(L1, ik3).data(Qt::EditRole).toString();
    QCOMPARE(model.index(L1, ik3).data().toString(), QString::number(before.toDouble(), 'f', 2));
    QVERIFY(before.size() > 6);
    QCOMPARE(model.index(L1, ik3).data(Qt::ToolTipRole).toString(), before);

    // A smaller transformer: the lighting two boards down changes with it.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int srKva = model.inputColumnCount() - 7;
    QCOMPARE(model.columnName(srKva), QString("sr_kva"));
    QVERIFY(model.setData(model.index(T1, srKva), "250", Qt::EditRole));
    const QString after = model.index(L1, ik3).data(Qt::EditRole).toString();
    QVERIFY2(after.toDouble() < before.toDouble(), qPrintable(after + " after " + before));
    QVERIFY(std::any_of(changed.begin(), changed.end(), [](const QList<QVariant>& args) {
        return args[0].toModelIndex().row() <= L1 && args[1].toModelIndex().row() >= L1;
    }));
    undo.undo();
    QCOMPARE(model.index(L1, ik3).data(Qt::EditRole).toString(), before);
    undo.redo();
    QCOMPARE(model.index(L1, ik3).data(Qt::EditRole).toString(), after);

    // Its feeder taken out, the lighting is refused; put back, it has its figures again.
    model.removeRowsAt({Db1}, "Delete Rows");
    QCOMPARE(model.index(L1 - 1, status).data().toString(), QString("rejected"));
    QVERIFY(model.index(L1 - 1, ik3).data().toString().isEmpty());
    undo.undo();
    QCOMPARE(model.index(L1, ik3).data(Qt::EditRole).toString(), after);

    // A row added on the board is computed at once.
    std::vector<QString> added(static_cast<std::size_t>(model.inputColumnCount()));
    const auto set = [&](ScheduleColumn column, const char* text) {
        added[static_cast<std::size_t>(model.columnOf(column))] = text;
    };
    for (const auto& [column, text] : {std::pair{ScheduleColumn::Project, "P2 pump"},
                                       {ScheduleColumn::Power, "5"},
                                       {ScheduleColumn::Distance, "30"},
                                       {ScheduleColumn::Voltage, "400"},
                                       {ScheduleColumn::Drop, "3"},
                                       {ScheduleColumn::Pf, "0.8"},
                                       {ScheduleColumn::Gf, "1"},
                                       {ScheduleColumn::Tf, "1"},
                                       {ScheduleColumn::Supply, "0"},
                                       {ScheduleColumn::Laying, "0"},
                                       {ScheduleColumn::Cable, "0"}})
        set(column, text);
    added[static_cast<std::size_t>(model.inputColumnCount() - 8)] = "DB1";
    QCOMPARE(model.columnName(model.inputColumnCount() - 8), QString("fed_from"));
    model.addRows(model.rowCount(), {added}, "Insert Row");
    QCOMPARE(model.index(model.rowCount() - 1, path).data().toString(), QString("T1 > MSB > DB1 > P2 pump"));

    model.setDocument(ScheduleDocument::fromBytes(Schedule));
    QCOMPARE(model.columnCount(), model.inputColumnCount() + ScheduleModel::ResultCount);
}

QTEST_MAIN(ScheduleModelTest)
#include "schedule_model_test.moc"
