// cablesize for one cable: outputs, failures and exit statuses, as a script sees them.

#include "clirunner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {}  // namespace

// The whole standard output is compared, down to every digit of each number.
TEST(CablesizeSingle, WorkedExampleAsText) {
    const CliRun r = runCablesize(WorkedExample);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Current(A): 180.427251732102\n"
              "Cross Section Due to Current Capacity: 4 x 1x35mm2\n"
              "Voltage drop Calculation Recommended: 11 x 1x185mm2\n"
              "Vol. Drop %: 2.65625\n");
}

// The project name with quotes must come out escaped in the JSON.
TEST(CablesizeSingle, WorkedExampleAsJson) {
    const CliRun r = runCablesize(with(WorkedExample, {"--format", "json", "--project-name", "Pump \"A\""}));
    EXPECT_EQ(r.status, 0);
    // "fields" and "result" first, as they always were; then "working" (its own tests).
    const std::string working = ",\"working\":{";
    // The output is cut where "working" begins, and "}\n" closes the root again, so the comparison
    // covers only fields and result.
    const auto end = r.out.find(working);
    ASSERT_NE(end, std::string::npos) << r.out;
    // The two closing braces end the working object and the root.
    EXPECT_EQ(r.out.substr(r.out.size() - 3), "}}\n");
    EXPECT_EQ(
        r.out.substr(0, end) + "}\n",
        "{\"fields\":{\"projectname\":\"Pump \\\"A\\\"\",\"power\":\"100\",\"dist1\":\"500\",\"voltage1\":\"400\","
        "\"DU1\":\"3\",\"pf1\":\"0.8\",\"gf1\":\"1\",\"tf1\":\"1\",\"Supply\":0,\"location\":0,\"ListBox1\":0,"
        "\"current\":\"180.427251732102\",\"DU2\":\"2.65625\",\"tnum1\":\"4\",\"tcross1\":\"1x35mm2\","
        "\"vnum1\":\"11\",\"vcross1\":\"1x185mm2\"},"
        "\"result\":{\"current\":180.4272517321016,\"drop_percent\":2.65625,"
        "\"capacity\":{\"runs\":1,\"cables\":4,\"size\":\"1x35mm2\"},"
        "\"recommended\":{\"runs\":3,\"cables\":11,\"size\":\"1x185mm2\"},"
        "\"governed_by\":\"voltage drop\"}}\n");
}

// In the DC case the pf1 field shows 1 although 0.5 was given.
TEST(CablesizeSingle, NamesForSupplyAndLaying) {
    // DC, in air, aluminium: 2 kW at 110 V over 50 m, 2 %.
    const CliRun r = runCablesize({"--power",    "2",   "--pf",      "0.5", "--gf",     "1",   "--tf",     "1",
                                   "--distance", "50",  "--voltage", "110", "--drop",   "2",   "--supply", "dc",
                                   "--laying",   "air", "--cable",   "1",   "--format", "json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"pf1\":\"1\""), std::string::npos) << r.out;
    // The names map to indices: dc to Supply 2, air to location 1, and cable 1 to ListBox1 1.
    EXPECT_NE(r.out.find("\"Supply\":2,\"location\":1,\"ListBox1\":1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"governed_by\":\"current capacity\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"tcross1\":\"1x35mm2\""), std::string::npos) << r.out;
}

// Each case writes nothing to standard output. Refusals from the calculation exit 1, while
// failures such as division by zero, an unparsable value or a missing file exit 2.
TEST(CablesizeSingle, FailuresGoToStandardErrorWithTheirStatus) {
    const struct {
        std::vector<std::string> args;
        const char* err;
        int status;
    } cases[] = {
        {with(WorkedExample, {"--pf", "2"}), "cablesize: Invalid Cos(PHI)\n", 1},
        {{"--power", "100", "--pf", "0.8", "--gf", "1", "--tf", "1", "--distance", "500", "--voltage", "400", "--drop",
          "3"},
         "cablesize: Choose a Cable from list\n",
         1},
        {with(WorkedExample, {"--voltage", "0"}), "cablesize: Floating point division by zero.\n", 2},
        {with(WorkedExample, {"--distance", ""}), "cablesize: '' is not a valid floating point value.\n", 2},
        {{}, "cablesize: '' is not a valid floating point value.\n", 2},
        {with(WorkedExample, {"--voltage", "0.000000001", "--power", "99999", "--distance", "0"}),
         "cablesize: Too many parallel cables required\n", 1},
        {with(WorkedExample, {"--project", "/tmp/no-such-cablesize-project.CBL"}), "cablesize: File not found.\n", 2},
    };
    for (const auto& c : cases) {
        const CliRun r = runCablesize(c.args);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.out, "") << c.err;
    }
}

