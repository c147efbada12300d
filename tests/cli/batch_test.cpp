// cablesize --batch as a script sees it: every output byte, standard error and exit status;
// and each row sized exactly as single mode sizes the same fields.

#include "clirunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

namespace {

const std::string ResultHeader =
    "current,capacity_cables,capacity_size,recommended_cables,recommended_size,drop_percent,governed_by,checks,error,"
    "runs,install_runs,install_cables,install_size\n";

// Good rows, a row failing with each kind of message and of error, quoted cells with commas,
// quotes and line breaks, and a column of our own carried through.
const std::string Schedule =
    "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,note\n"
    "Pump house,100,0.8,1,1,500,400,3,0,0,0,worked example\n"
    "\"Fan, roof\",5,0.9,1,1,40,230,3,ac1,air,0,\n"
    "\"Lift \"\"B\"\"\",2,0.5,1,1,50,110,2,dc,air,1,\"pf becomes 1\non the window\"\n"
    "Comma power,\"1,5\",0.8,1,1,500,400,3,0,0,0,\n"
    "Bad pf,100,2,1,1,500,400,3,0,0,0,\n"
    "No cable,100,0.8,1,1,500,400,3,0,0,,\n"
    "Empty power,,0.8,1,1,500,400,3,0,0,0,\n"
    "Zero volts,100,0.8,1,1,500,0,3,0,0,0,\n"
    "Far away,100,0.8,1,1,1000000000000000000000000000000,400,3,0,0,0,\n"
    "Odd supply,100,0.8,1,1,500,400,3,ac2,0,0,\n";

const std::string ScheduleCsv =
    "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,note," + ResultHeader +
    "Pump house,100,0.8,1,1,500,400,3,0,0,0,worked example,180.427251732102,4,1x35mm2,11,1x185mm2,2.65625,"
    "voltage drop,ok,,3,3,11,1x185mm2\n"
    "\"Fan, roof\",5,0.9,1,1,40,230,3,ac1,air,0,,24.1545893719807,2,1x1.5mm2,2,1x6mm2,2.68431001890359,"
    "voltage drop,ok,,1,1,2,1x6mm2\n"
    "\"Lift \"\"B\"\"\",2,0.5,1,1,50,110,2,dc,air,1,\"pf becomes 1\non the window\",18.1818181818182,2,1x35mm2,2,"
    "1x35mm2,1.70578512396694,current capacity,ok,,1,1,2,1x35mm2\n"
    "Comma power,\"1,5\",0.8,1,1,500,400,3,0,0,0,,,,,,,,,,Invalid Floating Point in Power field,,,,\n"
    "Bad pf,100,2,1,1,500,400,3,0,0,0,,,,,,,,,,Invalid Cos(PHI),,,,\n"
    "No cable,100,0.8,1,1,500,400,3,0,0,,,,,,,,,,,Choose a Cable from list,,,,\n"
    "Empty power,,0.8,1,1,500,400,3,0,0,0,,,,,,,,,,power: no value,,,,\n"
    "Zero volts,100,0.8,1,1,500,0,3,0,0,0,,,,,,,,,,Floating point division by zero.,,,,\n"
    "Far away,100,0.8,1,1,1000000000000000000000000000000,400,3,0,0,0,,,,,,,,,,Too many parallel cables required,,,,\n"
    "Odd supply,100,0.8,1,1,500,400,3,ac2,0,0,,,,,,,,,,supply: not an index or a known name: ac2,,,,\n";

// Each line with its "checks" taken out, dumped as cablesize dumps: the bytes of the rest.
// A sized row must hold them, a rejected one must not.
std::string withoutChecks(const std::string& jsonLines) {
    std::istringstream lines(jsonLines);
    std::string line, rest;
    while (std::getline(lines, line)) {
        auto row = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(row.contains("checks"), row.contains("result")) << line;
        EXPECT_EQ(row.contains("install"), row.contains("result")) << line;
        row.erase("checks");
        rest += row.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    }
    return rest;
}

class Batch : public ::testing::Test {
protected:
    void SetUp() override { dir_ = makeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + "/" + name;
        writeFile(path, bytes);
        return path;
    }

