#pragma once
// One schedule row as the network sees it: where its cable starts and what it feeds, the cable
// as the sizing chose it, and the optional data of sources, protective conductors and devices.

#include "core/checks/checkinputs.h"
#include "core/engine/supply.h"

#include <cstdint>
#include <optional>
#include <string>

namespace cablecalc {

enum class RowKind { Circuit, Transformer, Utility };
// As the supply choice: index 0, 1, 2.
enum class SupplyKind { ThreePhase, SinglePhase, Dc };
enum class Earthing { Tn, Tt, It };
// A: public low-voltage supply; B: private (a transformer of the installation's own).
enum class SupplyType { A, B };
enum class LoadKind { Other, Lighting };
enum class BreakerCurve { B, C, D };
// The tolerance of the low-voltage system, which sets the voltage factors c.
enum class LvTolerance { Six, Ten };

// A utility origin: its fault level, maximum and minimum.
struct UtilityData {
    std::optional<double> ik3Ka;     // maximum three-phase fault current at the origin
    std::optional<double> skMva;     // or the fault level, when ik3Ka is not given
    std::optional<double> ik3MinKa;  // minimum three-phase
    std::optional<double> ik1MinKa;  // minimum phase-to-earth
    std::optional<double> rx;        // R/X, 0.1 when not given
};

// A transformer (or identical ones in parallel) fed from a high-voltage network.
struct TransformerData {
    std::optional<double> srKva, ukPct;
    std::optional<double> pkW, urPct;  // load losses, or the resistive part of uk
    std::optional<double> urLvV;       // rated low voltage: the row's voltage when not given
    std::optional<double> urHvKv, hvUnKv;
    std::optional<double> hvSkMva, hvSkMinMva, hvRx;
    std::optional<std::int32_t> units;
};

struct SourceData {
    std::optional<LvTolerance> lvTolerance;
    std::optional<SupplyType> supplyType;  // A for a utility, B for a transformer when not given
    std::optional<Earthing> earthing;      // TN when not given
    UtilityData utility;
    TransformerData transformer;
};

// The recommendation of a sized row's cable.
struct SizedCable {
    SupplyCalc calc = SupplyCalc::ThreePhaseCuFlat;
    std::string size;  // a size name of the calculation's table, "3x95/50mm2"
    std::int32_t runs = 1;
    double current = 0;      // load current, A
    double dropPercent = 0;  // the recommendation's drop, %
};

struct NetworkRow {
    std::string name;
    RowKind kind = RowKind::Circuit;
    std::string supplies;  // the board this row's cable feeds; a source's board
    std::string fedFrom;   // the board or source the cable starts at
    double voltage = 0;    // V: the system voltage of a source
    SupplyKind supply = SupplyKind::ThreePhase;
    double length = 0;                // m
    std::optional<SizedCable> cable;  // a circuit row the sizing accepted

    // The existing checks' inputs the network uses.
    std::optional<Insulation> insulation;
    std::optional<double> deviceRating;  // In, A
    std::optional<DeviceKind> deviceKind;
    std::optional<double> faultKa;    // a typed fault current for the withstand check
    std::optional<double> faultTime;  // the clearing time, s

    // The network's own, all optional.
    std::optional<double> peMm2;  // protective conductor per run
    std::optional<bool> peInCable;
    std::optional<BreakerCurve> curve;
    std::optional<bool> final;
    std::optional<LoadKind> loadKind;
    std::optional<double> iaA;       // the maker's tripping current
    std::optional<double> deviceKa;  // breaking capacity

    SourceData source;  // transformer and utility rows
};

// The cable of a row the sizing accepted, from the calculation it used and its numbers.
SizedCable sizedCable(SupplyCalc calc, const SupplyResult& numbers);

}  // namespace cablecalc
