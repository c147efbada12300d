// cablesize's checks: the options, the JSON, the sheet and --fail-on-check.

#include "clirunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace {

// 160 kW at 400 V, 3.5-core Al in ground, GF 0.75, TF 0.94: 2 x 3x95/50mm2 at 4.33 % against 4 %.
const std::vector<std::string> CurrentGoverns = {
    "--power",   "160", "--pf",   "0.85", "--gf",     "0.75", "--tf",     "0.94",   "--distance", "200",
    "--voltage", "400", "--drop", "4",    "--supply", "ac3",  "--laying", "ground", "--cable",    "5"};
// Inputs for the withstand and overload checks: XLPE, a 10 kA fault cleared in 0.2 s, and a 1400 A
// breaker, all of which the WorkedExample cable passes.
const std::vector<std::string> Asked = {"--insulation",    "xlpe", "--fault-current", "10",     "--fault-time", "0.2",
                                        "--device-rating", "1400", "--device-kind",   "breaker"};

}  // namespace

// Runs the worked example with every check input given and reads the "checks" object of the JSON
// output.
TEST(CablesizeChecks, JsonHoldsEachCheckWithItsNumbers) {
    const CliRun r = runCablesize(with(with(WorkedExample, Asked), {"--format", "json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto checks = nlohmann::json::parse(r.out).at("checks");
    // An empty input_problems list means every given check input was accepted.
    EXPECT_EQ(checks.at("input_problems").size(), 0u);

    const auto& withstand = checks.at("withstand");
    EXPECT_EQ(withstand.at("name"), "short-circuit withstand");
    EXPECT_EQ(withstand.at("asked"), true);
    EXPECT_EQ(withstand.at("passed"), true);
    EXPECT_EQ(withstand.at("k"), 143);
    // The energy is Ik squared times t: 10 kA is 10000 A, squared 100000000 A2, times 0.2 s gives
    // 20000000 A2s.
    EXPECT_EQ(withstand.at("energy_a2s"), 20000000);
    // This is the copper area the runs have together, the same 555 mm2 the withstand failure
    // message below quotes.
    EXPECT_EQ(withstand.at("cross_section_mm2"), 555);

    const auto& overload = checks.at("overload");
    EXPECT_EQ(overload.at("passed"), true);
    EXPECT_EQ(overload.at("capacity"), 1410);
    // A breaker of In 1400 A trips at 1.45 times In, 2030 A; the check passes because 1400 A does
    // not exceed the 1410 A the cable can protect.
    EXPECT_EQ(overload.at("trip_current"), 1400 * 1.45);
    EXPECT_EQ(overload.at("largest_protected_rating"), 1410);

    EXPECT_EQ(checks.at("drop").at("passed"), true);
    EXPECT_EQ(checks.at("drop").at("drop_percent"), 2.65625);

    // Not given: not asked, and no verdict at all.
    const auto plain = nlohmann::json::parse(runCablesize(with(WorkedExample, {"--format", "json"})).out).at("checks");
    // With no withstand inputs the check is reported as not asked and passed is JSON null rather
    // than false.
    EXPECT_EQ(plain.at("withstand").at("asked"), false);
    EXPECT_TRUE(plain.at("withstand").at("passed").is_null());
    // The missing field names every absent input of the check, here both of the overload inputs.
    EXPECT_EQ(plain.at("overload").at("missing"), "the device rating In and the device kind");
}

// In CurrentGoverns the size chosen for current gives a drop above the 4 % limit, so the drop
// check fails and offers a larger size.
TEST(CablesizeChecks, TheDropAboveThePermittedAndWhatMeetsBoth) {
    const CliRun json = runCablesize(with(CurrentGoverns, {"--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    const auto drop = nlohmann::json::parse(json.out).at("checks").at("drop");
    EXPECT_EQ(drop.at("passed"), false);
    // The offered size keeps the two runs and steps the cross-section up until both the current
    // and the drop are met.
    EXPECT_EQ(drop.at("passing_size"), "3x120/70mm2");
    EXPECT_NEAR(drop.at("passing_drop_percent").get<double>(), 3.52, 0.005);

    const CliRun sheet = runCablesize(with(CurrentGoverns, {"--format", "sheet"}));
    // The sheet prints the drops at full precision and wraps the verdict across two indented
    // lines; the match is on that exact text.
    EXPECT_NE(sheet.out.find("  Verdict: fails, 4.32720314057039 % > 4 %. 2 runs of 3x120/70mm2 would meet\n"
                             "  both the current and the drop, at 3.52100569718636 %.\n"),
              std::string::npos)
        << sheet.out;
    // The HTML output is only checked for its Checks heading.
    const CliRun html = runCablesize(with(CurrentGoverns, {"--format", "html"}));
    EXPECT_NE(html.out.find("<h2>Checks</h2>"), std::string::npos);
}

// Without --fail-on-check the exit status ignores the checks; with it, a failed check exits 3 and
// a check whose inputs are only partly given exits 1.
TEST(CablesizeChecks, FailOnCheckExitsThreeAndOtherwiseTheStatusStays) {
    // Each case holds the arguments, the expected exit status and the exact expected stderr.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } cases[] = {
        {CurrentGoverns, 0, ""},
        {with(CurrentGoverns, {"--fail-on-check"}), 3,
         "cablesize: Voltage drop above the permitted: 4.32720314057039 % against 4 %; 2 runs of 3x120/70mm2 would "
         "meet both the current and the drop, at 3.52100569718636 %.\n"},
        {with(WorkedExample, {"--fail-on-check"}), 0, ""},
        {with(with(WorkedExample, Asked), {"--fail-on-check"}), 0, ""},
        {with(WorkedExample, {"--fail-on-check", "--device-rating", "1411", "--device-kind", "breaker"}), 3,
         "cablesize: Overload protection fails: the cable protects a device of at most 1410 A, not 1411 A; 3 runs "
         "of 1x240mm2 would be protected.\n"},
        // Blanks around a number are no part of it, as in the dialog and a schedule's cell.
        {with(WorkedExample, {"--fail-on-check", "--device-rating", " 1411", "--device-kind", "breaker"}), 3,
         "cablesize: Overload protection fails: the cable protects a device of at most 1410 A, not 1411 A; 3 runs "
         "of 1x240mm2 would be protected.\n"},
        {with(WorkedExample, {"--fail-on-check", "--insulation", "pvc", "--let-through", "5000000000"}), 3,
         "cablesize: Short-circuit withstand fails: the fault needs 614.875461901346 mm2, the runs have 555 mm2; 3 "
         "runs of 1x240mm2 would withstand it.\n"},
        // Some inputs of a check but not all: no verdict, so no pass; the inputs are what to mend.
        {with(WorkedExample, {"--insulation", "pvc", "--fault-current", "200"}), 0, ""},
        {with(WorkedExample, {"--fail-on-check", "--insulation", "pvc", "--fault-current", "200"}), 1,
         "cablesize: Short-circuit withstand not asked: give the fault clearing time t or the let-through energy "
         "I2t.\n"},
        {with(WorkedExample, {"--fail-on-check", "--device-rating", "1411", "--device-kind", "breaker",
                              "--fault-current", "200", "--fault-time", "1"}),
         1,
         "cablesize: Overload protection fails: the cable protects a device of at most 1410 A, not 1411 A; 3 runs "
         "of 1x240mm2 would be protected.\ncablesize: Short-circuit withstand not asked: give the insulation.\n"},
    };
    // A case with several results writes one line per check to stderr, in the order overload then
    // withstand, as the last case shows.
    for (const auto& c : cases) {
        const CliRun r = runCablesize(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err, c.err);
        // The text output is the same whatever the checks say.
        EXPECT_EQ(r.out.rfind("Current(A): ", 0), 0u);
    }
    // The report is too.
    EXPECT_EQ(runCablesize(with(WorkedExample, {"--format", "report"})).out,
              runCablesize(with(with(WorkedExample, Asked), {"--format", "report"})).out);
}

// Each bad check option must be rejected before any sizing is done.
TEST(CablesizeChecks, BadCheckOptionsAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--fault-time", "7"}, "cablesize: --fault-time: Fault clearing time t must be a number from 0.01 to 5 s.\n"},
        {{"--fault-current", "x"},
         "cablesize: --fault-current: Fault current Ik must be a number from 0.001 to 200 kA.\n"},
        {{"--let-through", "0"},
         "cablesize: --let-through: Let-through energy I2t must be a number from 1 to "
         "1000000000000 A2s.\n"},
        {{"--device-rating", "-3"},
         "cablesize: --device-rating: Device rating In must be a number from 0.1 to 100000 A.\n"},
        {{"--let-through", "1e12"},
         "cablesize: --let-through: Let-through energy I2t must be a number from 1 to 1000000000000 A2s, written in "
         "full: an exponent (1e12) is not taken.\n"},
        {{"--insulation", "paper"}, "cablesize: --insulation: Insulation must be pvc or xlpe.\n"},
        {{"--device-kind", "mcb"}, "cablesize: --device-kind: Device kind must be breaker or fuse.\n"},
        {{"--fault-time", "1", "--let-through", "100"}, "cablesize: --fault-time excludes --let-through\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = runCablesize(with(WorkedExample, c.args));
        // Status 64 is the usage-error exit; stdout stays empty and stderr carries the option's
        // message followed by the help hint.
        EXPECT_EQ(r.status, 64);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(c.err) + "Run with --help for more information.\n");
    }
}

// A choice reads as the checks read it everywhere: any letter case, blanks around it, or the
// title the window shows.
TEST(CablesizeChecks, ChoicesReadAsTheWindowAndTheScheduleReadThem) {
    // Leaves insulation and device kind out so that only the spelling of those two choices varies
    // between runs.
    const std::vector<std::string> asked = {"--fault-current", "20", "--fault-time", "0.2", "--device-rating", "100"};
    // The lower-case spellings give the reference sheet that every variant is compared to.
    const CliRun plain = runCablesize(
        with(with(WorkedExample, asked), {"--insulation", "pvc", "--device-kind", "fuse", "--format", "sheet"}));
    ASSERT_EQ(plain.status, 0) << plain.err;
    // Each pair tries a different spelling: upper or mixed case, blanks around the word, or a
    // longer title holding extra text.
    for (const auto& [insulation, kind] : std::vector<std::pair<std::string, std::string>>{
             {"PVC", "Fuse"}, {" pvc ", " fuse"}, {"PVC (70 °C)", "gG fuse"}}) {
        SCOPED_TRACE(insulation + "/" + kind);
        const CliRun r = runCablesize(
            with(with(WorkedExample, asked), {"--insulation", insulation, "--device-kind", kind, "--format", "sheet"}));
        EXPECT_EQ(r.status, 0) << r.err;
        // Any spelling that is accepted must yield a sheet identical to the reference one, not
        // just a zero status.
        EXPECT_EQ(r.out, plain.out);
    }
}

// Writes a project file with CRLF line endings and an upper-case extension, then reads its check
// inputs through --project.
TEST(CablesizeChecks, TheProjectFileCarriesThemAndOptionsOverride) {
    const std::string path = makeTempDir() + "/p.CBL";
    writeFile(
        path,
        "P\r\n100\r\n500\r\n400\r\n3\r\n0.8\r\n1\r\n1\r\n0\r\n0\r\n0\r\nChecks\r\n0\r\n64\r\n1\r\n\r\n\r\n-1\r\n");
    const auto fromFile = nlohmann::json::parse(runCablesize({"--project", path, "--format", "json"}).out);
    // The inputs stored in the file alone make the withstand check fail.
    EXPECT_EQ(fromFile.at("checks").at("withstand").at("passed"), false);
    const auto overridden =
        nlohmann::json::parse(runCablesize({"--project", path, "--fault-current", "20", "--format", "json"}).out);
    // Adding --fault-current on the command line turns the verdict to passed, so an option
    // overrides the value the file carries.
    EXPECT_EQ(overridden.at("checks").at("withstand").at("passed"), true);
}
