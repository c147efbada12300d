// A schedule with fed_from sized as a network: the rows' network results beside their sizing, a
// source not sized, the network's fault taken by the withstand check, and every edit recomputed
// to what a fresh sizing of the edited schedule gives.

#include "core/numtext.h"
#include "core/schedule/scheduledocument.h"
#include "core/schedule/schedulesizing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

// The plant sample, three levels deep, with the withstand check's inputs on the pump.
const std::string Plant =
    "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,kind,supplies,fed_from,sr_kva,uk_pct,"
    "ur_pct,load_kind,device_a,device_kind,device_ka,insulation,fault_ka,fault_s\n"
    "T1,,,400,,,,,,,,transformer,MSB,,500,4,1,,,,,,,\n"
    "DB1 feeder,120,60,400,2,0.85,1,1,0,0,0,,DB1,MSB,,,,,250,breaker,25,,,\n"
    "M1 pump,30,80,400,3,0.85,1,1,0,0,0,,,MSB,,,,,63,breaker,25,pvc,,0.4\n"
    "L1 lighting,2,40,230,3,1,1,1,1,0,0,,,DB1,,,,lighting,16,breaker,10,,,\n"
    "C1 control,1,20,110,3,1,1,1,2,0,0,,,DB1,,,,,10,breaker,10,,,\n";
enum Row { T1, Db1, M1, L1, C1 };
enum Column { Distance = 2, FedFrom = 13, SrKva = 14, FaultKa = 22 };

std::size_t networkColumn(std::string_view name) {
    const auto names = networkResultColumns();
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

std::string networkCell(const ScheduleSizing& sizing, std::size_t row, std::string_view column) {
    return sizing.networkCells(row)[networkColumn(column)];
}

double ik3(const ScheduleSizing& sizing, std::size_t row) { return std::stod(networkCell(sizing, row, "ik3_ka")); }

std::string resultCell(const ScheduleSizing& sizing, std::size_t row, std::string_view column) {
    return std::string(sizing.resultCell(row, scheduleResultIndex(column)));
}

// What a sizing kept in step shows must be what the edited schedule sized afresh shows.
void expectAsSizedAfresh(const ScheduleSizing& sizing, const ScheduleDocument& document) {
    const ScheduleSizing fresh = ScheduleSizing::of(document);
    ASSERT_EQ(sizing.rowCount(), fresh.rowCount());
    for (std::size_t row = 0; row < fresh.rowCount(); ++row) {
        EXPECT_EQ(sizing.findings(row).status, fresh.findings(row).status) << row;
        EXPECT_EQ(sizing.findings(row).source, fresh.findings(row).source) << row;
        EXPECT_EQ(sizing.resultCells(row), fresh.resultCells(row)) << row;
        const auto kept = sizing.networkCells(row), afresh = fresh.networkCells(row);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), afresh.begin(), afresh.end())) << row;
    }
    EXPECT_EQ(sizing.summary().rejected, fresh.summary().rejected);
    EXPECT_EQ(sizing.summary().checkFailed, fresh.summary().checkFailed);
}

}  // namespace