    std::string dir_;
};

TEST_F(Batch, CsvKeepsTheInputColumnsAndReportsEachRowsOutcome) {
    const CliRun fromFile = runCablesize({"--batch", file("schedule.csv", Schedule)});
    EXPECT_EQ(fromFile.out, ScheduleCsv);
    EXPECT_EQ(fromFile.err, "");
    EXPECT_EQ(fromFile.status, 1);

    const CliRun fromInput = runCablesize({"--batch", "-", "--format", "csv"}, Schedule);
    EXPECT_EQ(fromInput.out, ScheduleCsv);
    EXPECT_EQ(fromInput.err, "");
    EXPECT_EQ(fromInput.status, 1);
}

TEST_F(Batch, JsonLinesHoldTheFieldsAfterTheCalculation) {
    const std::string schedule =
        "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable\n"
        "Pump house,100,0.8,1,1,500,400,3,0,0,0\n"
        "\"Lift \"\"B\"\"\",2,0.5,1,1,50,110,2,dc,air,1\n"
        "Zero volts,100,0.8,1,1,500,0,3,dc,0,0\n";
    const CliRun r = runCablesize({"--batch", "-", "--format", "jsonl"}, schedule);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(withoutChecks(r.out),
              "{\"row\":1,\"fields\":{\"projectname\":\"Pump house\",\"power\":\"100\",\"dist1\":\"500\","
              "\"voltage1\":\"400\",\"DU1\":\"3\",\"pf1\":\"0.8\",\"gf1\":\"1\",\"tf1\":\"1\",\"Supply\":0,"
              "\"location\":0,\"ListBox1\":0,\"current\":\"180.427251732102\",\"DU2\":\"2.65625\",\"tnum1\":\"4\","
              "\"tcross1\":\"1x35mm2\",\"vnum1\":\"11\",\"vcross1\":\"1x185mm2\"},"
              "\"result\":{\"current\":180.4272517321016,\"drop_percent\":2.65625,"
              "\"capacity\":{\"runs\":1,\"cables\":4,\"size\":\"1x35mm2\"},"
              "\"recommended\":{\"runs\":3,\"cables\":11,\"size\":\"1x185mm2\"},\"governed_by\":\"voltage drop\"},"
              "\"install\":{\"kind\":\"recommended\",\"runs\":3,\"cables\":11,\"size\":\"1x185mm2\"}}\n"
              "{\"row\":2,\"fields\":{\"projectname\":\"Lift \\\"B\\\"\",\"power\":\"2\",\"dist1\":\"50\","
              "\"voltage1\":\"110\",\"DU1\":\"2\",\"pf1\":\"1\",\"gf1\":\"1\",\"tf1\":\"1\",\"Supply\":2,"
              "\"location\":1,\"ListBox1\":1,\"current\":\"18.1818181818182\",\"DU2\":\"1.70578512396694\","
              "\"tnum1\":\"2\",\"tcross1\":\"1x35mm2\",\"vnum1\":\"2\",\"vcross1\":\"1x35mm2\"},"
              "\"result\":{\"current\":18.181818181818183,\"drop_percent\":1.7057851239669424,"
              "\"capacity\":{\"runs\":1,\"cables\":2,\"size\":\"1x35mm2\"},"
              "\"recommended\":{\"runs\":1,\"cables\":2,\"size\":\"1x35mm2\"},\"governed_by\":\"current capacity\"},"
              "\"install\":{\"kind\":\"recommended\",\"runs\":1,\"cables\":2,\"size\":\"1x35mm2\"}}\n"
              // DC: pf1 already reads "1" when the division by zero ends the command.
              "{\"row\":3,\"fields\":{\"projectname\":\"Zero volts\",\"power\":\"100\",\"dist1\":\"500\","
              "\"voltage1\":\"0\",\"DU1\":\"3\",\"pf1\":\"1\",\"gf1\":\"1\",\"tf1\":\"1\",\"Supply\":2,"
              "\"location\":0,\"ListBox1\":0,\"current\":\"\",\"DU2\":\"\",\"tnum1\":\"\",\"tcross1\":\"\","
              "\"vnum1\":\"\",\"vcross1\":\"\"},\"error\":\"Floating point division by zero.\"}\n");
}

TEST_F(Batch, AllGoodIsStatusZeroWhateverTheLineEndsAndMissingColumns) {
    // A byte-order mark, CR LF, no laying column (so in air), no project column, no final line end.
    const std::string schedule =
        "\xEF\xBB\xBF"
        "cable,power,pf,gf,tf,distance,voltage,drop\r\n"
        "0,100,0.8,1,1,500,400,3\r\n"
        "\r\n"
        "4,100,0.8,1,1,500,400,3";
    const CliRun r = runCablesize({"--batch", file("good.csv", schedule)});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "cable,power,pf,gf,tf,distance,voltage,drop," + ResultHeader +
                         "0,100,0.8,1,1,500,400,3,180.427251732102,4,1x50mm2,11,1x185mm2,2.65625,voltage drop,ok,,"
                         "3,3,11,1x185mm2\n"
                         "4,100,0.8,1,1,500,400,3,180.427251732102,1,3x70/35mm2,2,3x185/95mm2,2.78046875,"
                         "voltage drop,ok,,2,2,2,3x185/95mm2\n");
}

