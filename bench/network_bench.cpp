// The network of a 10,000-row schedule six cables deep, beside sizing the same rows: the
// network must recompute in at most twice the sizing's time. Both alone (the network's
// computation, the Calculate command), and as a schedule does it: a changed source recomputed
// with every row sized again, beside the same rows of a schedule without fed_from sized.

#include "core/calculate.h"
#include "core/network/network.h"
#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulesizing.h"

#include "sixlevelschedule.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace cablecalc;

namespace {

constexpr std::size_t Rows = 10000;
constexpr int BoardLevels = benchsupport::SixLevelBoardLevels;
constexpr int Fanout = 4;

NetworkRow feederRow(std::string name, std::string fedFrom, std::string supplies, const char* size) {
    NetworkRow r;
    r.name = std::move(name);
    r.fedFrom = std::move(fedFrom);
    r.supplies = std::move(supplies);
    r.voltage = 400;
    r.length = 40;
    r.cable = SizedCable{SupplyCalc::ThreePhaseCu35Core, size, 1, 60, 0.8};
    r.insulation = Insulation::Xlpe;
    r.deviceRating = 63;
    r.deviceKind = DeviceKind::Fuse;
    r.deviceKa = 25;
    r.faultTime = 0.2;
    return r;
}

// A transformer, boards Fanout to a board over BoardLevels levels, circuits shared out over
// the last level's boards up to Rows rows.
std::vector<NetworkRow> sixLevels() {
    std::vector<NetworkRow> rows;
    rows.reserve(Rows + 1);
    NetworkRow t;
    t.name = "T1";
    t.kind = RowKind::Transformer;
    t.supplies = "MSB";
    t.voltage = 400;
    t.source.transformer.srKva = 1600;
    t.source.transformer.ukPct = 6;
    t.source.transformer.pkW = 14000;
    rows.push_back(t);
    std::vector<std::string> level = {"MSB"}, next;
    for (int depth = 0; depth < BoardLevels; ++depth) {
        next.clear();
        for (const std::string& board : level)
            for (int k = 0; k < Fanout; ++k) {
                next.push_back(board + "." + std::to_string(k));
                rows.push_back(feederRow("F" + next.back(), board, next.back(), "3x95/50mm2"));
            }
        level.swap(next);
    }
    for (std::size_t i = 0; rows.size() < Rows + 1; ++i) {
        NetworkRow c = feederRow("L" + std::to_string(i), level[i % level.size()], "", "4x2.5mm2");
        c.deviceRating = 16;
        c.deviceKind = DeviceKind::Breaker;
        rows.push_back(std::move(c));
    }
    return rows;
}

void Network(benchmark::State& state) {
    const std::vector<NetworkRow> rows = sixLevels();
    for (auto _ : state) benchmark::DoNotOptimize(computeNetwork(rows));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows.size()));
}
BENCHMARK(Network)->Unit(benchmark::kMillisecond);

// The same number of rows sized by the Calculate command, as a schedule sizes them.
void SizeRows(benchmark::State& state) {
    MainFields start;
    start.power = "30", start.pf1 = "0.85", start.gf1 = "1", start.tf1 = "1", start.dist1 = "40";
    start.voltage1 = "400", start.DU1 = "3";
    start.ListBox1 = 4;
    CalcOutcome outcome;
    for (auto _ : state)
        for (std::size_t i = 0; i < Rows; ++i) {
            calculate(start, outcome);
            benchmark::DoNotOptimize(outcome);
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Rows));
}
BENCHMARK(SizeRows)->Unit(benchmark::kMillisecond);

// The same tree as a schedule, every check asked.
std::string sixLevelSchedule(const char* fedFrom) { return benchsupport::sixLevelSchedule(Rows + 1, Fanout, fedFrom); }

// The transformer's rating changed in turn between two values: the network recomputed and
// every row under it sized again with its new fault.
void ScheduleRecompute(benchmark::State& state) {
    ScheduleDocument document = ScheduleDocument::fromBytes(sixLevelSchedule("fed_from"));
    ScheduleSizing sizing = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();
    constexpr std::size_t SrKva = 14;
    const char* ratings[] = {"1250", "1600"};
    std::size_t changed = 0;
    int i = 0;
    for (auto _ : state) {
        document.setCell(0, SrKva, ratings[i++ % 2]);
        sizing.sizeRow(0, document, sizer);
        changed = sizing.updateNetwork(document, sizer).size();
    }
    state.counters["rows changed"] = static_cast<double>(changed);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Rows));
}
BENCHMARK(ScheduleRecompute)->Unit(benchmark::kMillisecond);

// The same rows sized as a schedule without fed_from sizes them.
void ScheduleSizeRows(benchmark::State& state) {
    const ScheduleDocument document = ScheduleDocument::fromBytes(sixLevelSchedule("origin"));
    for (auto _ : state) benchmark::DoNotOptimize(ScheduleSizing::of(document));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Rows));
}
BENCHMARK(ScheduleSizeRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