TEST(NetworkSizing, EachRowHasItsPathFaultsAndTheSourceIsNotSized) {
    const ScheduleDocument document = ScheduleDocument::fromBytes(Plant);
    const ScheduleSizing sizing = ScheduleSizing::of(document);
    ASSERT_TRUE(sizing.isNetwork());
    const char* paths[] = {"T1 > MSB", "T1 > MSB > DB1 feeder", "T1 > MSB > M1 pump", "T1 > MSB > DB1 > L1 lighting",
                           "T1 > MSB > DB1 > C1 control"};
    for (std::size_t row = 0; row < std::size(paths); ++row) {
        EXPECT_EQ(networkCell(sizing, row, "path"), paths[row]);
        EXPECT_EQ(resultCell(sizing, row, "error"), "") << row;
    }
    EXPECT_TRUE(sizing.findings(T1).source);
    EXPECT_EQ(resultCell(sizing, T1, "governed_by"), "source");
    EXPECT_EQ(resultCell(sizing, T1, "recommended_size"), "");
    EXPECT_FALSE(sizing.findings(Db1).source);
    EXPECT_NE(resultCell(sizing, Db1, "recommended_size"), "");
    EXPECT_EQ(sizing.summary().rows, 5);
    EXPECT_EQ(sizing.summary().rejected, 0) << "a source is not a rejected row";
    // Each board's fault below the one that feeds it.
    EXPECT_GT(ik3(sizing, T1), ik3(sizing, Db1));
    EXPECT_GT(ik3(sizing, Db1), ik3(sizing, L1));

    // As the workbook and the quantities take them, in one pass: every row into the network,
    // computed, each sized again.
    std::size_t row = 0;
    sizeEachRow(document, [&](std::span<const std::string_view>, const ScheduleRowSizer&, const RowFindings& found,
                              const NetworkCells* batch) {
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(found.status, sizing.findings(row).status) << row;
        EXPECT_EQ(found.source, sizing.findings(row).source) << row;
        const auto kept = sizing.networkCells(row);
        EXPECT_TRUE(std::equal(kept.begin(), kept.end(), batch->cells.begin(), batch->cells.end())) << row;
        ++row;
    });
    EXPECT_EQ(row, document.rowCount());
}

TEST(NetworkSizing, TheWithstandCheckTakesTheNetworksFaultWhereNoneIsTyped) {
    ScheduleDocument document = ScheduleDocument::fromBytes(Plant);
    const ScheduleSizing sizing = ScheduleSizing::of(document);
    const auto fault = sizing.network()->networkFault(M1);
    ASSERT_TRUE(fault.has_value());
    const std::string checks = resultCell(sizing, M1, "checks");

    // The same row with that fault typed is checked alike; with none, the check is not asked.
    std::vector<std::string_view> cells;
    ScheduleRowSizer sizer = document.makeSizer();
    document.setCell(M1, FaultKa, formatGeneral(*fault));
    document.rowCells(M1, cells);
    ASSERT_TRUE(sizer.size(cells));
    EXPECT_EQ(sizer.checksCell(), checks);
    document.setCell(M1, FaultKa, "");
    document.rowCells(M1, cells);
    ASSERT_TRUE(sizer.size(cells));
    EXPECT_NE(sizer.checksCell(), checks) << "the network's fault made no difference to the check";
}

TEST(NetworkSizing, EditsRecomputeTheRowsBelowAsAFreshSizingWould) {
    ScheduleDocument document = ScheduleDocument::fromBytes(Plant);
    ScheduleSizing sizing = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();
    const auto edit = [&](std::size_t row, std::size_t column, const char* text) {
        document.setCell(row, column, text);
        sizing.sizeRow(row, document, sizer);
        return sizing.updateNetwork(document, sizer);
    };

    // A smaller transformer: a lower fault everywhere under it.
    const double before = ik3(sizing, L1);
    EXPECT_EQ(edit(T1, SrKva, "250"), (std::vector<std::size_t>{T1, Db1, M1, L1}));
    EXPECT_LT(ik3(sizing, L1), before);
    expectAsSizedAfresh(sizing, document);

    // A longer feeder: the lighting on its board changes, the pump beside it does not.
    EXPECT_EQ(edit(Db1, Distance, "300"), (std::vector<std::size_t>{Db1, L1}));
    expectAsSizedAfresh(sizing, document);

    // Fed from a board nobody supplies: refused, rejected with the refusal.
    edit(L1, FedFrom, "DB9");
    EXPECT_EQ(sizing.findings(L1).status, RowStatus::Rejected);
    EXPECT_NE(resultCell(sizing, L1, "error").find("DB9"), std::string::npos) << resultCell(sizing, L1, "error");
    EXPECT_EQ(sizing.summary().rejected, 1);
    expectAsSizedAfresh(sizing, document);
    edit(L1, FedFrom, "DB1");
    EXPECT_EQ(ik3(sizing, L1), ik3(ScheduleSizing::of(document), L1));

    // The source taken out refuses every row under it; put back, all is as it was.
    const ScheduleRow source = document.takeRow(T1);
    document.removeRow(T1);
    sizing.removeRows(T1, 1);
    sizing.updateNetwork(document, sizer);
    EXPECT_EQ(sizing.summary().rejected, 4);
    expectAsSizedAfresh(sizing, document);
    document.insertRow(T1, source);
    sizing.insertRows(T1, 1);
    sizing.sizeRow(T1, document, sizer);
    sizing.updateNetwork(document, sizer);
    EXPECT_EQ(sizing.summary().rejected, 0);
    expectAsSizedAfresh(sizing, document);
}

