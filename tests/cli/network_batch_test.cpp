// cablesize --batch over a schedule with fed_from: the plant sample's paths and fault levels,
// the rows the network refuses, and a schedule without fed_from sized exactly as before.

#include "clirunner.h"
#include "support/smallplant.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The plant installed with the program.
std::string plant() {
    // Reading through stream iterators takes the whole file, line endings and all; a file that
    // cannot be opened gives an empty string and does not throw.
    std::ifstream in(PLANT_CSV);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The header comes first and the tree and DC rows follow, so a test can append its own rows to
// this string and they land after the plant's.
const std::string SmallPlant =
    std::string(testsupport::SmallPlantHeader) + testsupport::SmallPlantTree + testsupport::SmallPlantDc;

// A line's cells; a quoted cell (no quotes inside in these schedules) without its quotes.
std::vector<std::string> split(const std::string& line, char separator = ',') {
    // The vector starts with one empty cell, so an empty line gives one cell and a trailing
    // separator gives a last empty cell. A quote only toggles the quoted state and is dropped, and
    // a separator inside quotes stays as text: a,"b,c", gives a, b,c and an empty cell.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (const char ch : line) {
        if (ch == '"')
            quoted = !quoted;
        else if (ch == separator && !quoted)
            cells.emplace_back();
        else
            cells.back() += ch;
    }
    return cells;
}

// Each output row by its project, each cell by its column .
using Table = std::map<std::string, std::map<std::string, std::string>>;
// The first line is the header. Each later row is keyed by its first cell, so a second row with
// the same project overwrites the first. A row whose cell count differs from the header's is
// reported, but it is still stored up to the shorter of the two.
Table table(const std::string& csv, char separator = ',') {
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> header = split(line, separator);
    Table rows;
    while (std::getline(lines, line)) {
        const std::vector<std::string> cells = split(line, separator);
        EXPECT_EQ(cells.size(), header.size()) << line;
        for (std::size_t c = 0; c < header.size() && c < cells.size(); ++c) rows[cells[0]][header[c]] = cells[c];
    }
    return rows;
}

// std::stod throws on an empty cell, so a column that may be empty is checked for emptiness before
// it reaches here.
double number(const std::string& cell) { return std::stod(cell); }

}  // namespace

TEST(NetworkBatch, PlantPathsAndFaultLevelsFallFromBoardToBoard) {
    const CliRun r = runCablesize({"--batch", "-"}, plant());
    ASSERT_EQ(r.status, 0) << r.err;
    // The plant has a device_ka column, and a network schedule must read it without the warning
    // given in the last test.
    EXPECT_EQ(r.err, "") << "device_ka is a column of a network, not a slip for device_a";
    Table rows = table(r.out);
    // Each path joins the boards from the source down with " > " and ends with the row's own
    // project, so M-101 pump sits one board deeper than CH-1 chiller.
    const std::map<std::string, std::string> paths = {
        {"T1", "T1 > MSB"},
        {"DB-L feeder", "T1 > MSB > DB-L feeder"},
        {"CH-1 chiller", "T1 > MSB > CH-1 chiller"},
        {"M-101 pump", "T1 > MSB > MCC-1 > M-101 pump"},
        {"L-1 lighting hall", "T1 > MSB > DB-L > L-1 lighting hall"},
        {"B-1 battery feeder DC", "T1 > MSB > DB-2 > B-1 battery feeder DC"},
    };
    // The size is asserted first, so the operator[] lookups below cannot pass quietly on a missing
    // row: it would show as an empty path.
    ASSERT_EQ(rows.size(), 17u);
    for (const auto& [name, row] : rows) EXPECT_EQ(row.at("error"), "") << name;
    for (const auto& [name, path] : paths) EXPECT_EQ(rows[name]["path"], path);

    // The source is not sized, and says so; its busbar's fault of 1000 kVA at 6 %: about
    // Sr / (sqrt3 U uk) = 24.06 kA, times c 1.05 and the correction KT (0.96 to 1).
    EXPECT_EQ(rows["T1"]["governed_by"], "source");
    EXPECT_EQ(rows["T1"]["recommended_size"], "");
    // With c at 1.05 the bounds cover KT from 0.96 to 1: 24.06 x 1.05 x 0.96 is about 24.25 and
    // 24.06 x 1.05 is about 25.26, both between 20 and 26.3.
    EXPECT_GT(number(rows["T1"]["ik3_ka"]), 20);
    EXPECT_LT(number(rows["T1"]["ik3_ka"]), 26.3);
    // Each cable down the path lowers the fault at its end.
    EXPECT_LT(number(rows["DB-L feeder"]["ik3_ka"]), number(rows["T1"]["ik3_ka"]));
    EXPECT_LT(number(rows["L-1 lighting hall"]["ik3_ka"]), number(rows["DB-L feeder"]["ik3_ka"]));
    // The pump hangs from MCC-1, so it is compared with the MCC-1 feeder and not with the source.
    EXPECT_LT(number(rows["M-101 pump"]["ik3_ka"]), number(rows["MCC-1 feeder"]["ik3_ka"]));
    // The drop adds up along the path (each cell written to 15 digits).
    EXPECT_NEAR(number(rows["L-1 lighting hall"]["drop_total_pct"]),
                number(rows["DB-L feeder"]["drop_percent"]) + number(rows["L-1 lighting hall"]["drop_percent"]), 1e-12);
    // The cumulative verdict is judged on drop_total_pct, the sum checked just above.
    EXPECT_EQ(rows["L-1 lighting hall"]["cumulative_drop"], "passes");
    // DC is sized, not computed.
    EXPECT_NE(rows["B-1 battery feeder DC"]["recommended_size"], "");
    EXPECT_EQ(rows["B-1 battery feeder DC"]["ik3_ka"], "");
    EXPECT_EQ(rows["B-1 battery feeder DC"]["disconnection"], "not computed for DC");
}

