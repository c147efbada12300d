// The working of a calculation: it agrees with the result it explains, and every claim it
// makes holds against the cable data.

#include "core/working/working.h"
#include "core/calculate.h"
#include "core/engine/cabletable.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace cablecalc;
using testsupport::Calculated;
using testsupport::calculated;

namespace {

// One calculation case: its inputs as fieldsOf takes them, the reconciliation the working must
// report, and the runs expected from the capacity choice and from the drop choice.
struct WorkingCase {
    const char* what;
    testsupport::CaseInputs in;
    Reconciliation why;
    std::int32_t capacityRuns, dropRuns;
};

// Three-phase current = P x 1000 / (U x cos x 1.732); two-wire = P x 1000 / (U x cos).
const WorkingCase Cases[] = {
    {"worked example: the drop needs more runs", 0, 0, 0, "100", "0.8", "1", "1", "500", "400", "3",
     Reconciliation::DropMoreRuns, 1, 3},
    {"Al flat in air, short route: the capacity choice stands", 0, 1, 1, "60", "0.9", "1", "1", "20", "400", "5",
     Reconciliation::CapacitySameRunsLarger, 1, 1},
    {"Cu trefoil, the same runs and a larger size for the drop", 0, 0, 2, "100", "0.8", "1", "1", "300", "400", "3",
     Reconciliation::DropSameRunsLarger, 1, 1},
    {"Al trefoil, many runs for the current", 0, 0, 3, "1000", "0.8", "1", "1", "50", "400", "5",
     Reconciliation::CapacityMoreRuns, 5, 2},
    {"3.5-core Cu in air, derated: two runs for the current, three for the drop", 0, 1, 4, "300", "0.85", "0.8", "1",
     "250", "400", "3", Reconciliation::DropMoreRuns, 2, 3},
    {"3.5-core Al, a long route and many runs for the drop", 0, 0, 5, "200", "0.9", "1", "1", "2000", "400", "2",
     Reconciliation::DropMoreRuns, 1, 24},
    {"single phase Cu", 1, 0, 0, "5", "0.9", "1", "1", "100", "230", "3", Reconciliation::DropSameRunsLarger, 1, 1},
    {"single phase Al, derating above 1", 1, 1, 1, "20", "0.95", "1", "1.5", "80", "230", "4",
     Reconciliation::DropSameRunsLarger, 1, 1},
    {"DC Al in air", 2, 1, 1, "2", "0.5", "1", "1", "50", "110", "2", Reconciliation::CapacitySameRunsLarger, 1, 1},
    // 11 kW at 100 V DC is 110 A, the rating of 1x10mm2 in ground: that size is rejected.
    {"DC Cu: a rating equal to the current is not enough", 2, 0, 0, "11", "1", "1", "1", "10", "100", "5",
     Reconciliation::CapacitySameRunsLarger, 1, 1},
    // 1 kW at 100 V DC is 10 A; 1x10mm2 drops 10 x 2 x 100 x 0.001 x 2.12 = 4.24 V, the permitted drop.
    {"DC Cu: a drop exactly at the limit meets it", 2, 0, 0, "1", "1", "1", "1", "100", "100", "4.24",
     Reconciliation::DropSameRunsLarger, 1, 1},
    // 280 kW at 400 V DC is 700 A: two runs of 1x120mm2 for the current, one run of 1x300mm2 for 11 V.
    {"DC Cu: the current governs and its drop exceeds the limit", 2, 0, 0, "280", "1", "1", "1", "100", "400", "2.75",
     Reconciliation::CapacityMoreRuns, 2, 1},
};

// Loads the table the calculation used: the SupplyCalc value indexes the loaders, whose last two
// entries repeat the flat tables, and the first argument is 1 for air and 0 for ground.
CableTable tableOf(SupplyCalc calc, bool inAir) {
    constexpr CableLoader loaders[] = {LoadCuFlat,   LoadAlFlat,   LoadCuTrefoil, LoadAlTrefoil,
                                       LoadCu35Core, LoadAl35Core, LoadCuFlat,    LoadAlFlat};
    CableTable t;
    loaders[static_cast<int>(calc)](inAir ? 1 : 0, t);
    return t;
}

// Tables are 1-based up to Count; an unknown size records a failure and returns 1, so the caller
// still indexes a valid row.
int positionOf(const CableTable& t, const std::string& size) {
    for (int p = 1; p <= t.Count; ++p)
        if (t.SizeName[p] == size) return p;
    ADD_FAILURE() << "no size " << size;
    return 1;
}

// The drop as the data and the formula give it, for checking what the working claims.
double dropOf(const Working& w, const CableTable& t, int p, double perRun) {
    return perRun * w.dropFactor * w.distance * 0.001 * (t.Resistance[p] * w.cosPhi + t.Reactance[p] * w.sinPhi);
}

// Every figure the working shows must equal the result exactly, not nearly; the percent must also
// follow from the drop, as in the worked example, where 100 x 10.625 / 400 = 2.65625.
void expectAgreesWithResult(const Working& w, const SupplyResult& r) {
    EXPECT_EQ(w.current, r.Current);
    EXPECT_EQ(w.capacityRuns, r.CapacityRuns);
    EXPECT_EQ(w.capacitySize, r.CapacitySize);
    EXPECT_EQ(w.capacityCables, r.CapacityCount);
    EXPECT_EQ(w.recommendedRuns, r.DropRuns);
    EXPECT_EQ(w.recommendedSize, r.DropSize);
    EXPECT_EQ(w.recommendedCables, r.DropCount);
    EXPECT_EQ(w.recommendedDropPercent, r.DropPercent);
    EXPECT_EQ(100 * w.recommendedDrop / w.voltage, r.DropPercent);
    EXPECT_EQ(w.capacityAdopted, r.CapacityAdopted);
}

// The derated current split over the runs must be strictly below the chosen rating and at least
// the next smaller rating, so a rating equal to the current per run is rejected; the smallest size
// has no smaller one to compare.
void expectCapacityClaimsHold(const Working& w, const CableTable& t) {
    const int c = positionOf(t, w.capacitySize);
    EXPECT_EQ(w.deratedCurrent, w.current / (w.tf * w.gf));
    EXPECT_EQ(w.capacityPerRun, w.deratedCurrent / w.capacityRuns);
    EXPECT_EQ(w.capacityRating, t.Ampacity[c]);
    EXPECT_LT(w.capacityPerRun, w.capacityRating) << "the chosen size carries the current per run";
    if (c > 1) {
        ASSERT_TRUE(w.smallerSize);
        EXPECT_EQ(*w.smallerSize, t.SizeName[c - 1]);
        EXPECT_EQ(w.smallerRating, t.Ampacity[c - 1]);
        EXPECT_GE(w.capacityPerRun, w.smallerRating) << "the next smaller size does not";
    } else {
        EXPECT_FALSE(w.smallerSize);
    }
    EXPECT_EQ(w.highestRating, *std::max_element(&t.Ampacity[1], &t.Ampacity[1] + t.Count));
    // A fewer-runs figure exists only above one run, and then it reaches the highest rating in the
    // table, so no size would carry the current on one run fewer.
    ASSERT_EQ(w.capacityPerRunAtFewerRuns.has_value(), w.capacityRuns > 1);
    if (w.capacityRuns > 1) {
        EXPECT_GE(*w.capacityPerRunAtFewerRuns, w.highestRating) << "fewer runs do not suffice";
    }
}

void expectDropClaimsHold(const Working& w, const CableTable& t) {
    // The drop uses the current before derating, split over the drop runs.
    EXPECT_EQ(w.dropPerRun, w.current / w.dropRuns);
    // Only above one run is there a one-run-fewer trial; it is made with the largest size, at
    // position Count, and it must exceed the permitted drop.
    ASSERT_EQ(w.largestAtFewerRuns.has_value(), w.dropRuns > 1);
    if (w.largestAtFewerRuns) {
        EXPECT_EQ(w.largestAtFewerRuns->size, t.SizeName[t.Count]);
        EXPECT_EQ(w.largestAtFewerRuns->drop, dropOf(w, t, t.Count, w.current / (w.dropRuns - 1)));
        EXPECT_GT(w.largestAtFewerRuns->drop, w.allowedDrop) << "one run fewer fails even with the largest size";
        EXPECT_FALSE(w.largestAtFewerRuns->withinLimit);
    }
    // The walk goes down from the largest size, every step but a last failing one meets the limit.
    ASSERT_FALSE(w.walk.empty());
    for (std::size_t k = 0; k < w.walk.size(); ++k) {
        const SizeDrop& d = w.walk[k];
        // Walk step k is table position Count - k, so the walk starts at the largest size.
        const int p = t.Count - static_cast<int>(k);
        EXPECT_EQ(d.size, t.SizeName[p]);
        EXPECT_EQ(d.drop, dropOf(w, t, p, w.dropPerRun));
        // A drop equal to the permitted one counts as within the limit.
        EXPECT_EQ(d.withinLimit, d.drop <= w.allowedDrop);
        if (k + 1 < w.walk.size()) {
            EXPECT_TRUE(d.withinLimit) << d.size;
        }
    }
    // Either the walk ended on a failing size, or every size down to position 1 passed.
    const bool reachedSmallest = static_cast<int>(w.walk.size()) == t.Count && w.walk.back().withinLimit;
    EXPECT_TRUE(reachedSmallest || !w.walk.back().withinLimit) << "the walk stops at the first size that fails";
    // The choice is the last size that passed: the final step if it passed, else the step before
    // the failing one.
    const SizeDrop& chosen = w.walk.back().withinLimit ? w.walk.back() : w.walk[w.walk.size() - 2];
    EXPECT_EQ(w.dropSize, chosen.size);
    EXPECT_EQ(w.dropSizeDrop, chosen.drop);
}

// `why` is the case's known verdict, worked out from the cable tables when the case was written.
void expectReconciliationHolds(const Working& w, const CableTable& t, Reconciliation why) {
    // CapacityMoreRuns and CapacitySameRunsLarger keep the capacity choice, and the two drop
    // verdicts adopt the drop choice; either way the recommended drop is recomputed at that size,
    // with the current before derating split over its runs.
    const bool capacityStands =
        why == Reconciliation::CapacityMoreRuns || why == Reconciliation::CapacitySameRunsLarger;
    EXPECT_EQ(w.capacityAdopted, capacityStands);
    EXPECT_EQ(w.recommendedSize, capacityStands ? w.capacitySize : w.dropSize);
    EXPECT_EQ(w.recommendedRuns, capacityStands ? w.capacityRuns : w.dropRuns);
    const int r = positionOf(t, w.recommendedSize);
    EXPECT_EQ(w.recommendedDrop, dropOf(w, t, r, w.current / w.recommendedRuns));
}

// One chart row per table position, in table order; every row shows the same derated current per
// run, each row's drop uses the current before derating over the recommended runs, and the two
// flags mark the sizes of the two choices by name.
void expectChartHolds(const Working& w, const CableTable& t) {
    ASSERT_EQ(static_cast<int>(w.chart.size()), t.Count);
    for (int p = 1; p <= t.Count; ++p) {
        const ChartRow& row = w.chart[static_cast<std::size_t>(p - 1)];
        EXPECT_EQ(row.size, t.SizeName[p]);
        EXPECT_EQ(row.rating, t.Ampacity[p]);
        EXPECT_EQ(row.currentPerRun, w.capacityPerRun);
        EXPECT_EQ(row.dropAtRecommendedRuns, dropOf(w, t, p, w.current / w.recommendedRuns));
        EXPECT_EQ(row.capacityChoice, row.size == w.capacitySize);
        EXPECT_EQ(row.recommended, row.size == w.recommendedSize);
    }
}

}  // namespace

