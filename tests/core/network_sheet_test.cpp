// A network row's working: the path, each impedance added from the source down with its
// figures, the fault currents worked out, and the network's checks with their numbers.

#include "core/network/network.h"
#include "core/numtext.h"
#include "core/working/networksheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

// Checks the text section that networkSection writes for one row of a computed network. twoLevels
// builds a small schedule: a transformer, a feeder to a board, a circuit on that board, a row fed
// from a board that nothing supplies, and a DC row. The Row enum indexes that schedule in the same
// order. The computeNetwork results go to networkSection, and cellsOf flattens the section so the
// tests can search it for phrases. Each expected figure is rebuilt from the same results through
// formatGeneral, so the sheet's text and numbers must match exactly.
NetworkRow circuit(const char* name, const char* fedFrom, const char* size, double length, const char* supplies = "") {
    NetworkRow r;
    r.name = name;
    r.fedFrom = fedFrom;
    r.supplies = supplies;
    r.voltage = 400;
    r.length = length;
    // Every circuit gets one run and a 1.5 % drop, so the cumulative drop shown on the sheet
    // depends only on which rows lie on the path.
    r.cable = SizedCable{SupplyCalc::ThreePhaseCu35Core, size, 1, 20, 1.5};
    r.insulation = Insulation::Pvc;
    r.deviceRating = 32;
    r.deviceKind = DeviceKind::Breaker;
    r.deviceKa = 10;
    r.faultTime = 0.2;
    return r;
}

// A transformer, a feeder to a board, a circuit on it; a row fed from no board; a DC row.
std::vector<NetworkRow> twoLevels() {
    NetworkRow t;
    t.name = "T1";
    t.kind = RowKind::Transformer;
    t.supplies = "MSB";
    t.voltage = 400;
    t.source.transformer.srKva = 400;
    t.source.transformer.ukPct = 6;
    t.source.transformer.urPct = 0.5;
    // The DC row starts as an ordinary circuit on DB1 and changes only its supply, voltage and
    // cable, so any difference in its section comes from its being DC.
    NetworkRow dc = circuit("D1", "DB1", "4x2.5mm2", 10);
    dc.supply = SupplyKind::Dc;
    dc.voltage = 110;
    dc.cable->calc = SupplyCalc::TwoWireCu;
    dc.cable->size = "1x10mm2";
    return {t, circuit("DB1 feeder", "MSB", "3x95/50mm2", 50, "DB1"), circuit("L1", "DB1", "4x2.5mm2", 30),
            circuit("X1", "DB9", "4x2.5mm2", 30), dc};
}
// The enum values are indices into the vector twoLevels returns, so the two must keep the same
// order.
enum Row { T1, Db1, L1, X1, D1 };

// Every cell of the section, a line each (the text sheet wraps long lines).
std::string cellsOf(const SheetSection& section) {
    std::string text;
    // The cells are written one per line, so a table row shows up as its name followed by its
    // impedances on consecutive lines.
    for (const SheetRow& row : section.rows)
        for (const std::string& cell : row.cells) text += cell + '\n';
    return text;
}

// Writes an impedance as the sheet does, the real part, then " + j" and the imaginary part, then
// "ohm", so a whole table cell can be matched.
std::string ohms(Impedance z) { return formatGeneral(z.real()) + " + j" + formatGeneral(z.imag()) + " ohm"; }

}  // namespace