TEST_F(Batch, SemicolonSchedulesKeepTheirSeparatorAndDecimalComma) {
    // The ';' file sizes as the ',' file with points; its output keeps ';' and the decimal comma.
    const std::string semicolons =
        "project;power;pf;gf;tf;distance;voltage;drop;supply;laying;cable;note\r\n"
        "\"Pump; house\";100;0,8;1;1;500;400;3;0;0;0;a, b\r\n"
        "Fan;5;0,9;1;1;40;230;3;ac1;air;0;\r\n"
        "Bad;1,5;2;1;1;1;1;1;0;0;0;\r\n"
        "\"Far, north\";100;0,8;1;1;1.000;400;3;0;0;0;\r\n";
    const CliRun r = runCablesize({"--batch", file("semi.csv", semicolons)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(
        r.out,
        "project;power;pf;gf;tf;distance;voltage;drop;supply;laying;cable;note;current;capacity_cables;"
        "capacity_size;recommended_cables;recommended_size;drop_percent;governed_by;checks;error;runs;install_runs;"
        "install_cables;install_size\n"
        "\"Pump; house\";100;0,8;1;1;500;400;3;0;0;0;a, b;180,427251732102;4;1x35mm2;11;1x185mm2;2,65625;"
        "voltage drop;ok;;3;3;11;1x185mm2\n"
        "Fan;5;0,9;1;1;40;230;3;ac1;air;0;;24,1545893719807;2;1x1.5mm2;2;1x6mm2;2,68431001890359;voltage "
        "drop;ok;;1;1;2;"
        "1x6mm2\n"
        "Bad;1,5;2;1;1;1;1;1;0;0;0;;;;;;;;;;Invalid Cos(PHI);;;;\n"
        // A point is no decimal mark here: "1.000" is refused rather than sized as 1 m.
        "Far, north;100;0,8;1;1;1.000;400;3;0;0;0;;;;;;;;;;"
        "Invalid Floating Point in Distance field (this file's decimal mark is the comma);;;;\n");
}

// What the schedule window shows and copies (item texts, titles) and check inputs with blanks
// around them size a row as the plain cells do.
TEST_F(Batch, ShownNamesAndBlanksAroundCheckInputsSizeAsThePlainCells) {
    const std::string header =
        "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,insulation,fault_ka,fault_s,device_a,"
        "device_kind\n";
    const CliRun plain = runCablesize({"--batch", "-", "--format", "jsonl"},
                                      header +
                                          "Pump,100,0.8,1,1,500,400,3,0,0,0,pvc,64,1,1411,breaker\n"
                                          "Lift,2,0.5,1,1,50,110,2,2,1,1,,,,10,fuse\n");
    const CliRun shown =
        runCablesize({"--batch", "-", "--format", "jsonl"},
                     header +
                         "Pump,100,0.8,1,1,500,400,3,AC 3 Phase,In Ground,\"Single Core, Cu, Flat\",PVC (70 °C),64,1, "
                         "1411,Circuit breaker\n"
                         "Lift,2,0.5,1,1,50,110,2,DC,In Air,\"Single Core, Al\",,,,10 ,gG fuse\n");
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(shown.out, plain.out);
    std::istringstream lines(shown.out);
    for (std::string line; std::getline(lines, line);) {
        const auto row = nlohmann::json::parse(line);
        EXPECT_TRUE(row.contains("result")) << line;
        EXPECT_EQ(row.at("checks").at("overload").at("asked"), true) << line;
    }
}

TEST_F(Batch, LookalikeColumnsAreWarnedAboutAndCarriedThrough) {
    const std::string schedule =
        "project,Power,distanse,pf,gf,tf,voltage,drop,supply,laying,cable,from\n"
        "A,100,500,0.8,1,1,400,3,0,0,0,MDB\n";
    const CliRun r = runCablesize({"--batch", file("lookalike.csv", schedule), "--format", "jsonl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "cablesize: column 'Power' is not read as 'power' (carried through as it is)\n"
              "cablesize: column 'distanse' is not read as 'distance' (carried through as it is)\n");
    const auto row = nlohmann::json::parse(r.out);
    EXPECT_EQ(row["extra"], (nlohmann::json{{"Power", "100"}, {"distanse", "500"}, {"from", "MDB"}}));
    EXPECT_EQ(row["error"], "power: no value: the schedule has no power column");  // sized without a power
}

// Carried columns of one name each keep their cells: the repeats get a number, past any name
// the schedule already uses.
TEST_F(Batch, JsonLinesKeepEveryCarriedColumnOfARepeatedName) {
    const std::string schedule =
        "project,power,pf,gf,tf,distance,voltage,drop,cable,note,note,note_2,note,from\n"
        "A,100,0.8,1,1,500,400,3,0,first,second,own,third,MDB\n";
    const CliRun r = runCablesize({"--batch", "-", "--format", "jsonl"}, schedule);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "cablesize: column 'note' is named again: written as 'note_3'\n"
              "cablesize: column 'note' is named again: written as 'note_4'\n");
    const auto row = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(row["extra"],
              (nlohmann::ordered_json{
                  {"note", "first"}, {"note_3", "second"}, {"note_2", "own"}, {"note_4", "third"}, {"from", "MDB"}}));
}

// Each cell is written as a JSON string the way nlohmann dumps it: escapes, control
// characters, UTF-8 kept, and each invalid byte or cut sequence replaced by U+FFFD; the rest of
// the line (numbers, nulls, key order) as a parse and dump gives it back.
TEST_F(Batch, JsonLinesWriteEveryCellAsNlohmannDumpsIt) {
    const struct {
        std::string csv;   // the cell as the schedule holds it
        std::string json;  // the cell as the line holds it
    } cells[] = {
        {"plain", "\"plain\""},
        {"\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"\"t\tb\x01\x1f\x7f\"", "\"t\\tb\\u0001\\u001f\x7f\""},
        {"\"cr\r\nlf\"", "\"cr\\r\\nlf\""},
        {"\xc2\xb0"
         "C",
         "\"\xc2\xb0"
         "C\""},
        {"\xff", "\"\xef\xbf\xbd\""},
        {"ab\xc3", "\"ab\xef\xbf\xbd\""},
        {"\xc3(", "\"\xef\xbf\xbd(\""},
        {"\xe2\x82x", "\"\xef\xbf\xbdx\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"", "\"\""},
    };
    // Sized with checks asked, sized without, rejected: every shape a line takes.
    const std::string rowKinds[] = {",100,0.8,1,1,500,400,3,0,pvc,64,1,1411,breaker,",
                                    ",160,0.85,0.75,0.94,200,400,4,5,xlpe,10,,,,", ",100,2,1,1,500,400,3,0,,,,,,"};
    // A carried column's name is a key written the same way.
    std::string schedule =
        "project,power,pf,gf,tf,distance,voltage,drop,cable,insulation,fault_ka,fault_s,device_a,device_kind,note,"
        "note,note_2,\"we\"\"ird\\\x01\xff\"\n";
    for (const auto& cell : cells)
        for (const auto& kind : rowKinds) schedule += cell.csv + kind + cell.csv + ",n," + cell.csv + ",k\n";
    const CliRun r = runCablesize({"--batch", file("tricky.csv", schedule), "--format", "jsonl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cablesize: column 'note' is named again: written as 'note_3'\n");

    std::istringstream lines(r.out);
    std::string line;
    for (const auto& cell : cells) {
        for (const auto& kind : rowKinds) {
            SCOPED_TRACE(cell.csv + kind);
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_NE(line.find("\"projectname\":" + cell.json + ","), std::string::npos) << line;
            EXPECT_NE(line.find("\"extra\":{\"note\":" + cell.json + ",\"note_3\":\"n\",\"note_2\":" + cell.json +
                                ",\"we\\\"ird\\\\\\u0001\xef\xbf\xbd\":\"k\"}"),
                      std::string::npos)
                << line;
            EXPECT_EQ(nlohmann::ordered_json::parse(line).dump(), line);
        }
    }
    EXPECT_FALSE(std::getline(lines, line)) << "more lines than rows";
}

// Thousands of rows, sized several at a time: each comes out once, in its place, with its own
// results. Seven kinds of row (some rejected, some asking checks) in turn, each row named, so
// that a row lost, repeated or moved at a boundary lands against another kind's results.
TEST_F(Batch, ManyRowsComeOutEachOnceInTheirOrder) {
    const std::string header = "project,power,pf,gf,tf,distance,voltage,drop,cable,insulation,fault_ka,fault_s\n";
    const std::string kinds[] = {
        ",100,0.8,1,1,500,400,3,0,,,\n",        ",5,0.9,1,1,40,230,3,1,pvc,10,0.1\n", ",100,2,1,1,500,400,3,0,,,\n",
        ",160,0.85,0.75,0.94,200,400,4,5,,,\n", ",2,0.5,1,1,50,110,2,3,xlpe,,\n",     ",100,0.8,1,1,500,0,3,0,,,\n",
        ",45,0.9,1,1,120,400,3,2,pvc,64,1\n",
    };
    const std::size_t count = std::size(kinds);
    // Each kind's result cells, from a schedule too short to be split.
    std::string few = header;
    for (std::size_t k = 0; k < count; ++k) few += "K" + kinds[k];
    const CliRun alone = runCablesize({"--batch", "-"}, few);
    std::vector<std::string> results;
    std::istringstream aloneLines(alone.out);
    std::string line;
    std::getline(aloneLines, line);
    for (std::size_t k = 0; k < count; ++k) {
        ASSERT_TRUE(std::getline(aloneLines, line));
        const std::string input = "K" + kinds[k].substr(0, kinds[k].size() - 1) + ",";
        ASSERT_EQ(line.rfind(input, 0), 0u) << line;
        results.push_back(line.substr(input.size()));
    }

    constexpr int Rows = 5000;
    std::string schedule = header, expected;
    for (int i = 0; i < Rows; ++i) {
        const std::string& kind = kinds[static_cast<std::size_t>(i) % count];
        schedule += "R" + std::to_string(i) + kind;
        expected += "R" + std::to_string(i) + kind.substr(0, kind.size() - 1) + "," +
                    results[static_cast<std::size_t>(i) % count] + "\n";
    }
    const std::string resultHeader = header.substr(0, header.size() - 1) + "," + ResultHeader;
    const CliRun whole = runCablesize({"--batch", file("many.csv", schedule)});
    EXPECT_EQ(whole.status, alone.status);
    EXPECT_EQ(whole.err, "");
    EXPECT_TRUE(whole.out == resultHeader + expected) << "the rows differ from the rows sized alone";

    // The same rows as JSON lines: numbered in order, each with its own name.
    const CliRun jsonl = runCablesize({"--batch", file("many.csv", schedule), "--format", "jsonl"});
    std::istringstream jsonLines(jsonl.out);
    for (int i = 0; i < Rows; ++i) {
        ASSERT_TRUE(std::getline(jsonLines, line)) << "row " << i + 1;
        const auto row = nlohmann::json::parse(line);
        ASSERT_EQ(row["row"], i + 1);
        ASSERT_EQ(row["fields"]["projectname"], "R" + std::to_string(i));
    }
    EXPECT_FALSE(std::getline(jsonLines, line)) << "more lines than rows";

    // Fed through a pipe that pauses midway, and stopped by a fault after thousands of rows: the
    // rows before it are all there.
    const std::string first = schedule.substr(0, schedule.find("\nR2345") + 1);
    file("first.csv", first);
    file("rest.csv", schedule.substr(first.size()) + "1,2\n");
    const std::string command = "(cat first.csv; sleep 0.3; cat rest.csv) | " CABLESIZE_PATH
                                " --batch - > out.csv "
                                "2> err.txt; echo $? > status.txt";
    ASSERT_EQ(std::system(("cd " + dir_ + " && " + command).c_str()), 0);
    EXPECT_TRUE(readFile(dir_ + "/out.csv") == resultHeader + expected) << "the rows before the fault differ";
    EXPECT_EQ(readFile(dir_ + "/err.txt"),
              "cablesize: malformed CSV at line " + std::to_string(Rows + 2) + ": 2 cells where the header has 12.\n");
    EXPECT_EQ(readFile(dir_ + "/status.txt"), "2\n");
}

TEST_F(Batch, AMalformedScheduleStopsAtItsLineAfterTheRowsBefore) {
    const std::string header = "power,cable\n";
    const std::string good = "1,\n";  // a well-formed row that fails at its empty P.F.
    const std::string goodOut = "1,,,,,,,,,,pf: no value: the schedule has no pf column,,,,\n";
    const struct {
        const char* what;
        std::string input;
        std::string out;
        std::string err;
    } cases[] = {
        {"a cell too many", header + good + "1,2,3\n" + good, "power,cable," + ResultHeader + goodOut,
         "cablesize: malformed CSV at line 3: 3 cells where the header has 2.\n"},
        {"a cell too few", header + good + good + "\"1\n\"\n", "power,cable," + ResultHeader + goodOut + goodOut,
         "cablesize: malformed CSV at line 4: 1 cell where the header has 2.\n"},
        {"a broken quote", header + "1,x\"y\n", "power,cable," + ResultHeader,
         "cablesize: malformed CSV at line 2: misplaced quote.\n"},
        {"a quote never closed", header + good + "\"1,\n\n", "power,cable," + ResultHeader + goodOut,
         "cablesize: malformed CSV at line 3: quoted cell not closed.\n"},
        {"a column of ours twice", "power,x,power\n", "",
         "cablesize: malformed CSV at line 1: column 'power' appears twice.\n"},
        {"no header", "", "", "cablesize: malformed CSV at line 1: no header row.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = runCablesize({"--batch", "-"}, c.input);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 2);
    }
}

TEST_F(Batch, FileFailuresAndUsageErrors) {
    const struct {
        std::vector<std::string> args;
        std::string err;  // whole, or the start of it for a usage error
        int status;
    } cases[] = {
        {{"--batch", dir_ + "/missing.csv"}, "cablesize: File not found.\n", 2},
        {{"--batch", dir_ + "/no/such/folder.csv"}, "cablesize: Invalid filename.\n", 2},
        {{"--batch", dir_ + "/*.csv"}, "cablesize: Invalid filename.\n", 2},
        {{"--batch"}, "cablesize: ", 64},
        {{"--batch", "-", "--format", "json"}, "cablesize: ", 64},
        {{"--batch", "-", "--power", "100"}, "cablesize: ", 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CliRun r = runCablesize(c.args, "power\n1\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.status, c.status);
        if (c.status == 64) {
            EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
            EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err, c.err);
        }
    }
}

// Schedules are sized by the whole program installed beside cablesize; without it, an ordinary
// calculation still works and a schedule fails with the path it was looked for at.
TEST_F(Batch, WithoutTheWholeProgramBesideItCablesizeSaysWhereItLooked) {
    const std::string alone = dir_ + "/cablesize";
    std::filesystem::copy_file(CABLESIZE_PATH, alone);
    EXPECT_EQ(runCablesize(WorkedExample, "", OutputTo::Captured, alone.c_str()).status, 0);

    const CliRun r = runCablesize({"--batch", "-"}, Schedule, OutputTo::Captured, alone.c_str());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::string start = "cablesize: cannot run " + dir_ + "/", end = ": No such file or directory.\n";
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
    ASSERT_GE(r.err.size(), start.size() + end.size()) << r.err;
    EXPECT_EQ(r.err.substr(r.err.size() - end.size()), end);
}

// Rows over every supply, laying and cable index (some beyond the lists), names and indexes,
// mostly good values, now and then one that fails a check.
std::vector<std::vector<std::string>> generatedRows(int count) {
    std::mt19937 rng(4711);
    auto pick = [&](const std::vector<std::string>& good, const std::vector<std::string>& bad) {
        if (!bad.empty() && rng() % 25 == 0) return bad[rng() % bad.size()];
        return good[rng() % good.size()];
    };
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({
            "Row " + std::to_string(i),
            pick({"100", "5", "0.5", "350", "99999", "0.000001", "12.75"}, {"", "1,5", "100000", "x"}),
            pick({"0.8", "0.9", "1", "0.35", "0"}, {"1.5", ""}),
            pick({"1", "0.8", "0.3"}, {"0.2"}),
            pick({"1", "1.1", "0.9", "1.5", "0.3"}, {"2"}),
            pick({"500", "40", "0", "1200", ".", "75.5"}, {"", "100000000000000000000000000000"}),
            pick({"400", "230", "110", "48", "600"}, {"0", "700"}),
            pick({"3", "2.5", "5", "0.1"}, {"6"}),
            pick({"", "0", "1", "2", "ac3", "ac1", "dc"}, {"-1", "3"}),
            pick({"", "0", "1", "ground", "air"}, {"-1", "5"}),
            pick({"0", "1", "0", "1", "2", "3", "4", "5"}, {"", "6", "-1"}),
        });
    }
    return rows;
}

TEST_F(Batch, EachRowEqualsSingleModeForTheSameFields) {
    const char* const columns[] = {"project", "power", "pf",     "gf",     "tf",   "distance",
                                   "voltage", "drop",  "supply", "laying", "cable"};
    const char* const options[] = {"--project-name", "--power", "--pf",     "--gf",     "--tf",   "--distance",
                                   "--voltage",      "--drop",  "--supply", "--laying", "--cable"};
    const auto rows = generatedRows(300);

    std::string schedule;
    for (const char* column : columns) schedule += std::string(schedule.empty() ? "" : ",") + column;
    schedule += '\n';
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) schedule += (c ? "," : "") + ("\"" + row[c] + "\"");
        schedule += '\n';
    }
    const CliRun batch = runCablesize({"--batch", file("generated.csv", schedule), "--format", "jsonl"});
    ASSERT_EQ(batch.err, "");
    std::istringstream lines(batch.out);

    int successes = 0;
    bool anyFailed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string shown = "row " + std::to_string(i + 1) + ":";
        for (const auto& cell : rows[i]) shown += " [" + cell + "]";
        SCOPED_TRACE(shown);
        std::vector<std::string> args{"--format", "json"};
        for (std::size_t c = 0; c < rows[i].size(); ++c) {
            if (c >= 8 && rows[i][c].empty()) continue;  // an empty choice cell is an option left out
            args.insert(args.end(), {options[c], rows[i][c]});
        }
        const CliRun single = runCablesize(args);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const auto batchRow = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(batchRow["row"], i + 1);
        if (single.status == 0) {
            const auto singleRow = nlohmann::ordered_json::parse(single.out);
            EXPECT_EQ(batchRow["fields"], singleRow["fields"]);
            EXPECT_EQ(batchRow["result"], singleRow["result"]);
            EXPECT_EQ(batchRow["checks"], singleRow["checks"]);
            EXPECT_EQ(batchRow["install"], singleRow["install"]);
            EXPECT_FALSE(batchRow.contains("error"));
            ++successes;
        } else {
            // A choice out of range is a usage error there and the row's error here, named by its column;
            // an empty number is the window's error there and names its column here.
            const std::string error = batchRow["error"].get<std::string>();
            if (error.ends_with(": no value"))
                EXPECT_EQ(single.err, "cablesize: '' is not a valid floating point value.\n");
            else
                EXPECT_EQ(single.status == 64 ? "cablesize: --" + error + "\nRun with --help for more information.\n"
                                              : "cablesize: " + error + "\n",
                          single.err);
            EXPECT_FALSE(batchRow.contains("result"));
            anyFailed = true;
        }
    }
    std::string extra;
    EXPECT_FALSE(std::getline(lines, extra)) << "more results than rows";
    EXPECT_GT(successes, 100);  // the generator reaches the calculation often enough to mean something
    EXPECT_EQ(batch.status, anyFailed ? 1 : 0);
}

// The quantities of the sizes to install, per cable type and size, summed here by hand; the
// rows left out are counted on standard error.
TEST_F(Batch, QuantitiesSumTheSizesToInstall) {
    const std::string header =
        "project,power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,device_a,device_kind\n";
    const std::string rows =
        // 3 runs of 1x185mm2 (11 cables) over 500 m: 1500 m of route, 5500 m of cable.
        "A,100,0.8,1,1,500,400,3,0,0,0,,\n"
        // A 1861 A breaker asks 4 runs of 1x185mm2 (14 cables): 2000 m and 7000 m.
        "B,100,0.8,1,1,500,400,3,0,0,0,1861,breaker\n"
        // 1 run of 1x6mm2, 2 cables, over 40 and 30.5 m: 70.5 m of route, 141 m of cable (over
        // 30.5 m, 1x4mm2 would drop 24.15 A x 2 x 0.0305 km x 5.35 x 0.9 = 7.09 V > 6.9 V).
        "C,5,0.9,1,1,40,230,3,ac1,air,0,,\n"
        "D,5,0.9,1,1,30.5,230,3,ac1,air,0,,\n"
        // Left out: a device below the load current, and a rejected row.
        "E,100,0.8,1,1,500,400,3,0,0,0,100,breaker\n"
        "F,100,2,1,1,500,400,3,0,0,0,,\n";
    const CliRun r = runCablesize({"--batch", "-", "--format", "quantities"}, header + rows);
    EXPECT_EQ(r.out,
              "cable_type,size,circuits,route_m,cable_m\n"
              "\"Single Core, Cu, Flat\",1x185mm2,2,3500,12500\n"
              "\"Single Core, Cu\",1x6mm2,2,70.5,141\n");
    EXPECT_EQ(r.err, "cablesize: 2 rows left out of the quantities: 1 rejected, 1 with no size to install\n");
    EXPECT_EQ(r.status, 1);

    // A ';' schedule keeps its separator and decimal comma; every row counted, nothing said.
    const CliRun semi = runCablesize({"--batch", "-", "--format", "quantities"},
                                     "project;power;pf;gf;tf;distance;voltage;drop;supply;laying;cable\n"
                                     "C;5;0,9;1;1;40;230;3;ac1;air;0\nD;5;0,9;1;1;30,5;230;3;ac1;air;0\n");
    EXPECT_EQ(semi.out, "cable_type;size;circuits;route_m;cable_m\nSingle Core, Cu;1x6mm2;2;70,5;141\n");
    EXPECT_EQ(semi.err, "");
    EXPECT_EQ(semi.status, 0);

    const CliRun single = runCablesize({"--power", "1", "--format", "quantities"});
    EXPECT_EQ(single.status, 64);
    EXPECT_EQ(single.err, "cablesize: --format: quantities needs --batch\nRun with --help for more information.\n");
}

TEST_F(Batch, AWorkbookIsNeverWrittenToATerminal) {
    file("s.csv", "power\n1\n");
    const std::string command = "cd " + dir_ + " && " CABLESIZE_PATH " --batch s.csv --format xlsx; echo status $?";
    ASSERT_EQ(std::system(("cd " + dir_ + " && script -qec '" + command + "' /dev/null > terminal.txt").c_str()), 0);
    EXPECT_EQ(readFile(dir_ + "/terminal.txt"),
              "cablesize: --format xlsx: writes a workbook; standard output is a terminal\r\n"
              "Run with --help for more information.\r\nstatus 64\r\n");

    const CliRun single = runCablesize({"--power", "1", "--format", "xlsx"});
    EXPECT_EQ(single.status, 64);
    EXPECT_EQ(single.err, "cablesize: --format: xlsx needs --batch\nRun with --help for more information.\n");
}

TEST_F(Batch, ProgressOnATerminalOnlyAndClearedAtTheEnd) {
    // Rows arrive in two parts with a pause between, so a refresh falls due within the run.
    const std::string row = "100,0.8,1,1,500,400,3,0\n";
    std::string part1 = "power,pf,gf,tf,distance,voltage,drop,cable\n", part2;
    for (int i = 0; i < 300; ++i) part1 += row;
    for (int i = 0; i < 300; ++i) part2 += row;
    file("part1.csv", part1);
    file("part2.csv", part2);
    const std::string command =
        "cd " + dir_ + " && (cat part1.csv; sleep 0.6; cat part2.csv) | " CABLESIZE_PATH " --batch - > out.csv";
    const std::string script = "script -qec '" + command + "' /dev/null > terminal.txt";
    ASSERT_EQ(std::system(("cd " + dir_ + " && " + script).c_str()), 0);

    const std::string terminal = readFile(dir_ + "/terminal.txt");
    EXPECT_NE(terminal.find("\r512 rows, "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find(" rows/s"), std::string::npos) << terminal;
    const std::size_t lastShown = terminal.rfind('\r', terminal.size() - 2);
    ASSERT_NE(lastShown, std::string::npos);
    const std::string cleared = terminal.substr(lastShown);
    EXPECT_EQ(cleared, "\r" + std::string(cleared.size() - 2, ' ') + "\r") << "not cleared at the end";
    const std::string out = readFile(dir_ + "/out.csv");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 601);
}

}  // namespace

