/*
 * Computes each row's fault figures and checks in one walk over the topology's order: a source row
 * takes its source impedance, and a circuit row builds on the result already written for its
 * parent's board, adding its cable's impedances, drop and path. The results, the root cause of
 * each refusal and each board's path are vectors filled during that walk, so a parent must be
 * visited before its children. A refusal spreads to every row fed through it, and DC rows or
 * non-TN earthing get notes in place of the figures they cannot have.
 */
#include "core/network/network.h"

#include "core/network/protection.h"
#include "core/network/topology.h"
#include "core/numtext.h"
#include "core/wording.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace cablecalc {
namespace {

const double Sqrt2 = std::sqrt(2.0);
const double Sqrt3 = std::sqrt(3.0);
constexpr double SinglePhaseVoltageTolerance = 0.01;  // of U0
constexpr const char* DcNote = "not computed for DC";
constexpr const char* TtItNote = "not computed for TT/IT";

// a <= b, equality within rounding counting as met.
bool atMost(double a, double b) { return a <= b || a - b <= 1e-12 * std::fabs(b); }
// A relative tolerance of 1e-9: 400 and 400.0000001 count as the same voltage; atMost allows b to
// be exceeded by only 1e-12 of b.
bool sameVoltage(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); }

std::string joinedPath(const std::string& path, std::string_view next) {
    std::string text;
    text.reserve(path.size() + 3 + next.size());
    text.append(path).append(" > ").append(next);
    return text;
}

NetworkCheck verdict(bool passed) { return {passed ? Verdict::Passes : Verdict::Fails, ""}; }
NetworkCheck notAsked(const std::vector<std::string>& missing) {
    return {Verdict::NotAsked, "not asked: give " + listedWithAnd(missing)};
}
NetworkCheck notComputed(const char* note) { return {Verdict::NotComputed, note}; }

// The fault figures of a point from its impedances: maximum and, when computed, the loop.
void setFaults(NetworkResult& r) {
    // ik3 = cmax·U0/|Zmax| in kA: cmax 1.1, U0 230.94 V and |Zmax| 0.01 ohm give 25.4 kA; the peak
    // scales it by kappa·√2.
    r.ik3Ka = r.cmax * r.u0 / std::abs(r.zMax) / 1e3;
    r.kappa = peakFactor(r.zMax);
    r.ipKa = r.kappa * Sqrt2 * r.ik3Ka;
    // A loop note (TT/IT or DC) leaves zsOhm and ik1Ka untouched; otherwise the minimum current
    // uses cmin over the loop impedance.
    if (!r.loopNote.empty()) return;
    r.zsOhm = std::abs(r.zs);
    r.ik1Ka = r.cmin * r.u0 / r.zsOhm / 1e3;
}

class NetworkComputer {
public:
    NetworkComputer(std::span<const NetworkRow> rows, std::vector<NetworkResult>& out)
        : rows_(rows), out_(out), topology_(buildTopology(rows)), cause_(rows.size(), -1), boardPath_(rows.size()) {}

    void run() {
        for (const int i : topology_.order) {
            const auto k = static_cast<std::size_t>(i);
            if (!topology_.refusal[k].empty())
                refuse(k, topology_.refusal[k]);
            else if (isSource(rows_[k]))
                source(k);
            else
                circuit(k);
        }
    }

private:
    std::string name(std::size_t i) const { return std::string(trimmedName(rows_[i].name)); }

    // A row refused for its own reason is its own cause; circuit overwrites this for refusals
    // inherited from the board.
    void refuse(std::size_t i, std::string text) {
        out_[i].status = NetworkStatus::Refused;
        out_[i].error = std::move(text);
        cause_[i] = static_cast<int>(i);
    }

