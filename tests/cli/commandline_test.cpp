// How cablesize reads its command line: empty values, options that exclude each other, and
// choices outside what the window offers.

#include "clirunner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every usage error ends with this hint after its own message, and the tests compare the whole of
// err as "cablesize: " + message + Hint.
const char* const Hint = "\nRun with --help for more information.\n";

// For each option, "--name=" and "--name" followed by "" must give the same out, err and status,
// whether or not the run succeeds. The options in after check that the empty value does not
// swallow the next argument.
TEST(CablesizeCommandLine, EqualsWithNothingAfterIsTheEmptyValue) {
    // Each option that takes a value, then more options that a swallowing parser would take
    // as its value.
    const struct {
        // The option under test is placed between before and after.
        const char* option;
        // after holds options that a parser taking the next argument as the value would consume;
        // if it did, the two runs would differ.
        std::vector<std::string> before, after;
    } cases[] = {
        {"--project-name", WorkedExample, {"--format", "json"}},
        {"--power", WorkedExample, {"--format", "json"}},
        {"--distance", WorkedExample, {"--voltage", "400"}},
        {"--voltage", WorkedExample, {"--format", "json"}},
        {"--drop", WorkedExample, {"--format", "json"}},
        {"--pf", WorkedExample, {"--format", "json"}},
        {"--gf", WorkedExample, {"--format", "json"}},
        {"--tf", WorkedExample, {"--format", "json"}},
        {"--supply", WorkedExample, {"--format", "json"}},
        {"--laying", WorkedExample, {"--format", "json"}},
        {"--cable", WorkedExample, {"--format", "json"}},
        {"--project", WorkedExample, {"--format", "json"}},
        {"--format", WorkedExample, {"--format", "json"}},
        {"--append", WorkedExample, {"--format", "report"}},
        {"--batch", {}, {"--format", "jsonl"}},
    };
    // Two runs per case, so fifteen cases start thirty processes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // For example, the worked example, then "--power=", then "--format" "json".
        const CliRun equals = runCablesize(with(with(c.before, {std::string(c.option) + "="}), c.after));
        const CliRun empty = runCablesize(with(with(c.before, {c.option, ""}), c.after));
        EXPECT_EQ(equals.err, empty.err);
        EXPECT_EQ(equals.out, empty.out);
        EXPECT_EQ(equals.status, empty.status);
    }
    // The form of "--name=" given as the value of another option is that value.
    const CliRun r = runCablesize(with(WorkedExample, {"--project-name", "--drop=", "--format", "json"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("projectname":"--drop=")"), std::string::npos) << r.out;
    // DU1 appears in the JSON as "3", showing that "--drop=" did not reset the drop to empty.
    EXPECT_NE(r.out.find(R"("DU1":"3")"), std::string::npos) << r.out;
}

// Any single-cable option next to --batch is a usage error. The schedule given on standard input
// must not be processed, so out stays empty.
TEST(CablesizeCommandLine, BatchTakesNoSingleCableOption) {
    for (const char* option : {"--project-name", "--power", "--distance", "--voltage", "--drop", "--pf", "--gf", "--tf",
                               "--supply", "--laying", "--cable", "--project", "--append"}) {
        SCOPED_TRACE(option);
        const CliRun r = runCablesize({"--batch", "-", option, "1"}, "power\n1\n");
        // 64 is the usage-error status these tests expect for every refused command line.
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "cablesize: " + std::string(option) + " excludes --batch" + Hint);
    }
}

// Each test gets a fresh folder under /tmp, which is removed afterward.
class CablesizeChoices : public ::testing::Test {
protected:
    void SetUp() override { dir_ = makeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A project file of the worked example with the supply, laying and cable lines given.
    std::string project(const std::string& supply, const std::string& laying, const std::string& cable) {
        // The name includes the three values, so different combinations within one test get
        // different files. For example, "1", "0", "0" gives feeder100.CBL.
        const std::string path = dir_ + "/feeder" + supply + laying + cable + ".CBL";
        // The lines, each ended by CRLF, are the name, then 100, 500, 400, 3, 0.8, 1, 1 (the
        // worked example's power, distance, voltage, drop, pf, gf and tf), then supply, laying and
        // cable.
        writeFile(path, "Feeder\r\n100\r\n500\r\n400\r\n3\r\n0.8\r\n1\r\n1\r\n" + supply + "\r\n" + laying + "\r\n" +
                            cable + "\r\n");
        return path;
    }

    std::string dir_;
};

// Every case also asks to append to a report. The refusal must come before the file is touched,
// which is checked after the loop.
TEST_F(CablesizeChoices, OutsideTheAdmittedAreUsageErrorsNamingThem) {
    // The message for the cable range depends on the supply: 0 to 5 under AC 3 Phase, but 0 to 1
    // under AC Single Phase or DC.
    const std::string supplies = "it takes 0 (ac3), 1 (ac1) or 2 (dc).";
    const std::string layings = "it takes 0 (ground) or 1 (air).";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--supply", "99"}, "--supply: 99 is out of range; " + supplies},
        {{"--supply", "3"}, "--supply: 3 is out of range; " + supplies},
        {{"--supply", "-1"}, "--supply: -1 is out of range; " + supplies},
        {{"--laying", "7"}, "--laying: 7 is out of range; " + layings},
        {{"--laying", "-1"}, "--laying: -1 is out of range; " + layings},
        {{"--cable", "6"}, "--cable: 6 is out of range; under AC 3 Phase it takes 0 to 5."},
        {{"--cable", "-1"}, "--cable: -1 is out of range; under AC 3 Phase it takes 0 to 5."},
        {{"--supply", "ac1", "--cable", "2"}, "--cable: 2 is out of range; under AC Single Phase it takes 0 to 1."},
        {{"--supply", "dc", "--cable", "5"}, "--cable: 5 is out of range; under DC it takes 0 to 1."},
        // The cable counts in the list of the supply in force, here the project file's.
        {{"--project", project("1", "0", "0"), "--cable", "4"},
         "--cable: 4 is out of range; under AC Single Phase it takes 0 to 1."},
    };
    const std::string report = dir_ + "/runs.prn";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CliRun r = runCablesize(with(with(WorkedExample, c.args), {"--append", report}));
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "cablesize: " + c.err + Hint);
    }
    // No case created the report, so range checks run before any output file is opened.
    EXPECT_FALSE(std::filesystem::exists(report));
}

