// One whole Calculate command, from the field texts to the six result texts; the
// *WithWorking variants also record the working, as Show Working and cablesize --format sheet do.

#include "core/calculate.h"

#include <benchmark/benchmark.h>

using namespace cablecalc;

namespace {

MainFields fields(const char* power, const char* pf, const char* dist, const char* voltage, const char* drop,
                  int cable) {
    MainFields f;
    f.power = power;
    f.pf1 = pf;
    f.gf1 = "0.3";
    f.tf1 = "0.3";
    f.dist1 = dist;
    f.voltage1 = voltage;
    f.DU1 = drop;
    f.location = 0;
    f.ListBox1 = cable;
    return f;
}

void run(benchmark::State& state, const MainFields& start) {
    MainFields f = start;
    for (auto _ : state) {
        f = start;
        benchmark::DoNotOptimize(runCalculate(f));
    }
}

void runWithWorking(benchmark::State& state, const MainFields& start) {
    CalcOutcome outcome;
    Working working;
    for (auto _ : state) {
        calculate(start, outcome, &working);
        benchmark::DoNotOptimize(working);
    }
}

// The worked example: 100 kW, cos 0.8, 500 m, 400 V, 3 %, copper laid flat.
void Ordinary(benchmark::State& state) {
    MainFields f = fields("100", "0.8", "500", "400", "3", 0);
    f.gf1 = f.tf1 = "1";
    run(state, f);
}

void OrdinaryWithWorking(benchmark::State& state) {
    MainFields f = fields("100", "0.8", "500", "400", "3", 0);
    f.gf1 = f.tf1 = "1";
    runWithWorking(state, f);
}

// Largest power, smallest power factor, permitted drop and derating over a long route:
// 216,434,977 runs for the drop, still a 32-bit count.
void LargestCount(benchmark::State& state) { run(state, fields("99999", "0.01", "99999", "600", "0.1", 4)); }
void LargestCountWithWorking(benchmark::State& state) {
    runWithWorking(state, fields("99999", "0.01", "99999", "600", "0.1", 4));
}

// The worst the window admits (largest distance, smallest voltage): the counts outgrow
// 32 bits and the command is refused.
void WorstInWindow(benchmark::State& state) { run(state, fields("99999", "0.01", "99999999", "0.001", "0.1", 2)); }

// Longer texts than the window lets a user type, refused the same way.
void WorstFromCommandLine(benchmark::State& state) {
    run(state, fields("99999", "0.0000001", "99999999999", "0.0000001", "0.1", 2));
}

}  // namespace

BENCHMARK(Ordinary);
BENCHMARK(OrdinaryWithWorking);
BENCHMARK(LargestCount);
BENCHMARK(LargestCountWithWorking);
BENCHMARK(WorstInWindow);
BENCHMARK(WorstFromCommandLine);
BENCHMARK_MAIN();