TEST(Working, AgreesWithTheResultAndItsClaimsHold) {
    for (const WorkingCase& c : Cases) {
        SCOPED_TRACE(c.what);
        const MainFields f = testsupport::fieldsOf(c.in);
        const Calculated run = calculated(f);
        ASSERT_EQ(run.outcome.kind, OutcomeKind::Success) << run.outcome.text;
        const Working& w = run.working;
        // The table is rebuilt from the calc the working records and from the location, where
        // nonzero means in air.
        const CableTable t = tableOf(w.calc, f.location != 0);

        EXPECT_EQ(w.reconciliation, c.why);
        EXPECT_EQ(w.capacityRuns, c.capacityRuns);
        EXPECT_EQ(w.dropRuns, c.dropRuns);
        expectAgreesWithResult(w, run.outcome.numbers);
        expectCapacityClaimsHold(w, t);
        expectDropClaimsHold(w, t);
        expectReconciliationHolds(w, t, c.why);
        expectChartHolds(w, t);

        // Without a working the result is the same.
        CalcOutcome plain;
        calculate(f, plain);
        EXPECT_EQ(plain.results.vcross1, run.outcome.results.vcross1);
        EXPECT_EQ(plain.results.DU2, run.outcome.results.DU2);
    }
}

TEST(Working, EdgeCasesShowInWhatIsRecorded) {
    // Returns a copy of the first case whose label contains the given text.
    const auto find = [](const char* what) {
        return *std::find_if(std::begin(Cases), std::end(Cases),
                             [&](const WorkingCase& c) { return std::string(c.what).find(what) != std::string::npos; });
    };
    {
        // The smaller size's rating equals the current per run, so the strict comparison passes
        // over it.
        const Working w = calculated(testsupport::fieldsOf(find("equal to the current").in)).working;
        EXPECT_EQ(w.capacityPerRun, 110);
        EXPECT_EQ(*w.smallerSize, "1x10mm2");
        EXPECT_EQ(w.smallerRating, 110);
        EXPECT_EQ(w.capacitySize, "1x16mm2");
    }
    {
        // The drop at 1x10mm2 equals the permitted 4.24 V exactly; since equality counts as
        // within, that size is chosen although the next step fails.
        const Working w = calculated(testsupport::fieldsOf(find("exactly at the limit").in)).working;
        ASSERT_GE(w.walk.size(), 2u);
        const SizeDrop& last = w.walk[w.walk.size() - 2];
        EXPECT_EQ(last.size, "1x10mm2");
        EXPECT_EQ(last.drop, w.allowedDrop) << "the case must hit the limit exactly";
        EXPECT_TRUE(last.withinLimit);
        EXPECT_EQ(w.dropSize, "1x10mm2");
    }
    {
        // sinPhi 0.6 follows from cos 0.8 as sqrt(1 - 0.64), and the permitted 12 V is 3 % of 400
        // V; two runs of the largest size would drop 12.46875 V, over 12 V, which is why three
        // runs are needed.
        const Working w = calculated(testsupport::fieldsOf(find("worked example").in)).working;
        EXPECT_EQ(w.supply, "AC 3 Phase");
        EXPECT_EQ(w.laying, "In Ground");
        EXPECT_EQ(w.cableType, "Single Core, Cu, Flat");
        EXPECT_EQ(w.cableRule, "3n + ceil(n/2)");
        EXPECT_DOUBLE_EQ(w.sinPhi, 0.6);
        EXPECT_EQ(w.allowedDrop, 12);
        EXPECT_EQ(w.dropSizeDrop, 10.625);
        EXPECT_EQ(w.walk.back().size, "1x150mm2");
        EXPECT_NEAR(w.largestAtFewerRuns->drop, 12.46875, 1e-12);
    }
}