TEST(NetworkSizing, TheTreeHangsEachRowFromTheRowThatSuppliesItsBoard) {
    const ScheduleDocument document = ScheduleDocument::fromBytes(Plant);
    const ScheduleSizing sizing = ScheduleSizing::of(document);
    const NetworkTree tree = networkTree(sizing.network()->results());
    EXPECT_EQ(tree.roots, std::vector<std::size_t>{T1});
    EXPECT_EQ(tree.children[T1], (std::vector<std::size_t>{Db1, M1}));
    EXPECT_EQ(tree.children[Db1], (std::vector<std::size_t>{L1, C1}));
    EXPECT_TRUE(tree.children[L1].empty());
}

TEST(NetworkSizing, AScheduleWithoutFedFromIsNoNetwork) {
    const ScheduleDocument document = ScheduleDocument::fromBytes(
        "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,supplies\n"
        "A,10,20,400,3,0.8,1,1,0,0,0,DB1\n");
    ScheduleSizing sizing = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();
    EXPECT_FALSE(sizing.isNetwork());
    EXPECT_EQ(sizing.network(), nullptr);
    EXPECT_TRUE(sizing.networkCells(0).empty());
    EXPECT_TRUE(sizing.updateNetwork(document, sizer).empty());
    EXPECT_NE(resultCell(sizing, 0, "recommended_size"), "");
}

namespace {

// Three circuits on one board, each checked in full with a small typed fault: the far socket's
// loop is too long for its device to trip, the pump's device breaks less than the board's fault.
const std::string Checked =
    "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,kind,supplies,fed_from,sr_kva,uk_pct,"
    "ur_pct,insulation,fault_ka,fault_s,device_a,device_kind,device_curve,device_ka\n"
    "T1,,,400,,,,,,,,transformer,MSB,,500,4,1,,,,,,,\n"
    "A far socket,2,250,230,5,1,1,1,1,0,0,,,MSB,,,,xlpe,1,0.01,16,breaker,C,25\n"
    "B pump,15,20,400,3,0.85,1,1,0,0,0,,,MSB,,,,xlpe,1,0.01,32,breaker,B,10\n"
    "C light,1,20,230,3,1,1,1,1,0,0,,,MSB,,,,xlpe,1,0.01,16,breaker,B,25\n";
enum CheckedRow { Far = 1, Pump, Light };
constexpr std::size_t CheckedSrKva = 14, CheckedFaultS = 19;

}  // namespace