TEST_F(Batch, CheckColumnsInAndTheChecksColumnOut) {
    const std::string schedule =
        "power,pf,gf,tf,distance,voltage,drop,supply,laying,cable,insulation,fault_ka,fault_s,let_through,device_a,"
        "device_kind\n"
        "100,0.8,1,1,500,400,3,0,0,0,,,,,,\n"
        "100,0.8,1,1,500,400,3,0,0,0,pvc,64,1,,1411,breaker\n"
        "160,0.85,0.75,0.94,200,400,4,0,0,5,xlpe,10,,,,\n"
        "100,0.8,1,1,500,400,3,0,0,0,,,9,,,fuse\n"
        "100,2,1,1,500,400,3,0,0,0,pvc,64,1,,,\n";
    const std::string inputs = schedule.substr(schedule.find('\n') + 1);
    const CliRun r = runCablesize({"--batch", "-"}, schedule);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.substr(line.find(",current,")),
              ",current,capacity_cables,capacity_size,recommended_cables,"
              "recommended_size,drop_percent,governed_by,checks,error,runs,install_runs,install_cables,install_size");
    // Then the recommendation's runs and the size to install: larger where a check fails.
    const char* checksCells[] = {
        "voltage drop,ok,,3,3,11,1x185mm2",
        "voltage drop,short-circuit withstand; overload protection,,3,3,11,1x240mm2",
        "current capacity,voltage drop above the permitted; short-circuit withstand not asked: give the fault "
        "clearing time t or the let-through energy I2t,,2,2,2,3x120/70mm2",
        "voltage drop,overload protection not asked: give the device rating In. Fault clearing time t must be a "
        "number from 0.01 to 5 s.,,3,3,11,1x185mm2",
        ",,Invalid Cos(PHI),,,,",
    };
    for (const char* cells : checksCells) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.substr(line.size() - std::string(cells).size()), cells) << line;
    }

    // The same rows as JSON lines: each sized row's checks are single mode's for its options.
    const CliRun jsonl = runCablesize({"--batch", "-", "--format", "jsonl"}, schedule);
    EXPECT_EQ(jsonl.status, 1);
    const std::vector<std::string> columns = {"--power",      "--pf",          "--gf",
                                              "--tf",         "--distance",    "--voltage",
                                              "--drop",       "--supply",      "--laying",
                                              "--cable",      "--insulation",  "--fault-current",
                                              "--fault-time", "--let-through", "--device-rating",
                                              "--device-kind"};
    std::istringstream rows(inputs), jsonLines(jsonl.out);
    std::string row, jsonLine;
    while (std::getline(rows, row)) {
        SCOPED_TRACE(row);
        std::vector<std::string> args{"--format", "json"};
        std::istringstream cells(row);
        std::string cell;
        for (const std::string& option : columns)
            if (std::getline(cells, cell, ',') && !cell.empty()) args.insert(args.end(), {option, cell});
        const CliRun single = runCablesize(args);
        ASSERT_TRUE(std::getline(jsonLines, jsonLine));
        const auto batchRow = nlohmann::ordered_json::parse(jsonLine);
        if (batchRow.contains("error")) {
            EXPECT_FALSE(batchRow.contains("checks"));
        } else if (single.status == 0) {
            ASSERT_TRUE(batchRow.contains("checks"));
            EXPECT_EQ(batchRow["checks"], nlohmann::ordered_json::parse(single.out)["checks"]);
            EXPECT_EQ(batchRow["install"], nlohmann::ordered_json::parse(single.out)["install"]);
        } else {
            // An input out of range: a usage error there, an input not taken here.
            EXPECT_EQ(single.status, 64) << single.err;
            EXPECT_EQ(batchRow["checks"]["input_problems"],
                      nlohmann::ordered_json::array({"Fault clearing time t must be a number from 0.01 to 5 s."}));
        }
    }

    // Sized rows only, with --fail-on-check: status 3 when a check failed, 0 otherwise.
    const std::string header = schedule.substr(0, schedule.find('\n') + 1);
    const std::string okRow = "100,0.8,1,1,500,400,3,0,0,0,,,,,,\n";
    EXPECT_EQ(runCablesize({"--batch", "-", "--fail-on-check"}, header + okRow).status, 0);
    EXPECT_EQ(runCablesize({"--batch", "-"}, header + okRow + "160,0.85,0.75,0.94,200,400,4,0,0,5,,,,,,\n").status, 0);
    EXPECT_EQ(
        runCablesize({"--batch", "-", "--fail-on-check"}, header + okRow + "160,0.85,0.75,0.94,200,400,4,0,0,5,,,,,,\n")
            .status,
        3);

    // A check given some inputs but not all has no verdict: --fail-on-check says so and cannot pass.
    const std::string noTime = "100,0.8,1,1,500,400,3,0,0,0,pvc,200,,,,\n";
    const CliRun unaskedRows = runCablesize({"--batch", "-", "--fail-on-check"}, header + okRow + noTime + noTime);
    EXPECT_EQ(unaskedRows.status, 1);
    EXPECT_EQ(unaskedRows.err,
              "cablesize: row 2: short-circuit withstand not asked: give the fault clearing time t or the let-through "
              "energy I2t\ncablesize: 1 more row has a check not asked; the checks column names what to give.\n");
    const CliRun plain = runCablesize({"--batch", "-"}, header + okRow + noTime);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.err, "");
}
