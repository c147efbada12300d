#pragma once
// The installation from the source down: every row with a fed_from computed along its path
// from its source (fault levels, earth-fault loop, disconnection, protective conductor,
// cumulative drop), advisory results beside the sizing, which they never change.

#include "core/network/cableimpedance.h"
#include "core/network/networkrow.h"
#include "core/network/sourceimpedance.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cablecalc {

enum class NetworkStatus {
    Outside,   // no fed_from and no source: no network result
    Source,    // a source row: the results of the board it supplies
    Computed,  // a row computed along its path
    Refused,   // `error` says why; nothing else of the row is lost
};

enum class Verdict { None, Passes, Fails, NotAsked, NotComputed };

// A check's verdict; `note` says why it was not asked or not computed.
struct NetworkCheck {
    Verdict verdict = Verdict::None;
    std::string note;
};
// "passes", "fails", the note, or "" for none.
std::string verdictText(const NetworkCheck& check);

struct Disconnection {
    NetworkCheck check;
    bool finalCircuit = false;
    double time = 0;  // s, the longest asked
    double ia = 0;    // A
    bool iaGiven = false;
    std::optional<double> longestLength;  // m: the longest of this cable that passes
};

struct PeWithstand {
    NetworkCheck check;
    double k = 0;
    double energy = 0;               // I2t of Ik1 over the clearing time, A2s
    double crossSection = 0;         // mm2, the runs' protective conductors
    double withstandEnergy = 0;      // k2 S2, A2s
    double minimumCrossSection = 0;  // sqrt(I2t) / k, mm2
};

struct BreakingCapacity {
    NetworkCheck check;
    double deviceKa = 0;
    double faultKa = 0;  // the maximum at the device's board
};

struct CumulativeDrop {
    NetworkCheck check;
    double total = 0;       // %
    double limit = 0;       // %
    double pathLength = 0;  // m
};

// Where the short-circuit withstand check's fault current comes from.
enum class FaultSource { None, Typed, Network };

struct NetworkResult {
    NetworkStatus status = NetworkStatus::Outside;
    std::string error;  // Refused: the problem, naming it
    int parent = -1;    // the row supplying this row's board
    int source = -1;    // the source row at the top of the path
    std::string path;   // "T1 > MSB > DB1 > L1"
    // "" when the fault figures are computed, else why not ("not computed for DC").
    std::string faultNote;
    // "" when the phase-to-earth loop is computed, else why not ("not computed for TT/IT").
    std::string loopNote;

    // At the cable's origin, its fed_from board (for a source, its own busbar).
    double originUn = 0;       // V
    Impedance zOriginMax;      // the three-phase (or a single-phase board's) impedance at the maximum
    Impedance zOriginLoop;     // the phase-to-earth loop, minimum
    double originIkMaxKa = 0;  // the maximum fault current there
    std::shared_ptr<const SourceImpedance> sourceImpedance;  // a source row's own (held apart: few rows have one)
    std::optional<CableImpedance> cable;                     // a computed circuit's

    // At the row's end: the board it supplies, or the circuit's end.
    bool threePhase = true;  // false: the maximum is phase-to-neutral
    double un = 0;           // V
    double u0 = 0;           // V
    double cmax = 0, cmin = 0;
    Impedance zMax;  // Ik = cmax U0 / |zMax|
    double ik3Ka = 0, kappa = 0, ipKa = 0;
    Impedance zs;  // the earth-fault loop
    double zsOhm = 0, ik1Ka = 0;
    double peUsedMm2 = 0;
    double dropTotalPct = 0, dropTotalLimitPct = 0;

    Disconnection disconnection;
    PeWithstand peWithstand;
    BreakingCapacity breakingCapacity;
    CumulativeDrop cumulativeDrop;

    // The withstand check's fault current: the typed one, else the maximum at the origin.
    std::optional<double> withstandFaultKa;
    FaultSource withstandFaultSource = FaultSource::None;
};

// The result columns, in order, and the check names.
inline constexpr const char* NetworkColumnNames[] = {
    "path", "ik3_ka", "ip_ka", "ik1_ka", "zs_ohm", "pe_used_mm2", "drop_total_pct", "drop_total_limit_pct",
};
inline constexpr const char* DisconnectionName = "disconnection";
inline constexpr const char* PeWithstandName = "pe withstand";
inline constexpr const char* BreakingCapacityName = "breaking capacity";
inline constexpr const char* CumulativeDropName = "cumulative drop";

// The names of the row's checks that fail, in the columns' order.
std::vector<const char*> failedCheckNames(const NetworkResult& result);

// One result per row, in the rows' order, in time linear in the rows.
std::vector<NetworkResult> computeNetwork(std::span<const NetworkRow> rows);

}  // namespace cablecalc