TEST(NetworkSizing, ANetworkCheckThatFailsIsNamedInTheChecksAndFailsTheRow) {
    ScheduleDocument document = ScheduleDocument::fromBytes(Checked);
    const ScheduleSizing sizing = ScheduleSizing::of(document);
    struct Case {
        std::size_t row;
        const char* failing;  // the network check that fails
        const char* checks;
        RowStatus status;
    };
    const Case cases[] = {
        {Far, "disconnection", "disconnection", RowStatus::CheckFailed},
        {Pump, "breaking_capacity", "breaking capacity", RowStatus::CheckFailed},
        {Light, nullptr, "ok", RowStatus::CurrentCapacity},
    };
    for (const Case& c : cases) {
        for (const char* verdict : {"disconnection", "pe_withstand", "breaking_capacity", "cumulative_drop"})
            ASSERT_EQ(networkCell(sizing, c.row, verdict),
                      c.failing && std::string_view(verdict) == c.failing ? "fails" : "passes")
                << c.row << " " << verdict;
        EXPECT_EQ(resultCell(sizing, c.row, "checks"), c.checks) << c.row;
        EXPECT_EQ(sizing.findings(c.row).status, c.status) << c.row;
        EXPECT_EQ(sizing.findings(c.row).checkFailed, c.failing != nullptr) << c.row;
        EXPECT_STREQ(findingsWord(sizing.findings(c.row)), rowStatusWord(c.status)) << c.row;
        // Advisory: the sizes are those of the row sized alone (its fault typed).
        std::vector<std::string_view> cells;
        document.rowCells(c.row, cells);
        ScheduleRowSizer alone = document.makeSizer();
        ASSERT_TRUE(alone.size(cells));
        EXPECT_EQ(resultCell(sizing, c.row, "install_size"), alone.installSizeCell()) << c.row;
        EXPECT_EQ(resultCell(sizing, c.row, "recommended_size"), alone.fields().vcross1) << c.row;
    }
    EXPECT_EQ(sizing.summary().checkFailed, 2);
    EXPECT_TRUE(sizing.summary().anyCheckFailed());

    // Every face that sizes the whole document reads the same cells and findings.
    std::size_t row = 0;
    sizeEachRow(document, [&](std::span<const std::string_view>, const ScheduleRowSizer& sizer,
                              const RowFindings& found, const NetworkCells* network) {
        ASSERT_NE(network, nullptr);
        const std::size_t at = row++;
        const Case* c = std::find_if(cases, std::end(cases), [&](const Case& k) { return k.row == at; });
        if (c == std::end(cases)) return;  // the source
        std::vector<std::string_view> results;
        sizer.results(results);
        networkRowResults(*network, results);
        EXPECT_EQ(results[scheduleResultIndex("checks")], c->checks) << at;
        EXPECT_EQ(found.status, c->status) << at;
        EXPECT_EQ(found.checkFailed, c->failing != nullptr) << at;
    });
    EXPECT_EQ(row, document.rowCount());

    // The network's verdict comes after the sizing's own failed checks.
    document.setCell(Far, CheckedFaultS, "5");
    EXPECT_EQ(resultCell(ScheduleSizing::of(document), Far, "checks"), "short-circuit withstand; disconnection");
}

TEST(NetworkSizing, AnEditAboveARowWithATypedFaultRechecksItsNetworkVerdicts) {
    ScheduleDocument document = ScheduleDocument::fromBytes(Checked);
    ScheduleSizing sizing = ScheduleSizing::of(document);
    ScheduleRowSizer sizer = document.makeSizer();
    ASSERT_EQ(sizing.findings(Pump).status, RowStatus::CheckFailed);
    // A smaller transformer: the board's fault falls below what the pump's device breaks.
    document.setCell(T1, CheckedSrKva, "100");
    sizing.sizeRow(T1, document, sizer);
    const auto changed = sizing.updateNetwork(document, sizer);
    EXPECT_NE(std::find(changed.begin(), changed.end(), Pump), changed.end());
    EXPECT_EQ(networkCell(sizing, Pump, "breaking_capacity"), "passes");
    EXPECT_EQ(resultCell(sizing, Pump, "checks"), "ok");
    EXPECT_EQ(sizing.findings(Pump).status, RowStatus::CurrentCapacity);
    expectAsSizedAfresh(sizing, document);
}
