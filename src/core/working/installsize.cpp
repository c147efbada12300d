#include "core/working/installsize.h"

#include "core/checks/checks.h"
#include "core/engine/runsearch.h"

#include <optional>

namespace cablecalc {
namespace {

// Every condition a size must meet at a number of runs: carrying the current
// and meeting the permitted drop as the sizing compares them, and each asked check.
class Conditions {
public:
    explicit Conditions(const Working& w) : w_(w), table_(supplyCalcTable(w.calc, w.inAir)) {}

    const CableTable& table() const { return table_; }

    bool met(int p, std::int64_t runs) const {
        const auto n = static_cast<double>(runs);
        if (!(w_.deratedCurrent / n < table_.Ampacity[p])) return false;
        if (runDrop(table_, p, w_.current / n, w_.cosPhi, w_.sinPhi, w_.dropFactor, w_.distance) > w_.allowedDrop)
            return false;
        const Checks& c = w_.checks;
        const auto k = static_cast<std::int32_t>(runs);
        if (c.withstand.asked && !withstands(c.withstand, table_.SizeName[p], k)) return false;
        return !c.overload.asked || protectsDevice(c.overload, table_.Ampacity[p], w_.gf, w_.tf, k);
    }

private:
    const Working& w_;
    const CableTable& table_;
};

// The recommendation's position in its table, counted from 1; 0 when the chart shows none.
int recommendedPosition(const Working& w) {
    for (std::size_t i = 0; i < w.chart.size(); ++i)
        if (w.chart[i].recommended) return static_cast<int>(i) + 1;
    return 0;
}

InstallSize none(const char* why) {
    InstallSize install;
    install.kind = InstallKind::None;
    install.none = why;
    return install;
}

struct Choice {
    std::int64_t runs;
    int position;
};

// The smallest choice larger than the recommendation meeting every condition: the fewest runs,
// then the smallest size. At the recommendation's runs only the sizes above it are larger.
std::optional<Choice> smallestLarger(const Working& w, const Conditions& conditions) {
    const int recommended = recommendedPosition(w);
    std::optional<Choice> best;
    for (int p = 1; p <= conditions.table().Count; ++p) {
        const std::int64_t fewest = std::int64_t{w.recommendedRuns} + (p > recommended ? 0 : 1);
        if (fewest > MaxRuns || (best && fewest >= best->runs)) continue;
        try {
            const std::int64_t runs = smallestRuns([&](std::int64_t n) { return conditions.met(p, n); }, fewest);
            if (!best || runs < best->runs) best = Choice{runs, p};
        } catch (const TooManyRuns&) {}
    }
    return best;
}

}  // namespace

void setRecommendedInstall(InstallSize& install, const SupplyResult& result) {
    install.kind = InstallKind::Recommended;
    install.size = result.DropSize;
    install.runs = result.DropRuns;
    install.cables = result.DropCount;
    install.none.clear();
}

InstallSize installSize(const Working& w) {
    const Checks& checks = w.checks;
    if (!checks.askedCheckFailed() && checks.drop.passed)
        return {InstallKind::Recommended, w.recommendedSize, w.recommendedRuns, w.recommendedCables, {}};
    if (checks.overload.asked && !checks.overload.loadWithinDevice) return none(DeviceBelowLoadText);
    const Conditions conditions(w);
    const std::optional<Choice> choice = smallestLarger(w, conditions);
    if (!choice) return none(NoCountableRunsText);
    InstallSize install{InstallKind::Larger,
                        conditions.table().SizeName[choice->position],
                        static_cast<std::int32_t>(choice->runs),
                        0,
                        {}};
    try {
        install.cables = cablesForRuns(w.calc, install.runs);
    } catch (const TooManyCables&) {
        return none(NoCountableRunsText);
    }
    return install;
}

const char* installNote(InstallKind kind) {
    switch (kind) {
        case InstallKind::Recommended: return "";
        case InstallKind::Larger: return "to install: larger";
        case InstallKind::None: return "to install: none";
    }
    return "";
}

}  // namespace cablecalc
