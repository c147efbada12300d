#pragma once
// The sizing algorithm: size and parallel runs by current capacity and by voltage drop.

#include "core/engine/cabletable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cablecalc {

struct Selection {
    std::string CapacitySize;
    std::int32_t CapacityCount = 0;  // parallel runs
    std::string DropSize;
    std::int32_t DropCount = 0;    // parallel runs
    double VoltageDrop = 0;        // V
    bool CapacityAdopted = false;  // the reconciliation took the current-capacity choice
};

// Why the recommendation is what it is.
enum class Reconciliation {
    CapacityMoreRuns,        // the current-capacity choice has more runs: it stands
    CapacitySameRunsLarger,  // as many runs and a size at least as large: it stands
    DropMoreRuns,            // the voltage-drop choice has more runs: it stands
    DropSameRunsLarger,      // as many runs and a larger size: the drop's choice stands
};

// One position's drop as the selection evaluated it.
struct PositionDrop {
    int position = 0;
    double drop = 0;           // V
    bool withinLimit = false;  // drop <= permitted drop
};

// What the selection compared as it decided, positions counted from 1 as in the table.
struct SelectionTrace {
    double sinPhi = 0;
    double derated = 0;                               // LoadCurrent / Derating
    double highestRating = 0;                         // the most any size carries, A
    double capacityPerRun = 0;                        // derated / capacity runs
    std::optional<double> capacityPerRunAtFewerRuns;  // derated / (runs - 1), runs > 1
    int capacityPosition = 0;                         // c
    std::int32_t dropRuns = 0;                        // fewest runs with which the largest size meets the limit
    double dropPerRun = 0;                            // LoadCurrent / dropRuns, A
    std::optional<PositionDrop> largestAtFewerRuns;   // the largest size at dropRuns - 1, dropRuns > 1
    std::vector<PositionDrop> walk;                   // from the largest position down
    int dropPosition = 0;                             // v
    double dropPositionDrop = 0;                      // V, of v at dropRuns
    Reconciliation reconciliation = Reconciliation::DropMoreRuns;
    int recommendedPosition = 0;
    std::vector<double> dropsAtRecommendedRuns;  // every position, index 0 unused
    std::vector<bool> meetsAtRecommendedRuns;    // its drop there within the limit, the walk's test
    std::vector<bool> carriesPerRun;             // its rating carries capacityPerRun, step 1's test
};

// Thrown when a run count does not fit a 32-bit signed integer.
struct TooManyRuns {};

// The drop of position p when each run carries the current i, formed in the order written
// (the per-kilometre data times the length in kilometres).
double runDrop(const CableTable& table, int p, double i, double cosPhi, double sinPhi, double dropFactor,
               double distance);

// Sets every field of `out`. Throws TooManyRuns when no count up to INT32_MAX suffices.
// With a `trace`, also records there what was compared (nullptr: nothing recorded).
void SelectCrossSection(const CableTable& Table, double LoadCurrent, double CosPhi, double Derating, double DropFactor,
                        double Distance, double AllowedDrop, Selection& out, SelectionTrace* trace = nullptr);

}  // namespace cablecalc
