// Throughput of the schedule path: reading CSV, sizing rows, and the whole batch file to file.

#include "cli/batch.h"
#include "cli/options.h"
#include "cli/singlemode.h"
#include "core/calculate.h"
#include "core/schedule/csvreader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// A mix like a real schedule: every supply and laying, quoted names, a few failing rows.
const char* const Header = "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,note\n";
// Each entry ends in a newline, which scheduleWithChecks relies on when it cuts one character off
// every row.
const char* const Rows[] = {
    "\"Lighting, zone 4\",233.9,342,380,4,1,0.7,1,ac3,air,3,\n",
    "Motor M1,258,105.5,415,5,1,1,1.1,ac3,0,2,spare\n",
    "\"Pump \"\"3\"\"\",101,618.4,110,2.5,0.85,0.7,0.87,dc,1,0,\n",
    "DB-24,19.79,326,415,4,0.8,0.8,0.96,0,air,5,\"see \"\"note 4\"\"\"\n",
    "Motor M7,2.26,29,240,5,0.85,0.8,1.1,ac1,air,1,\n",
    "DB-26,324.83,65.9,220,4,0.8,0.7,1.1,2,air,0,\n",
    "Fan F2,45,120,400,3,0.9,1,1,ac3,ground,0,\"riser, level 2\"\n",
    "Spare,,80,400,3,0.8,1,1,ac3,ground,4,\n",
};

// Cycles through Rows by index modulo their count, so 10 rows gives all 8 entries and then the
// first 2 again, under one header line.
std::string schedule(std::size_t rows) {
    std::string text = Header;
    for (std::size_t i = 0; i < rows; ++i) text += Rows[i % std::size(Rows)];
    return text;
}

// The same rows with every check asked: each row then records its working.
std::string scheduleWithChecks(std::size_t rows) {
    // Starts with a comma because it is appended where the row's newline was removed, filling the
    // six extra columns.
    const std::string_view checks = ",xlpe,10,0.1,100,breaker\n";
    // Drops the header's newline so the extra column names continue the same line.
    std::string text(Header, std::strlen(Header) - 1);
    text.append(",insulation,fault_ka,fault_s,device_a,device_kind\n");
    for (std::size_t i = 0; i < rows; ++i) {
        const std::string_view row = Rows[i % std::size(Rows)];
        text.append(row.substr(0, row.size() - 1)).append(checks);
    }
    return text;
}

void ReadCsv(benchmark::State& state) {
    const std::string text = schedule(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t pos = 0;
        // Reader and position are rebuilt each iteration, so every pass reads the whole text from
        // its start through this callback.
        cablecalc::CsvReader reader([&](char* buffer, std::size_t size) {
            // Since pos never passes text.size(), the subtraction cannot wrap; at the end the
            // callback returns 0 bytes.
            const std::size_t n = std::min(size, text.size() - pos);
            std::memcpy(buffer, text.data() + pos, n);
            pos += n;
            return n;
        });
        cablecalc::CsvRecord record;
        std::size_t cells = 0;
        while (reader.next(record)) cells += record.cells.size();
        // The cell count is consumed here so the reading loop is not optimized away.
        benchmark::DoNotOptimize(cells);
    }
    // Items are data rows per pass; the header line is not counted.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

void SizeRow(benchmark::State& state) {
    cablecalc::cli::Options o;
    // The same values as the Motor M1 row in Rows, cable 2 included.
    o.power = "258", o.distance = "105.5", o.voltage = "415", o.drop = "5", o.pf = "1", o.gf = "1", o.tf = "1.1";
    o.cable = 2;
    const cablecalc::MainFields start;
    cablecalc::MainFields fields;
    for (auto _ : state) {
        // Resetting to a default copy gives every iteration the same starting fields for
        // applyOptions to fill.
        fields = start;
        cablecalc::cli::applyOptions(o, fields);
        benchmark::DoNotOptimize(cablecalc::runCalculate(fields));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SizeRow);

void batchFileToFile(benchmark::State& state, const std::string& text, const std::string& format = "csv") {
    const auto dir = std::filesystem::temp_directory_path();
    const std::string in = (dir / "cablecalc-bench-in.csv").string();
    const std::string out = (dir / "cablecalc-bench-out.csv").string();
    // The temporary stream closes at the end of this statement, so the input is complete before
    // any timed run reads it.
    std::ofstream(in, std::ios::binary) << text;
    for (auto _ : state) {
        // Truncating each pass keeps the output from growing across iterations; opening it is
        // inside the timing.
        std::ofstream results(out, std::ios::binary | std::ios::trunc);
        benchmark::DoNotOptimize(cablecalc::cli::runBatch(in, format, results));
    }
    // Reports rows per pass from the benchmark argument, the same count the schedule was built
    // with.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Both files share fixed names in the temp directory and are removed after timing.
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

void BatchFileToFile(benchmark::State& state) {
    batchFileToFile(state, schedule(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BatchFileToFile)->Arg(100000)->Unit(benchmark::kMillisecond);

void BatchWithChecksFileToFile(benchmark::State& state) {
    batchFileToFile(state, scheduleWithChecks(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BatchWithChecksFileToFile)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows as JSON lines: against BatchWithChecksFileToFile, the cost of the longer lines.
void BatchJsonLinesFileToFile(benchmark::State& state) {
    // Same input as BatchWithChecksFileToFile; only the format argument changes.
    batchFileToFile(state, scheduleWithChecks(static_cast<std::size_t>(state.range(0))), "jsonl");
}
BENCHMARK(BatchJsonLinesFileToFile)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
