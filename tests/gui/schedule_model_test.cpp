// The schedule's table model and its sort and filter proxy under Qt's own model checker: every
// signal and index stays consistent through edits, added and removed rows, added check columns,
// undo and redo, with the proxy sorted and filtered.

#include "core/schedule/scheduledocument.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/scheduleproxy.h"

#include <QAbstractItemModelTester>
#include <QUndoStack>
#include <QtTest>

using namespace cablecalc;

namespace {

const char* const Schedule =
    "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,note\n"
    "Pump,100,0.8,1,1,500,400,3,0,1,0,first\n"
    "Fan,5,0.85,0.9,1,40,400,3,0,0,0,\n"
    "Lift,,0.8,1,1,40,400,3,0,1,0,rejected: no power\n"
    "Lights,2,1,1,1,80,230,3,1,1,0,\"quoted, with a comma\"\n";

}  // namespace

class ScheduleModelTest : public QObject {
    Q_OBJECT

private slots:
    void everyChangeAndItsUndoKeepTheModelsConsistent();
};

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

QTEST_MAIN(ScheduleModelTest)
#include "schedule_model_test.moc"