// The CSV run of the same plant is the reference: each JSON line is matched to the CSV row of the
// same project.
TEST(NetworkBatch, JsonLinesCarryTheNetworkObject) {
    const CliRun csv = runCablesize({"--batch", "-"}, plant());
    const CliRun r = runCablesize({"--batch", "-", "--format", "jsonl"}, plant());
    ASSERT_EQ(r.status, 0) << r.err;
    Table rows = table(csv.out);
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    // The first line is the source, T1. It carries a network object but no result, and its
    // disconnection is null.
    const auto source = nlohmann::json::parse(line);
    EXPECT_EQ(source["status"], "source");
    EXPECT_FALSE(source.contains("result"));
    EXPECT_EQ(source["network"]["path"], "T1 > MSB");
    EXPECT_TRUE(source["network"]["disconnection"].is_null());
    while (std::getline(lines, line)) {
        const auto row = nlohmann::json::parse(line);
        // The JSON keys the project as fields.projectname, and that name picks the CSV row to
        // compare with.
        const std::string name = row["fields"]["projectname"];
        EXPECT_TRUE(row.contains("result")) << name;
        EXPECT_EQ(row["network"]["path"], rows[name]["path"]);
        EXPECT_EQ(row["network"]["disconnection"], rows[name]["disconnection"]);
        // An empty ik3_ka cell in the CSV stands for JSON null, so it is tested before number()
        // could throw on it.
        if (rows[name]["ik3_ka"].empty())
            EXPECT_TRUE(row["network"]["ik3_ka"].is_null()) << name;
        else
            EXPECT_DOUBLE_EQ(row["network"]["ik3_ka"].get<double>(), number(rows[name]["ik3_ka"])) << name;
    }
}

// A refused row still gets a size and only loses its network columns. Any refused row makes the
// exit status 1, while the small plant's own rows keep their paths.
TEST(NetworkBatch, RefusedRowsAreRowErrorsAndTheOthersAreStillSized) {
    // Columns as the small plant's: project ... cable, kind, supplies, fed_from, sr_kva, uk_pct, ur_pct,
    // load_kind, device_a, device_kind, device_ka.
    const std::string schedule = SmallPlant +
                                 "Stray,5,30,400,3,0.85,1,1,0,0,0,,,DB9,,,,,16,breaker,10\n"
                                 "Loop A,5,30,400,3,0.85,1,1,0,0,0,,LA,LB,,,,,16,breaker,10\n"
                                 "Loop B,5,30,400,3,0.85,1,1,0,0,0,,LB,LA,,,,,16,breaker,10\n"
                                 "Bad ka,5,30,400,3,0.85,1,1,0,0,0,,DB2,MSB,,,,,16,breaker,ten\n"
                                 "Below bad,5,30,400,3,0.85,1,1,0,0,0,,,DB2,,,,,16,breaker,10\n";
    const CliRun r = runCablesize({"--batch", "-"}, schedule);
    EXPECT_EQ(r.status, 1);
    Table rows = table(r.out);
    const std::map<std::string, std::string> refusals = {
        {"Stray", "unknown fed_from: DB9"},
        {"Loop A", "in a loop of feeds"},
        {"Loop B", "in a loop of feeds"},
        {"Bad ka", "device_ka: 'ten' is not a number"},
        {"Below bad", "fed through Bad ka, which is refused: device_ka: 'ten' is not a number"},
    };
    for (const auto& [name, refusal] : refusals) {
        // The refusal is searched for as a substring, so the error may carry more words around it.
        // Below bad's error quotes its parent's reason after "which is refused:".
        EXPECT_NE(rows[name]["error"].find(refusal), std::string::npos) << name << ": " << rows[name]["error"];
        EXPECT_NE(rows[name]["recommended_size"], "") << name << " is still sized";
        EXPECT_EQ(rows[name]["path"], "") << name;
    }
    // These rows come from the small plant itself and must be unaffected by the refused rows
    // appended after them.
    for (const char* name : {"T1", "DB1 feeder", "M1 pump", "L1 lighting", "C1 control"}) {
        EXPECT_EQ(rows[name]["error"], "") << name;
        EXPECT_NE(rows[name]["path"], "") << name;
    }
}