// Names are matched without regard to case, and JSON shows the index each one maps to: AC3 0, AC1
// 1, DC 2, ground 0, air 1.
TEST_F(CablesizeChoices, NamesInAnyLetterCaseAreTheChoicesTheySpell) {
    const struct {
        std::vector<std::string> args;
        std::string shown;
    } cases[] = {
        {{"--supply", "AC3"}, R"("Supply":0)"},   {{"--supply", "Ac1"}, R"("Supply":1)"},
        {{"--supply", "DC"}, R"("Supply":2)"},    {{"--laying", "Ground"}, R"("location":0)"},
        {{"--laying", "AIR"}, R"("location":1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        const CliRun r = runCablesize(with(with(WorkedExample, c.args), {"--format", "json"}));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    }
}

// A word that is not a number or name, and a value like "1e0" that is not a plain whole number,
// are refused. Stray arguments are listed together in one message, with "argument" or "arguments"
// matching their count.
TEST(CablesizeCommandLine, RefusedValuesAreNamedWithWhatIsAdmitted) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--supply", "AC2"},
         R"(--supply: "AC2" is neither a number nor a name; it takes 0 (ac3), 1 (ac1) or 2 (dc).)"},
        {{"--supply", ""}, R"(--supply: "" is neither a number nor a name; it takes 0 (ac3), 1 (ac1) or 2 (dc).)"},
        {{"--laying", "wall"}, R"(--laying: "wall" is neither a number nor a name; it takes 0 (ground) or 1 (air).)"},
        {{"--cable", "1e0"}, R"(--cable: "1e0" is not a whole number; it takes a position in the cable list, from 0.)"},
        {{"first", "second", "third"}, "The following arguments were not expected: first second third"},
        {{"--bogus", "x"}, "The following arguments were not expected: --bogus x"},
        {{"extra"}, "The following argument was not expected: extra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CliRun r = runCablesize(with(WorkedExample, c.args));
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "cablesize: " + c.err + Hint);
    }
}

// The window's one-line field cannot hold a line break, and a report with one would grow lines.
TEST(CablesizeCommandLine, AProjectNameWithALineBreakIsAUsageError) {
    // A plain TEST, so it makes its own folder and removes it at the end.
    const std::string dir = makeTempDir();
    const std::string report = dir + "/runs.prn";
    // CRLF, LF, a lone CR and a name that is only a line break are each refused.
    for (const char* name : {"a\r\nb", "a\nb", "a\rb", "\n"}) {
        SCOPED_TRACE(name);
        const CliRun r = runCablesize(with(WorkedExample, {"--project-name", name, "--append", report}));
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.err, std::string("cablesize: --project-name: a project name is one line; it cannot hold a line "
                                     "break") +
                             Hint);
    }
    EXPECT_FALSE(std::filesystem::exists(report));
    // Other control characters are the name's own: the report keeps them.
    const CliRun r = runCablesize(with(WorkedExample, {"--project-name", "tab\there", "--format", "report"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("tab\there"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Upper bounds are inclusive: cable 5 under AC 3 Phase, cable 1 under DC, and laying 1 all run
// with status 0.
TEST_F(CablesizeChoices, TheLastOfEachListIsAdmitted) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--cable", "5"}, {"--supply", "2", "--cable", "1"}, {"--laying", "1"}}) {
        SCOPED_TRACE(args[1]);
        const CliRun r = runCablesize(with(WorkedExample, args));
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// Unlike the command line, a project file's out-of-range values are read rather than refused.
// Supply 3 and 99 become 2, and laying 5 becomes 1. Supply -1 and cable 6 fail at calculation with
// status 1.
TEST_F(CablesizeChoices, ProjectFilesKeepTheirReading) {
    // An index below 0 leaves the group without a choice, one beyond the last takes the last;
    // a cable position outside the list chooses none.
    const struct {
        std::string supply, laying, cable;
        int status;
        std::string shown;  // the choices as --format json shows them, or the message
    } cases[] = {
        {"3", "0", "1", 0, R"("Supply":2,"location":0,"ListBox1":1)"},
        {"99", "5", "0", 0, R"("Supply":2,"location":1,"ListBox1":0)"},
        {"-1", "0", "0", 1, "cablesize: Choose a Supply\n"},
        {"0", "0", "6", 1, "cablesize: Choose a Cable from list\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supply + " " + c.laying + " " + c.cable);
        const CliRun r = runCablesize({"--project", project(c.supply, c.laying, c.cable), "--format", "json"});
        EXPECT_EQ(r.status, c.status) << r.err;
        // A success is checked against out and a failure against err. Both are printed if the
        // check fails.
        EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.shown), std::string::npos) << r.out << r.err;
    }
}

}  // namespace