TEST(NetworkSheet, NamesEachImpedanceOnThePathWithItsFigures) {
    const std::vector<NetworkRow> rows = twoLevels();
    const std::vector<NetworkResult> results = computeNetwork(rows);
    // The later lookups dereference L1's optional figures, so the test stops here if L1 was not
    // computed.
    ASSERT_EQ(results[L1].status, NetworkStatus::Computed) << results[L1].error;
    const SheetSection section = networkSection(rows, results, L1);
    EXPECT_EQ(section.title, "Network");
    // An rfind at position 0 checks that the composed text begins with the title and its
    // underline.
    EXPECT_EQ(composeSection(section).rfind("\nNetwork\n-------\n", 0), 0u);
    const std::string text = cellsOf(section);
    const auto has = [&](const std::string& part) {
        EXPECT_NE(text.find(part), std::string::npos) << part << '\n' << text;
    };

    has("Path: T1 > MSB > DB1 > L1.");
    // The source row's own result carries the transformer figures that the sheet quotes for T1.
    const SourceImpedance& s = *results[T1].sourceImpedance;
    has("T1: transformer 400 kVA x 1, ZT " + formatGeneral(s.t.zt) + " ohm");
    has("KT x ZT / n " + ohms(s.ztMax));
    // The busbar's table row holds the maximum impedance and then the loop impedance, one per
    // line.
    has("T1 busbar\n" + ohms(s.zMax) + "\n" + ohms(s.zLoop) + "\n");
    // Both cables on the path, the feeder and then L1, get a figures line and a table row of their
    // own.
    for (const Row cable : {Db1, L1}) {
        const CableImpedance& c = *results[cable].cable;
        has(rows[cable].name + ": " + formatGeneral(c.length) + " m, 1 run of " + formatGeneral(c.phaseSize) +
            " mm2: R20 " + formatGeneral(c.r20) + " ohm, X " + formatGeneral(c.x) + " ohm");
        has(rows[cable].name + "\n" + ohms(c.zMax) + "\n" + ohms(c.zLoop) + "\n");  // its row of the table
    }
    const NetworkResult& n = results[L1];
    // The row's end shows the summed maximum impedance next to the loop impedance zs that Ik1 is
    // worked out from.
    has("At the row's end\n" + ohms(n.zMax) + "\n" + ohms(n.zs) + "\n");
    has("Ik3 = c max x U0 / |Zmax| = " + formatGeneral(n.cmax) + " x " + formatGeneral(n.u0) + " V / " +
        formatGeneral(std::abs(n.zMax)) + " ohm = " + formatGeneral(n.ik3Ka) + " kA");
    has("ip = kappa x sqrt(2) x Ik3 = " + formatGeneral(n.kappa));
    has("= " + formatGeneral(n.ipKa) + " kA");
    has("Ik1 = c min x U0 / Zs = " + formatGeneral(n.cmin) + " x " + formatGeneral(n.u0) + " V / " +
        formatGeneral(n.zsOhm) + " ohm = " + formatGeneral(n.ik1Ka) + " kA");

    // Each of the network's checks, its verdict and its figures.
    has("disconnection: " + verdictText(n.disconnection.check) + ", Ia ");
    has(formatGeneral(n.disconnection.ia) + " A");
    has("pe withstand: " + verdictText(n.peWithstand.check) + ", I2t = (Ik1 x 1000)^2 x t " +
        formatGeneral(n.peWithstand.energy) + " A2s");
    has("breaking capacity: " + verdictText(n.breakingCapacity.check) + ", Ik3 at the device's board " +
        formatGeneral(n.breakingCapacity.faultKa) + " kA");
    // The 80 m is the path from the source, the feeder's 50 m plus L1's 30 m.
    has("cumulative drop: " + verdictText(n.cumulativeDrop.check) + ", from the source over 80 m " +
        formatGeneral(n.cumulativeDrop.total) + " %");
}

TEST(NetworkSheet, ARowNotComputedSaysWhy) {
    const std::vector<NetworkRow> rows = twoLevels();
    const std::vector<NetworkResult> results = computeNetwork(rows);
    const struct {
        Row row;
        std::string said;
    } cases[] = {
        {X1, "Refused: " + results[X1].error + "."},
        {D1, "Fault currents: " + results[D1].faultNote + "."},
        {D1, "disconnection: " + results[D1].faultNote + "."},
        {T1, "Path: T1 > MSB."},
    };
    for (const auto& c : cases) {
        const std::string text = cellsOf(networkSection(rows, results, c.row));
        EXPECT_NE(text.find(c.said), std::string::npos) << c.said << '\n' << text;
    }
    // A transformer's section shows its path but has no check lines.
    EXPECT_EQ(cellsOf(networkSection(rows, results, T1)).find("disconnection"), std::string::npos)
        << "a source has no checks of its own";
}