// Usage errors exit 64 and point to --help. This includes a known format the single run does not
// take, and batch mixed with a single-cable option.
TEST(CablesizeSingle, UsageErrorsAre64WithAHint) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--bogus"},
                                               {"--power"},
                                               {"--supply", "three"},
                                               {"--format", "xml"},
                                               {"--format", "csv"},
                                               {"--batch", "-", "--power", "1"}}) {
        const CliRun r = runCablesize(args);
        EXPECT_EQ(r.status, 64) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    }
}

TEST(CablesizeSingle, HelpAndVersion) {
    const CliRun help = runCablesize({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--power", "--supply", "--project", "--format", "--append", "--batch"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_NE(help.out.find("project, power, distance,\nvoltage, drop, pf, gf, tf, supply, laying and cable"),
              std::string::npos)
        << "the schedule's columns";
    const CliRun version = runCablesize({"--version"});
    EXPECT_EQ(version.status, 0);
    // The expected line joins the program name with the version macro by string literal
    // concatenation.
    EXPECT_EQ(version.out, "cablesize " CABLECALC_TEST_VERSION "\n");
}

TEST(CablesizeSingle, ProjectFileThenOptionsOnTop) {
    const std::string dir = makeTempDir();
    const std::string file = dir + "/pump.CBL";
    // Single phase, in ground, aluminium; the options then change the power and the cable.
    writeFile(file, "Pump\r\n5\r\n100\r\n230\r\n3\r\n0.9\r\n1\r\n1\r\n1\r\n0\r\n1\r\n");
    CliRun r = runCablesize({"--project", file, "--format", "json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"projectname\":\"Pump\",\"power\":\"5\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"Supply\":1,\"location\":0,\"ListBox1\":1"), std::string::npos) << r.out;

    // The options override the file's cable and power, and the file supplies everything else.
    r = runCablesize({"--project", file, "--cable", "0", "--power", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Current(A): 24.1545893719807\n"
              "Cross Section Due to Current Capacity: 2 x 1x1.5mm2\n"
              "Voltage drop Calculation Recommended: 2 x 1x16mm2\n"
              "Vol. Drop %: 2.76562913918491\n");

    // A different supply on top rebuilds the list: no cable is chosen any more.
    r = runCablesize({"--project", file, "--supply", "ac3"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "cablesize: Choose a Cable from list\n");
    std::filesystem::remove_all(dir);
}

TEST(CablesizeSingle, ReportAndAppend) {
    const CliRun report = runCablesize(with(WorkedExample, {"--format", "report", "--project-name", "Pump"}));
    ASSERT_EQ(report.status, 0) << report.err;
    // The report starts with a line of 62 asterisks ended by CRLF, which makes 64 characters.
    EXPECT_EQ(report.out.substr(0, 64), std::string(62, '*') + "\r\n");
    EXPECT_NE(report.out.find("\r\nPump\r\n"), std::string::npos);
    EXPECT_NE(report.out.find("\r\nCurrent(A):  180.427\r\n"), std::string::npos);
    EXPECT_NE(report.out.find("\r\nCable Type: Single Core, Cu, Flat\r\n"), std::string::npos);
    const std::string last = "\r\nVoltage Drop Due to this Cross Section: 2.656%\r\n";
    EXPECT_EQ(report.out.substr(report.out.size() - last.size()), last);

    const std::string dir = makeTempDir();
    const std::string file = dir + "/runs.prn";
    for (int n = 0; n < 2; ++n) {
        const CliRun r = runCablesize(with(WorkedExample, {"--append", file, "--project-name", "Pump"}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The two appends are each equal to the report output and are separated by an extra pair of
    // CRLFs.
    EXPECT_EQ(readFile(file), report.out + "\r\n\r\n" + report.out);

    // A mask is no file name; a failed calculation appends nothing.
    CliRun r = runCablesize(with(WorkedExample, {"--append", dir + "/*.prn"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "cablesize: Invalid filename.\n");
    r = runCablesize(with(WorkedExample, {"--append", file, "--pf", "2"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(file), report.out + "\r\n\r\n" + report.out);
    // The rejected mask must not have been created as a file either.
    EXPECT_FALSE(std::filesystem::exists(dir + "/*.prn"));
    std::filesystem::remove_all(dir);
}