    void source(std::size_t i) {
        const NetworkRow& row = rows_[i];
        const std::string problem = sourceDataProblem(row);
        if (!problem.empty()) return refuse(i, "no fault data for source " + name(i) + ": " + problem);
        NetworkResult& r = out_[i];
        r.status = NetworkStatus::Source;
        r.source = static_cast<int>(i);
        r.path = name(i);
        // The path names the board after the source unless the board carries the source's own
        // name, giving "T1 > MDB" or just "T1".
        if (topology_.board[i] != r.path) r.path += " > " + topology_.board[i];
        boardPath_[i] = r.path;
        r.sourceImpedance = std::make_shared<const SourceImpedance>(sourceImpedance(row));
        const SourceImpedance& s = *r.sourceImpedance;
        r.un = r.originUn = s.un;
        r.u0 = s.un / Sqrt3;
        r.cmax = s.c.cmax;
        r.cmin = s.c.cmin;
        r.zMax = r.zOriginMax = s.zMax;
        r.zs = r.zOriginLoop = s.zLoop;
        // Earthing other than TN sets the loop note, which every circuit below inherits in
        // computeFaults, so no loop figures are computed on that branch.
        if (s.earthing != Earthing::Tn) r.loopNote = TtItNote;
        setFaults(r);
        r.originIkMaxKa = r.ik3Ka;
    }

    // Why a row may not hang from its parent's board ("" when it may).
    std::string boardProblem(std::size_t i, const NetworkResult& board) const {
        const NetworkRow& row = rows_[i];
        const std::string_view boardName = trimmedName(row.fedFrom);
        // A DC board is recognised by the note that notComputedForDc left on it; a DC row may hang
        // from any board and is checked no further.
        const bool dcBoard = board.faultNote == DcNote;
        if (row.supply == SupplyKind::Dc) return "";
        if (dcBoard) return "an AC row fed from the DC board " + std::string(boardName);
        if (row.supply == SupplyKind::ThreePhase && !board.threePhase)
            return "a three-phase row fed from the single-phase board " + std::string(boardName);
        if (row.supply == SupplyKind::SinglePhase && board.threePhase) {
            // A single-phase row on a three-phase board must lie within 1% of U0: a 400 V board
            // gives 230.94 ± 2.31 V, so 230 V passes and 240 V is refused.
            const double u0 = board.un / Sqrt3;
            if (std::fabs(row.voltage - u0) <= SinglePhaseVoltageTolerance * u0) return "";
            return "voltage " + formatGeneral(row.voltage) + " V on board " + std::string(boardName) + " of " +
                   formatGeneral(board.un) + " V: a single-phase row takes its U0, " + formatBrief(u0) +
                   " V, and only a transformer changes the voltage";
        }
        if (!sameVoltage(row.voltage, board.un))
            return "voltage " + formatGeneral(row.voltage) + " V on board " + std::string(boardName) + " of " +
                   formatGeneral(board.un) + " V: only a transformer changes the voltage";
        return "";
    }

    void circuit(std::size_t i) {
        const NetworkRow& row = rows_[i];
        const auto p = static_cast<std::size_t>(topology_.parent[i]);
        const NetworkResult& board = out_[p];
        // An inherited refusal names the row that caused it, not the nearest board: a circuit two
        // levels below a refused source still points at the source.
        if (board.status == NetworkStatus::Refused) {
            const auto c = static_cast<std::size_t>(cause_[p]);
            refuse(i, "fed through " + name(c) + ", which is refused: " + out_[c].error);
            cause_[i] = cause_[p];
            return;
        }
        if (std::string problem = boardProblem(i, board); !problem.empty()) return refuse(i, std::move(problem));
        if (!row.cable) return refuse(i, "the cable is not sized");
        const std::optional<CableImpedance> cable = cableImpedance(row);
        if (!cable) return refuse(i, "size " + row.cable->size + " is not one of its cable type's");

        NetworkResult& r = out_[i];
        r.status = NetworkStatus::Computed;
        r.parent = static_cast<int>(p);
        r.source = board.source;
        r.path = joinedPath(boardPath_[p], trimmedName(row.name));
        if (!topology_.board[i].empty()) boardPath_[i] = joinedPath(boardPath_[p], topology_.board[i]);
        r.originUn = board.un;
        r.zOriginMax = board.zMax;
        r.zOriginLoop = board.zs;
        r.originIkMaxKa = board.ik3Ka;
        r.cable = cable;
        withstandFault(row, r);
        // A DC row gets notes in place of all fault figures and checks; an AC row never reaches
        // this point with a DC board, because boardProblem has already refused it.
        if (row.supply == SupplyKind::Dc || !board.faultNote.empty()) return notComputedForDc(r);
        computeFaults(row, board, r);
        computeChecks(row, board, r);
    }