TEST(Working, NotesSayWhatNeverChangesAResult) {
    const struct {
        const char* what;
        std::vector<std::string> notes;
    } cases[] = {
        {"worked example", {}},
        {"the current governs",
         {"The drop of the recommendation, 12.6 V, exceeds the permitted 11 V: the current capacity governs, so the "
          "recommendation is its choice, 2 runs of 1x120mm2, which carries the current but drops more than permitted. "
          "2 runs of 1x150mm2 would meet both the current and the drop, at 10.29 V (2.5725 %).",
          "Under DC the power factor was taken as 1: only the resistance enters the drop."}},
        {"DC Al in air",
         {"Under DC the power factor was taken as 1 (the P.F. field held 0.5): only the resistance "
          "enters the drop."}},
        {"equal to the current", {"Under DC the power factor was taken as 1: only the resistance enters the drop."}},
        {"3.5-core Cu in air",
         {"The derating TF x GF = 0.8 raised the current from I = 509.441651949463 A to Id = 636.802064936829 A; "
          "only the choice by current capacity uses Id, the drop uses I."}},
        {"derating above 1",
         {"The derating TF x GF = 1.5 lowered the current from I = 91.533180778032 A to Id = 61.022120518688 A; "
          "only the choice by current capacity uses Id, the drop uses I."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WorkingCase* found = std::find_if(std::begin(Cases), std::end(Cases), [&](const WorkingCase& k) {
            return std::string(k.what).find(c.what) != std::string::npos;
        });
        // The label must be found before the case is read.
        ASSERT_NE(found, std::end(Cases));
        EXPECT_EQ(calculated(testsupport::fieldsOf(found->in)).working.notes, c.notes);
    }
}

TEST(Working, NothingIsRecordedWhenTheCommandDoesNotSucceed) {
    // The unary + turns each captureless lambda into a function pointer, so the three share one
    // type in the initializer list.
    for (const auto& change : {+[](MainFields& f) { f.pf1 = "2"; }, +[](MainFields& f) { f.voltage1 = "0"; },
                               +[](MainFields& f) { f.ListBox1 = -1; }}) {
        // Each change breaks one input of the worked example: a power factor of 2, a voltage of 0,
        // or no cable chosen.
        MainFields f = testsupport::workedExampleInputs();
        change(f);
        const Calculated run = calculated(f);
        EXPECT_NE(run.outcome.kind, OutcomeKind::Success);
        EXPECT_TRUE(run.working.walk.empty());
        EXPECT_TRUE(run.working.chart.empty());
        EXPECT_EQ(run.working.current, 0);
    }
}
