#pragma once
// The working of one calculation: what the engine compared as it decided, recorded by
// the engine itself so the explanation can never disagree with the result.

#include "core/checks/checks.h"
#include "core/engine/selection.h"
#include "core/engine/supply.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cablecalc {

// One size's drop at a given number of runs.
struct SizeDrop {
    std::string size;
    double drop = 0;           // V
    bool withinLimit = false;  // drop <= permitted drop
};

struct Working {
    // Inputs, as numbers (the power factor as used: 1 under DC).
    SupplyCalc calc = SupplyCalc::ThreePhaseCuFlat;
    bool inAir = true;                      // the laying's ratings were the in-air ones
    std::string supply, laying, cableType;  // the window's item texts
    double power = 0, cosPhi = 0, gf = 0, tf = 0, distance = 0, voltage = 0, dropPercent = 0;
    bool dcPowerFactorOne = false;
    double enteredCosPhi = 0;  // the P.F. field's value, which DC does not use

    // Load current.
    bool threePhase = true;
    double phaseFactor = ThreePhaseFactor;  // in the current's denominator; 1 for two-wire supplies
    double dropFactor = ThreePhaseFactor;   // k in the drop: ThreePhaseFactor or 2
    double sinPhi = 0;
    double current = 0;         // I, A
    double derating = 1;        // TF x GF
    double deratedCurrent = 0;  // Id, A
    double allowedDrop = 0;     // V

    // Choice by current capacity.
    std::int32_t capacityRuns = 0;
    double capacityPerRun = 0;  // Id / n
    std::string capacitySize;
    double capacityRating = 0;
    std::optional<std::string> smallerSize;  // the next smaller size, not enough
    double smallerRating = 0;
    double highestRating = 0;                         // the most any size carries, A
    std::optional<double> capacityPerRunAtFewerRuns;  // Id / (n - 1), n > 1: not below highestRating

    // Choice by voltage drop.
    std::int32_t dropRuns = 0;
    double dropPerRun = 0;                       // I / n, A
    std::optional<SizeDrop> largestAtFewerRuns;  // the largest size at n - 1 runs, n > 1
    std::vector<SizeDrop> walk;                  // from the largest size down, to the first that fails
    std::string dropSize;
    double dropSizeDrop = 0;  // V, of dropSize at dropRuns

    // Reconciliation and the recommendation.
    Reconciliation reconciliation = Reconciliation::DropMoreRuns;
    bool capacityAdopted = false;
    std::string recommendedSize;
    std::int32_t recommendedRuns = 0;
    double recommendedDrop = 0;         // V
    double recommendedDropPercent = 0;  // %

    // Runs to cables for this cable type.
    std::string cableRule;        // e.g. "3n + ceil(n/2)"
    std::string cableRuleReason;  // e.g. "three single-core cables per run, ..."
    std::int32_t capacityCables = 0, recommendedCables = 0;

    // The advisory checks of the recommendation (the Calculate command adds them).
    Checks checks;

    // What to install (the Calculate command adds it, after the checks).
    InstallSize install;

    // Plain-word notes that never change a result.
    std::vector<std::string> notes;

    // Every size of the chosen cable type.
    std::vector<ChartRow> chart;
};

// What the checks read of the working's sizing; valid while the working lives.
CheckedSizing checkedSizing(const Working& w);

// Fills the sizing part of a working from a supply calculation's trail (all but the window's
// texts, the checks and the notes, which the Calculate command adds).
void recordWorking(Working& w, const SupplyTrail& trail);

// The notes a finished working calls for, in a fixed order: the current capacity governing
// a drop above the permitted one, DC's power factor, the derating.
std::vector<std::string> workingNotes(const Working& working);

// The sheet as a document: sections of rows; a row of one cell is a line of text, and
// consecutive rows of several cells form a table whose first row may be a header.
struct SheetRow {
    std::vector<std::string> cells;
    bool header = false;
    bool formula = false;  // a line that is a formula with its numbers
};
struct SheetSection {
    std::string title;
    std::vector<SheetRow> rows;
};
// A section's rows as every face lays them out: a line of text (one row of one cell), or a
// table (consecutive rows of several cells).
struct SheetBlock {
    std::span<const SheetRow> rows;
    bool table = false;
};
std::vector<SheetBlock> sheetBlocks(const SheetSection& section);
std::vector<SheetSection> sheetSections(const Working& working);
// The checks' section of the sheet: each check's inputs, formula, numbers, verdict and what
// would pass.
SheetSection checksSection(const Working& working);

// The sheet as plain text (lines end with LF), and as one self-contained HTML page with
// the chart as inline SVG. Defined in sheet.cpp and sheethtml.cpp.
std::string composeSheet(const Working& working, const std::string& projectName);
// One section as the plain-text sheet lays it out, its title first after a blank line.
std::string composeSection(const SheetSection& section);
std::string composeSheetHtml(const Working& working, const std::string& projectName);

}  // namespace cablecalc
