#pragma once
// The advisory checks' results, as recorded in the working. They never change the sizing.

#include "core/checks/checkinputs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cablecalc {

enum class Conductor { Copper, Aluminium };

// Short-circuit withstand by the adiabatic equation: I2t <= k2 S2.
struct WithstandCheck {
    bool asked = false;
    std::string missing;      // not asked: the inputs it needs that were not given
    bool incomplete = false;  // not asked, though some of its inputs were given
    bool passed = false;
    Conductor conductor = Conductor::Copper;
    Insulation insulation = Insulation::Pvc;
    std::optional<double> faultCurrent;  // Ik, kA
    std::optional<double> faultTime;     // t, s (absent: the let-through energy was given)
    double energy = 0;                   // I2t, A2s
    double k = 0;
    double conductorSize = 0;  // one phase conductor of the recommended size, mm2
    std::int32_t runs = 0;
    double crossSection = 0;                 // S = conductorSize x runs, mm2
    double withstandEnergy = 0;              // k2 S2, A2s
    double minimumCrossSection = 0;          // sqrt(I2t) / k, mm2
    std::optional<std::string> passingSize;  // the smallest size of the type that passes at the runs
};

// Overload protection: Ib <= In <= Iz and I2 <= 1.45 Iz.
struct OverloadCheck {
    bool asked = false;
    std::string missing;
    bool incomplete = false;
    bool passed = false;
    DeviceKind kind = DeviceKind::Breaker;
    double loadCurrent = 0;                  // Ib, A
    double deviceRating = 0;                 // In, A
    double rating = 0;                       // the table rating of the recommended size, A
    double capacity = 0;                     // Iz = rating x GF x TF x runs, A
    double tripFactor = 0;                   // 1.45 breaker; gG fuse 2.1 to 4 A, 1.9 below 16 A, 1.6 from 16 A
    double tripCurrent = 0;                  // I2 = tripFactor x In, A
    double tripLimit = 0;                    // 1.45 x Iz, A
    bool loadWithinDevice = false;           // Ib <= In
    bool deviceWithinCapacity = false;       // In <= Iz
    bool tripWithinLimit = false;            // I2 <= 1.45 Iz
    double largestProtected = 0;             // the largest In this cable protects, A
    std::optional<std::string> passingSize;  // the smallest size of the type that protects In at the runs
};

// The drop of the recommendation against the permitted drop; always asked.
struct DropCheck {
    bool passed = true;
    double drop = 0, allowed = 0;  // V
    double dropPercent = 0, permittedPercent = 0;
    std::int32_t runs = 0;
    std::optional<std::string> passingSize;  // failed: the smallest size meeting current and drop at the runs
    double passingDrop = 0, passingDropPercent = 0;
};

// Which check a line of the checks is about.
enum class CheckId { Withstand, Overload, Drop };
struct CheckNote {
    CheckId check;
    std::string text;
    bool operator==(const CheckNote&) const = default;
};

struct Checks {
    std::vector<std::string> inputProblems;
    WithstandCheck withstand;
    OverloadCheck overload;
    DropCheck drop;

    // The failed checks' names, in order: "short-circuit withstand", "overload protection",
    // "voltage drop above the permitted".
    std::vector<std::string> failedNames() const;
    bool anyFailed() const { return !failedNames().empty(); }
    // An asked withstand or overload check fails (the drop apart).
    bool askedCheckFailed() const {
        return (withstand.asked && !withstand.passed) || (overload.asked && !overload.passed);
    }
    // One line per failed check: what failed and what would pass.
    std::vector<CheckNote> failureSummary() const;

    // The checks given some of their inputs but not all: not asked, which must never read as
    // passed. Named as the checks column names them, "short-circuit withstand not asked: give
    // the insulation", and as a line each, "Short-circuit withstand not asked: give the insulation."
    std::vector<std::string> incompleteNames() const;
    std::vector<CheckNote> incompleteSummary() const;
    bool anyIncomplete() const { return withstand.incomplete || overload.incomplete; }
};

// What to install: the recommendation when it passes every asked check, else the smallest
// larger choice that does (more runs count as larger, as in the sizing), else none.
enum class InstallKind { Recommended, Larger, None };
struct InstallSize {
    InstallKind kind = InstallKind::Recommended;
    std::string size;  // empty for None
    std::int32_t runs = 0, cables = 0;
    std::string none;  // None: why no size does
};

inline constexpr const char* WithstandName = "short-circuit withstand";
inline constexpr const char* OverloadName = "overload protection";
inline constexpr const char* DropName = "voltage drop";
inline constexpr const char* DropFailedName = "voltage drop above the permitted";

}  // namespace cablecalc