    void withstandFault(const NetworkRow& row, NetworkResult& r) const {
        // A typed fault level wins; otherwise an AC row takes the maximum fault current at its
        // board, and a DC row is left with none.
        if (row.faultKa) {
            r.withstandFaultKa = row.faultKa;
            r.withstandFaultSource = FaultSource::Typed;
        } else if (row.supply != SupplyKind::Dc) {
            r.withstandFaultKa = r.originIkMaxKa;
            r.withstandFaultSource = FaultSource::Network;
        }
    }

    static void notComputedForDc(NetworkResult& r) {
        r.faultNote = DcNote;
        r.loopNote = DcNote;
        r.withstandFaultKa.reset();
        r.withstandFaultSource = FaultSource::None;
        r.disconnection.check = r.peWithstand.check = r.breakingCapacity.check = r.cumulativeDrop.check =
            notComputed(DcNote);
        if (r.cable) r.peUsedMm2 = r.cable->peSize;
    }

    void computeFaults(const NetworkRow& row, const NetworkResult& board, NetworkResult& r) const {
        const CableImpedance& c = *r.cable;
        r.threePhase = row.supply == SupplyKind::ThreePhase;
        r.un = row.voltage;
        r.u0 = r.threePhase ? r.un / Sqrt3 : r.un;
        r.cmax = board.cmax;
        r.cmin = board.cmin;
        // A single-phase fault runs out on the phase and back on the neutral.
        r.zMax = board.zMax + (r.threePhase ? 1.0 : 2.0) * c.zMax;
        r.loopNote = board.loopNote;
        // Without a loop note, the loop impedance accumulates from the source down; with one, zs
        // is not assigned.
        if (r.loopNote.empty()) r.zs = board.zs + c.zLoop;
        r.peUsedMm2 = c.peSize;
        setFaults(r);
        // Path length and drop accumulate from the board: 2.1% upstream plus a 1.5% cable gives a
        // total of 3.6%.
        r.cumulativeDrop.pathLength = board.cumulativeDrop.pathLength + row.length;
        r.dropTotalPct = board.dropTotalPct + row.cable->dropPercent;
    }

    void computeChecks(const NetworkRow& row, const NetworkResult& board, NetworkResult& r) const {
        const SourceImpedance& s = *out_[static_cast<std::size_t>(r.source)].sourceImpedance;
        cumulativeDrop(row, s.supplyType, r);
        breakingCapacity(row, board, r);
        // Drop and breaking capacity need no loop, so they run even under TT/IT; the other two
        // checks get the note instead.
        if (!r.loopNote.empty()) {
            r.disconnection.check = r.peWithstand.check = notComputed(TtItNote);
            return;
        }
        disconnection(row, r);
        peWithstand(row, r);
    }

    static void cumulativeDrop(const NetworkRow& row, SupplyType type, NetworkResult& r) {
        CumulativeDrop& d = r.cumulativeDrop;
        d.total = r.dropTotalPct;
        // A row with no load kind is limited as LoadKind::Other; the limit also depends on the
        // path length from the source.
        d.limit = r.dropTotalLimitPct = cumulativeDropLimit(type, row.loadKind.value_or(LoadKind::Other), d.pathLength);
        d.check = verdict(atMost(d.total, d.limit));
    }

    static void breakingCapacity(const NetworkRow& row, const NetworkResult& board, NetworkResult& r) {
        BreakingCapacity& b = r.breakingCapacity;
        // The device is judged against the maximum current at its board, the upstream end of its
        // cable; this figure is recorded even when no device rating is given.
        b.faultKa = board.ik3Ka;
        if (!row.deviceKa) {
            b.check = notAsked({"device_ka"});
            return;
        }
        b.deviceKa = *row.deviceKa;
        b.check = verdict(atMost(b.faultKa, b.deviceKa));
    }

