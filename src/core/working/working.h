#pragma once
// The working of one calculation: what the engine compared as it decided, recorded by
// the engine itself so the explanation can never disagree with the result.

#include "core/engine/supply.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cablecalc {

// One size's drop at a given number of runs.
struct SizeDrop {
    std::string size;
    double drop = 0;           // V
    bool withinLimit = false;  // drop <= permitted drop
};

// Why the recommendation is what it is.
enum class Reconciliation {
    CapacityMoreRuns,       // the current-capacity choice has more runs: it stands
    CapacitySameRunsLarger, // as many runs and a size at least as large: it stands
    DropMoreRuns,           // the voltage-drop choice has more runs: it stands
    DropSameRunsLarger,     // as many runs and a larger size: the drop's choice stands
};

// One size of the chosen cable type, for the chart.
struct ChartRow {
    std::string size;
    double rating = 0;                 // A, for the laying
    double currentPerRun = 0;          // A, Id / runs of the capacity choice
    double dropAtRecommendedRuns = 0;  // V
    bool capacityChoice = false;
    bool recommended = false;
};

struct Working {
    // Inputs, as numbers (the power factor as used: 1 under DC).
    SupplyCalc calc = SupplyCalc::ThreePhaseCuFlat;
    std::string supply, laying, cableType;  // the window's item texts
    double power = 0, cosPhi = 0, gf = 0, tf = 0, distance = 0, voltage = 0, dropPercent = 0;
    bool dcPowerFactorOne = false;

    // Load current.
    bool threePhase = true;
    double phaseFactor = 1.732;  // in the current's denominator; 1 for two-wire supplies
    double dropFactor = 1.732;   // k in the drop: 1.732 or 2
    double sinPhi = 0;
    double current = 0;          // I, A
    double derating = 1;         // TF x GF
    double deratedCurrent = 0;   // Id, A
    double allowedDrop = 0;      // V

    // Choice by current capacity.
    std::int32_t capacityRuns = 0;
    double capacityPerRun = 0;  // Id / n
    std::string capacitySize;
    double capacityRating = 0;
    std::optional<std::string> smallerSize;  // the next smaller size, not enough
    double smallerRating = 0;

    // Choice by voltage drop.
    std::int32_t dropRuns = 0;
    std::optional<SizeDrop> largestAtFewerRuns;  // the largest size at n - 1 runs, n > 1
    std::vector<SizeDrop> walk;                  // from the largest size down, to the first that fails
    std::string dropSize;

    // Reconciliation and the recommendation.
    Reconciliation reconciliation = Reconciliation::DropMoreRuns;
    bool capacityAdopted = false;
    std::string recommendedSize;
    std::int32_t recommendedRuns = 0;
    double recommendedDrop = 0;         // V
    double recommendedDropPercent = 0;  // %

    // Runs to cables for this cable type.
    std::string cableRule;  // e.g. "3n + ceil(n/2)"
    std::int32_t capacityCables = 0, recommendedCables = 0;

    // Plain-word notes that never change a result.
    std::vector<std::string> notes;

    // Every size of the chosen cable type.
    std::vector<ChartRow> chart;
};

// The sheet as plain text (lines end with LF), and as one self-contained HTML page with
// the chart as inline SVG. Defined in sheet.cpp and sheethtml.cpp.
std::string composeSheet(const Working& working, const std::string& projectName);
std::string composeSheetHtml(const Working& working, const std::string& projectName);

}  // namespace cablecalc