TEST(NetworkBatch, DecimalCommaFileWritesTheNetworkNumbersWithIt) {
    // The comma test comes first in the loop, so a comma written in place of a point is not turned
    // into a semicolon as well. With the two tests swapped, every point would end up as ';'.
    std::string schedule = SmallPlant;
    for (char& ch : schedule) {
        if (ch == ',') ch = ';';
        if (ch == '.') ch = ',';
    }
    const CliRun comma = runCablesize({"--batch", "-"}, schedule);
    const CliRun point = runCablesize({"--batch", "-"}, SmallPlant);
    ASSERT_EQ(comma.status, 0) << comma.err;
    Table commaRows = table(comma.out, ';');
    Table pointRows = table(point.out);
    // The point run's value, with its point made a comma, is what the comma run must write for the
    // same cell.
    std::string ik3 = pointRows["L1 lighting"]["ik3_ka"];
    for (char& ch : ik3)
        if (ch == '.') ch = ',';
    EXPECT_EQ(commaRows["L1 lighting"]["ik3_ka"], ik3);
}

TEST(NetworkBatch, WithoutFedFromTheNetworkColumnsAreCarriedThroughAndNothingIsAdded) {
    // The plant's circuits without fed_from, against the same rows without any network column.
    const std::string header = "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable";
    const std::vector<std::string> circuits = {
        "DB1 feeder,120,60,400,2,0.85,1,1,0,0,0",
        "M1 pump,30,80,400,3,0.85,1,1,0,0,0",
        "L1 lighting,2,40,230,3,1,1,1,1,0,0",
    };
    // plain has only the sizing columns. carried adds four network columns whose values include a
    // non-number sr_kva of abc, and none of them is read without fed_from.
    std::string plain = header + "\n", carried = header + ",kind,supplies,sr_kva,device_ka\n";
    for (const std::string& row : circuits) {
        plain += row + "\n";
        carried += row + ",transformer,DB1,abc,25\n";
    }
    const CliRun today = runCablesize({"--batch", "-"}, plain);
    const CliRun r = runCablesize({"--batch", "-"}, carried);
    ASSERT_EQ(today.status, 0) << today.err;
    EXPECT_EQ(r.status, 0);
    // The only message is the warning about the name device_ka, and the run still succeeds.
    EXPECT_EQ(r.err, "cablesize: column 'device_ka' is not read as 'device_a' (carried through as it is)\n");
    std::istringstream todayLines(today.out), lines(r.out);
    std::string expected, line;
    std::getline(todayLines, expected);
    std::getline(lines, line);
    // Taking plain's output header from header.size() onward leaves only the columns the sizing
    // appended, which must follow the carried ones. For example, a header ending in cable,current
    // gives ,current.
    EXPECT_EQ(line, header + ",kind,supplies,sr_kva,device_ka" + expected.substr(header.size()));
    for (const std::string& row : circuits) {
        std::getline(todayLines, expected);
        std::getline(lines, line);
        // Each data row likewise is the input row, then the carried cells unchanged, then exactly
        // the sizing cells of the plain run.
        EXPECT_EQ(line, row + ",transformer,DB1,abc,25" + expected.substr(row.size()));
    }
}