    static void disconnection(const NetworkRow& row, NetworkResult& r) {
        Disconnection& d = r.disconnection;
        std::vector<std::string> missing;
        // The rating is needed unless both ia and the final flag are typed; the device kind is
        // needed only when ia is not typed.
        if (!row.deviceRating && (!row.iaA || !row.final)) missing.emplace_back("the device rating In");
        if (!row.iaA && !row.deviceKind) missing.emplace_back("the device kind");
        if (!missing.empty()) {
            d.check = notAsked(missing);
            return;
        }
        d.finalCircuit = row.final.value_or(row.deviceRating && finalByRating(*row.deviceRating));
        d.time = disconnectionTime(d.finalCircuit);
        std::optional<double> ia = row.iaA;
        d.iaGiven = ia.has_value();
        // A breaker without a curve is taken as curve C; any other kind is looked up as a fuse,
        // using the disconnection time.
        if (!ia && row.deviceKind == DeviceKind::Breaker)
            ia = breakerTrippingCurrent(row.curve.value_or(BreakerCurve::C), *row.deviceRating);
        else if (!ia)
            ia = fuseTrippingCurrent(*row.deviceRating, d.time);
        if (!ia) {
            d.check = {Verdict::NotAsked, "not tabulated: give ia_a"};
            return;
        }
        d.ia = *ia;
        d.check = verdict(atMost(d.ia, r.ik1Ka * 1e3));
        // The longest length is found for a loop impedance of cmin·U0/ia: 0.95 × 230.94 V / 500 A
        // gives 0.439 ohm.
        d.longestLength = longestLength(r.zOriginLoop, r.cable->zLoopPerMetre, r.cmin * r.u0 / d.ia);
    }

    static void peWithstand(const NetworkRow& row, NetworkResult& r) {
        PeWithstand& w = r.peWithstand;
        std::vector<std::string> missing;
        if (!row.insulation) missing.emplace_back("the insulation");
        if (!row.faultTime) missing.emplace_back("the fault clearing time t");
        if (!missing.empty()) {
            w.check = notAsked(missing);
            return;
        }
        const CableImpedance& c = *r.cable;
        w.k = peK(c.conductor, *row.insulation, c.peInCable);
        const double amps = r.ik1Ka * 1e3;
        // Compares I²t with k²S², where S is the PE per run times the runs: 2 kA for 0.4 s gives
        // 1.6e6 A²s; with k 115 and S 16 mm2 the limit is 3.39e6, so the check passes, and the
        // minimum S is √1.6e6/115 ≈ 11 mm2.
        w.energy = amps * amps * *row.faultTime;
        w.crossSection = c.peSize * c.runs;
        w.withstandEnergy = w.k * w.k * w.crossSection * w.crossSection;
        w.minimumCrossSection = std::sqrt(w.energy) / w.k;
        w.check = verdict(atMost(w.energy, w.withstandEnergy));
    }

    std::span<const NetworkRow> rows_;
    std::vector<NetworkResult>& out_;
    Topology topology_;
    std::vector<int> cause_;              // the row whose own problem refuses each refused row
    std::vector<std::string> boardPath_;  // the path to the board each row supplies
};

}  // namespace

std::string verdictText(const NetworkCheck& check) {
    switch (check.verdict) {
        case Verdict::None: return "";
        case Verdict::Passes: return "passes";
        case Verdict::Fails: return "fails";
        case Verdict::NotAsked:
        case Verdict::NotComputed: return check.note;
    }
    return "";
}

std::vector<const char*> failedCheckNames(const NetworkResult& r) {
    // Failed checks are listed in a fixed order: disconnection, PE withstand, breaking capacity,
    // cumulative drop; not-asked and not-computed checks are left out.
    const std::pair<const NetworkCheck*, const char*> checks[] = {
        {&r.disconnection.check, DisconnectionName},
        {&r.peWithstand.check, PeWithstandName},
        {&r.breakingCapacity.check, BreakingCapacityName},
        {&r.cumulativeDrop.check, CumulativeDropName},
    };
    std::vector<const char*> names;
    for (const auto& [check, name] : checks)
        if (check->verdict == Verdict::Fails) names.push_back(name);
    return names;
}

std::vector<NetworkResult> computeNetwork(std::span<const NetworkRow> rows) {
    // There is one result per row, at the row's index; a row that the order never visits keeps its
    // default result.
    std::vector<NetworkResult> out(rows.size());
    NetworkComputer(rows, out).run();
    return out;
}

}  // namespace cablecalc
