// An edit upstream in a 2,000-row network six cables deep: from the edit to the model updated
// (the core's recompute, the rows sized again, the model's signals through the window's sort
// and filter proxy), the same in a shown window, and the core's part alone.

#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulesizing.h"
#include "gui/schedule/schedulemodel.h"
#include "gui/schedule/scheduleproxy.h"
#include "gui/schedule/schedulewindow.h"
#include "sixlevelschedule.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace cablecalc;

namespace {

constexpr int Rows = 2000;
constexpr int Fanout = 3;
constexpr int Distance = 2, SrKva = 14;
constexpr int Transformer = 0, FirstFeeder = 1;

// A transformer, boards Fanout to a board over five levels, circuits up to Rows rows.
std::string sixLevels() { return benchsupport::sixLevelSchedule(Rows, Fanout); }

// The edited cell takes each of its two values in turn.
struct Edit {
    int row, column;
    const char* values[2];
};
const Edit Edits[] = {
    {FirstFeeder, Distance, {"45", "30"}},   // a third of the rows under it
    {Transformer, SrKva, {"1250", "1600"}},  // every row
};

// Through the model, as the table's editor sets a cell: an undo step, the network recomputed,
// the rows told.
void ModelEdit(benchmark::State& state) {
    const Edit& edit = Edits[state.range(0)];
    QUndoStack undo;
    undo.setUndoLimit(8);
    ScheduleModel model(&undo);
    ScheduleProxy proxy;
    proxy.setSourceModel(&model);
    model.setDocument(ScheduleDocument::fromBytes(sixLevels()));
    const QModelIndex cell = model.index(edit.row, edit.column);
    int i = 0;
    for (auto _ : state) model.setData(cell, QString::fromLatin1(edit.values[i++ % 2]), Qt::EditRole);
    state.counters["rows"] = model.rowCount();
    state.counters["rejected"] = model.summary().rejected;
}
BENCHMARK(ModelEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same edit in a shown window: the table, the Network pane's tree and the Working pane
// updated and painted (the event loop run until it is idle).
void WindowEdit(benchmark::State& state) {
    const Edit& edit = Edits[state.range(0)];
    auto* window = new ScheduleWindow;
    window->model()->setDocument(ScheduleDocument::fromBytes(sixLevels()));
    window->undoStack()->setUndoLimit(8);
    window->show();
    QApplication::processEvents();
    ScheduleModel* model = window->model();
    const QModelIndex cell = model->index(edit.row, edit.column);
    int i = 0;
    for (auto _ : state) {
        model->setData(cell, QString::fromLatin1(edit.values[i++ % 2]), Qt::EditRole);
        QApplication::processEvents();
    }
    window->undoStack()->setClean();
    window->close();
    delete window;
}
BENCHMARK(WindowEdit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The core alone: the row sized again, the network recomputed and the rows it changed sized.
void CoreRecompute(benchmark::State& state) {
    const Edit& edit = Edits[state.range(0)];
    ScheduleDocument document = ScheduleDocument::fromBytes(sixLevels());
    ScheduleSizing sizing = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();
    std::size_t changed = 0;
    int i = 0;
    for (auto _ : state) {
        document.setCell(static_cast<std::size_t>(edit.row), edit.column, edit.values[i++ % 2]);
        sizing.sizeRow(static_cast<std::size_t>(edit.row), document, sizer);
        changed = sizing.updateNetwork(document, sizer).size();
    }
    state.counters["rows changed"] = static_cast<double>(changed);
}
BENCHMARK(CoreRecompute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir settings;  // the window's settings kept apart from the user's
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