TEST(NetworkBatch, WithstandTakesTheFaultAtTheOriginWhereNoneIsTyped) {
    const std::string schedule =
        "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,kind,supplies,fed_from,origin_ik3_ka,"
        "insulation,fault_s,fault_ka\n"
        "U1,,,400,,,,,,,,utility,MSB,,20,,,\n"
        "From the network,5,30,400,3,0.85,1,1,0,0,0,,,MSB,,pvc,0.1,\n"
        "Typed,5,30,400,3,0.85,1,1,0,0,0,,,MSB,,pvc,0.1,0.5\n";
    const CliRun r = runCablesize({"--batch", "-"}, schedule);
    Table rows = table(r.out);
    // 20 kA for 0.1 s needs sqrt(20000^2 x 0.1) / 115 = 55 mm2 of PVC copper; 0.5 kA 1.4 mm2.
    EXPECT_EQ(rows["From the network"]["checks"], "short-circuit withstand");
    EXPECT_EQ(rows["Typed"]["checks"], "ok");
    EXPECT_EQ(r.status, 0) << r.err;

    // Without fed_from nothing gives it, and the check is not asked.
    std::string alone = schedule;
    // The first "fed_from" is in the header, and its 8 characters become "origin", so no row is
    // fed from anything.
    alone.replace(alone.find("fed_from"), 8, "origin");
    EXPECT_NE(table(runCablesize({"--batch", "-"}, alone).out)["From the network"]["checks"].find("not asked"),
              std::string::npos);
}

TEST(NetworkBatch, ANetworkCheckThatFailsFailsTheRowsChecks) {
    // The welding outlet's loop is too long for its B 32 A breaker to trip in time.
    const CliRun r = runCablesize({"--batch", "-"}, plant());
    ASSERT_EQ(r.status, 0) << r.err;
    Table rows = table(r.out);
    ASSERT_EQ(rows["W-1 welding outlet"]["disconnection"], "fails");
    EXPECT_EQ(rows["W-1 welding outlet"]["checks"], "short-circuit withstand; disconnection");
    // --fail-on-check turns any failed check into exit status 3, though the run itself succeeds.
    EXPECT_EQ(runCablesize({"--batch", "-", "--fail-on-check"}, plant()).status, 3);

    // A row whose only problem is the network's: its checks name it, and it counts as a failed check.
    const std::string schedule =
        "project,power,distance,voltage,drop,pf,gf,tf,supply,laying,cable,kind,supplies,fed_from,sr_kva,uk_pct,"
        "ur_pct,insulation,fault_ka,fault_s,device_a,device_kind,device_curve,device_ka\n"
        "T1,,,400,,,,,,,,transformer,MSB,,500,4,1,,,,,,,\n"
        "Far socket,2,250,230,5,1,1,1,1,0,0,,,MSB,,,,xlpe,1,0.01,16,breaker,C,25\n"
        "Pump,15,20,400,3,0.85,1,1,0,0,0,,,MSB,,,,xlpe,1,0.01,32,breaker,B,10\n"
        "Light,1,20,230,3,1,1,1,1,0,0,,,MSB,,,,xlpe,1,0.01,16,breaker,B,25\n";
    const CliRun csv = runCablesize({"--batch", "-"}, schedule);
    ASSERT_EQ(csv.status, 0) << csv.err;
    rows = table(csv.out);
    EXPECT_EQ(rows["Far socket"]["checks"], "disconnection");
    EXPECT_EQ(rows["Pump"]["checks"], "breaking capacity");
    EXPECT_EQ(rows["Light"]["checks"], "ok");
    EXPECT_EQ(runCablesize({"--batch", "-", "--fail-on-check"}, schedule).status, 3);
    std::string passing = schedule;
    // Cutting Far socket's run from 250 m to 20 m shortens its loop.
    passing.replace(passing.find(",250,"), 5, ",20,");
    // rfind reaches Pump's "B,10", the last in the schedule, and raises its rating to 25 kA. With
    // both network failures gone, --fail-on-check exits 0.
    passing.replace(passing.rfind("B,10"), 4, "B,25");
    EXPECT_EQ(runCablesize({"--batch", "-", "--fail-on-check"}, passing).status, 0);

    // Lines of JSON name them beside the sizing's checks.
    const CliRun jsonl = runCablesize({"--batch", "-", "--format", "jsonl"}, schedule);
    std::istringstream lines(jsonl.out);
    std::string line;
    std::getline(lines, line);  // the source
    // The expected lists follow the row order Far socket, Pump, Light, since each getline reads
    // the next row after the source.
    const std::vector<std::vector<std::string>> failed = {{"disconnection"}, {"breaking capacity"}, {}};
    for (const auto& names : failed) {
        std::getline(lines, line);
        const auto row = nlohmann::json::parse(line);
        EXPECT_EQ(row["checks"]["network_failed"].get<std::vector<std::string>>(), names) << line;
    }
}
