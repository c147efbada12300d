// cablesize --format sheet, html and json: the working of the worked example as a user
// and a script see it.

#include "clirunner.h"
#include "core/numtext.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// The worked example's arguments with the project name "Main feeder" combined in by `with`. Every
// test here starts from it, so the sheet, the HTML page and the JSON all describe the same inputs.
const std::vector<std::string> MainFeeder = with({"--project-name", "Main feeder"}, WorkedExample);

// What `shell` hands back: everything the command printed, and the status from `pclose`.
struct Command {
    std::string output;
    // Stays -1 when `popen` fails, so a command that never started cannot pass for one that exited
    // with 0.
    int status = -1;
};

// Runs a shell command, standard error joined to standard output.
Command shell(const std::string& command) {
    Command c;
    // Adding " 2>&1" sends the command's standard error into the same pipe. The tests can then
    // require that nothing at all was printed.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // A failed `popen` returns empty output and status -1.
    if (!pipe) return c;
    std::array<char, 4096> buffer;
    // The loop reads until `fread` returns 0, at end of output or on error. Each chunk is appended
    // by its exact byte count `n`, so a short last chunk is neither cut nor padded.
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) c.output.append(buffer.data(), n);
    // `pclose` gives the wait status, not a bare exit code. It is 0 exactly when the command
    // exited normally with 0, which is all the tests compare it to.
    c.status = pclose(pipe);
    return c;
}

// The lines of xmllint's HTML check that are not about SVG's elements, which its HTML 4
// vocabulary does not know.
std::string htmlProblems(const std::string& xmllintOutput) {
    // The output is judged line by line. A dropped error line takes the context lines that follow
    // it with it.
    std::istringstream lines(xmllintOutput);
    std::string line, problems;
    // Set after an error about one of the SVG tags below. While set, the lines that follow are
    // treated as that error's context and dropped, until the next line that is itself a parser
    // error.
    bool skipContext = false;
    while (std::getline(lines, line)) {
        // Both pieces must appear on one line, as in "... HTML parser error : Tag rect invalid".
        // Any other error line is kept, even if it names an SVG element.
        if (line.find("HTML parser error : Tag ") != std::string::npos && line.find(" invalid") != std::string::npos) {
            // 7 is the length of " : Tag ". For "...: Tag rect invalid", `tag` is "rect invalid"
            // and `name` is "rect".
            const std::string tag = line.substr(line.find(" : Tag ") + 7);
            const std::string name = tag.substr(0, tag.find(' '));
            // Only these four names are forgiven. An unknown tag outside this list is still
            // reported and fails the test.
            static const std::string svgTags[] = {"svg", "rect", "line", "text"};
            if (std::find(std::begin(svgTags), std::end(svgTags), name) != std::end(svgTags)) {
                skipContext = true;
                continue;
            }
        }
        // xmllint follows each error with the line in question and a caret.
        if (skipContext && line.find("HTML parser error") == std::string::npos) continue;
        // Any line reaching here is reported. It also ends any skipping, so the context of a
        // reported error is reported with it.
        skipContext = false;
        problems += line + '\n';
    }
    // Empty means xmllint complained of nothing but the listed SVG tags.
    return problems;
}

}  // namespace

// The whole sheet is compared byte for byte. Among its numbers: I = 100000 / 554.24 =
// 180.427251732102 A, and dUmax = 3 x 400 / 100 = 12 V. The cables line follows 3n + ceil(n/2): n
// = 1 gives 3 + 1 = 4, and n = 3 gives 9 + 2 = 11.
TEST(CablesizeWorking, SheetOfTheWorkedExample) {
    // `runCablesize` returns the exit status and the two output streams separately. So the tests
    // can require an empty standard error as well as the right output.
    const CliRun r = runCablesize(with(MainFeeder, {"--format", "sheet"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The padding that aligns the columns of the size tables is part of the expected text. A
    // change in spacing, wording or number form fails here.
    EXPECT_EQ(r.out,
              "Calculation sheet\n"
              "Project: Main feeder\n"
              "\n"
              "Inputs\n"
              "------\n"
              "  Supply                AC 3 Phase\n"
              "  Laying                In Ground\n"
              "  Cable type            Single Core, Cu, Flat\n"
              "  Power P               100 kW\n"
              "  Power factor cos phi  0.8\n"
              "  Route length L        500 m\n"
              "  System voltage U      400 V\n"
              "  Permitted drop u      3 %\n"
              "  Grouping factor GF    1\n"
              "  Thermal factor TF     1\n"
              "\n"
              "Load current\n"
              "------------\n"
              "  I = P x 1000 / (U x cos phi x 1.732), three-phase\n"
              "    = 100 x 1000 / (400 x 0.8 x 1.732) = 180.427251732102 A\n"
              "  Id = I / (TF x GF) = 180.427251732102 / (1 x 1) = 180.427251732102 A\n"
              "\n"
              "Permitted drop\n"
              "--------------\n"
              "  dUmax = u x U / 100 = 3 x 400 / 100 = 12 V\n"
              "\n"
              "Choice by current capacity\n"
              "--------------------------\n"
              "  A size carries the current per run when its rating is greater than it.\n"
              "  One run suffices: Id is below the highest rating, 620 A: n = 1.\n"
              "  Current per run Id / n = 180.427251732102 / 1 = 180.427251732102 A\n"
              "  Size     Rating against Id / n\n"
              "  1x25mm2  155 A <= 180.427251732102 A  not enough\n"
              "  1x35mm2  185 A > 180.427251732102 A   chosen\n"
              "  Choice: 1 run of 1x35mm2.\n"
              "\n"
              "Choice by voltage drop\n"
              "----------------------\n"
              "  dU = k x (I / n) x (L / 1000) x (R x cos phi + X x sin phi)\n"
              "    with k = 1.732 (three-phase) and sin phi = 0.6\n"
              "  With 2 runs the largest size, 1x300mm2, drops 12.46875 V > 12 V: n = 3.\n"
              "  From the largest size down at n = 3, I / n = 60.1424172440339 A:\n"
              "  Size      Drop against dUmax\n"
              "  1x300mm2  8.3125 V <= 12 V            meets\n"
              "  1x240mm2  9.17083333333333 V <= 12 V  meets\n"
              "  1x185mm2  10.625 V <= 12 V            meets\n"
              "  1x150mm2  12.125 V > 12 V             fails: the walk stops\n"
              "  Choice: 3 runs of 1x185mm2, 10.625 V.\n"
              "\n"
              "Reconciliation\n"
              "--------------\n"
              "  Current capacity: 1 run of 1x35mm2; voltage drop: 3 runs of 1x185mm2.\n"
              "  The voltage-drop choice has more runs (3 > 1): it stands.\n"
              "\n"
              "Recommendation\n"
              "--------------\n"
              "  3 runs of 1x185mm2, drop dU = 10.625 V\n"
              "  Vol. Drop % = 100 x dU / U = 100 x 10.625 / 400 = 2.65625 %\n"
              "\n"
              "Cables\n"
              "------\n"
              "  n runs make 3n + ceil(n/2) cables: three single-core cables per run, and one\n"
              "  neutral cable for every two runs.\n"
              "  Current capacity  n = 1  4 x 1x35mm2\n"
              "  Recommended       n = 3  11 x 1x185mm2\n"
              "\n"
              "Checks\n"
              "------\n"
              "  Advisory: they never change the sizing.\n"
              "  Short-circuit withstand: I2t <= k^2 x S^2 (adiabatic, t up to 5 s).\n"
              "  Not asked: needs the insulation, the fault current Ik and the fault clearing\n"
              "  time t or the let-through energy I2t.\n"
              "  Overload protection: Ib <= In <= Iz and I2 <= 1.45 x Iz.\n"
              "  Not asked: needs the device rating In and the device kind.\n"
              "  Voltage drop: the recommendation's drop against the permitted one.\n"
              "  Verdict: passes, 2.65625 % <= 3 %.\n");
}

// The project name holds <, >, & and ", the characters HTML must escape. A name that slipped
// through unescaped would break the well-formedness checks below.
TEST(CablesizeWorking, HtmlIsOneWellFormedPageWithTheChart) {
    // The arguments now name the project twice. The title check below expects the later name,
    // "Pump <A> & \"B\"".
    const CliRun r = runCablesize(with(MainFeeder, {"--format", "html", "--project-name", "Pump <A> & \"B\""}));
    // Stopping here on a failed run avoids writing and checking an empty page. The program's
    // standard error is shown with the failure.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // xmllint reads a file, so the page is written to a fresh temporary directory. The path is put
    // in single quotes in the commands below.
    const std::string path = makeTempDir() + "/sheet.html";
    writeFile(path, r.out);

    // Strictly well-formed as XML, and nothing but SVG's tags unknown to the HTML parser.
    const Command xml = shell("xmllint --noout '" + path + "'");
    // Without --html, xmllint parses the page as XML. Both a zero status and no output at all are
    // required.
    EXPECT_EQ(xml.status, 0);
    EXPECT_EQ(xml.output, "");
    // The HTML parser flags SVG's elements as unknown tags, so its output goes through
    // `htmlProblems`. The status must still be 0.
    const Command html = shell("xmllint --html --noout '" + path + "'");
    EXPECT_EQ(html.status, 0);
    EXPECT_EQ(htmlProblems(html.output), "");

    // Self-contained: no script, no file or address of any kind to fetch.
    for (const char* outside : {"<script", "src=", "href=", "url(", "@import", "<link"})
        EXPECT_EQ(r.out.find(outside), std::string::npos) << outside;
    // The title must carry each escaped character as its entity: <, >, & and " as &lt;, &gt;,
    // &amp; and &quot;. Together with the loop above, this also requires the page to reference no
    // script, source, link, import or url() of any kind.
    EXPECT_NE(r.out.find("<title>Calculation sheet: Pump &lt;A&gt; &amp; &quot;B&quot;</title>"), std::string::npos);

    // The chart: both panels, the reference lines with their values, the chosen sizes.
    for (const char* shown :
         {"<svg", "Voltage drop (V)", "Rating (A)", ">permitted drop<", ">12 V<", ">current per run Id / n<",
          ">180.4 A<", "Recommended: 3 runs of 1x185mm2", "Current-capacity choice: 1 run of 1x35mm2", ">Size</text>"})
        EXPECT_NE(r.out.find(shown), std::string::npos) << shown;
    // And the sheet: its numbers as in the text sheet.
    for (const char* shown : {"= 100 x 1000 / (400 x 0.8 x 1.732) = 180.427251732102 A", "10.625 V &lt;= 12 V",
                              "12.125 V &gt; 12 V", "100 x 10.625 / 400 = 2.65625 %"})
        EXPECT_NE(r.out.find(shown), std::string::npos) << shown;
}

// The JSON's "working" must agree with its "result", and every number in the working must also
// appear in the text sheet.
TEST(CablesizeWorking, JsonWorkingMatchesTheSheet) {
    // Both runs get the same arguments, so their numbers must coincide.
    const CliRun json = runCablesize(with(MainFeeder, {"--format", "json"}));
    const CliRun sheet = runCablesize(with(MainFeeder, {"--format", "sheet"}));
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(sheet.status, 0) << sheet.err;
    // `parse` throws on malformed output, and `at` throws on a missing key. Either failure ends
    // the test.
    const auto doc = nlohmann::json::parse(json.out);
    const auto& w = doc.at("working");
    const auto& result = doc.at("result");

    // The runs and sizes of both choices, the drop percentage and the load current must each be
    // the same value in "working" and in "result".
    EXPECT_EQ(w.at("capacity").at("runs"), result.at("capacity").at("runs"));
    EXPECT_EQ(w.at("capacity").at("size"), result.at("capacity").at("size"));
    EXPECT_EQ(w.at("recommended").at("runs"), result.at("recommended").at("runs"));
    EXPECT_EQ(w.at("recommended").at("size"), result.at("recommended").at("size"));
    EXPECT_EQ(w.at("recommended").at("drop_percent"), result.at("drop_percent"));
    EXPECT_EQ(w.at("load_current").at("current"), result.at("current"));

    // Every number of the working appears in the sheet in the general number form.
    auto shown = [&](const nlohmann::json& number, const std::string& unit) {
        // The number is formatted by the same routine the sheet's numbers are compared against.
        // With its unit, 180.427251732102 becomes "180.427251732102 A", as the sheet shows it.
        const std::string text = cablecalc::formatGeneral(number.get<double>()) + unit;
        EXPECT_NE(sheet.out.find(text), std::string::npos) << text;
    };
    shown(w.at("load_current").at("current"), " A");
    shown(w.at("load_current").at("derated_current"), " A");
    shown(w.at("allowed_drop"), " V");
    shown(w.at("capacity").at("current_per_run"), " A");
    shown(w.at("capacity").at("rating"), " A");
    shown(w.at("capacity").at("smaller").at("rating"), " A");
    // "sin_phi" is unitless, so only the bare number is searched for, as in "sin phi = 0.6".
    shown(w.at("drop").at("sin_phi"), "");
    shown(w.at("drop").at("current_per_run"), " A");
    // This is the drop of the largest size at one run fewer than chosen: 12.46875 V for 1x300mm2
    // at 2 runs in the sheet above.
    shown(w.at("drop").at("largest_at_fewer_runs").at("drop"), " V");
    // Every step of the walk must show both its drop and its size name somewhere in the sheet.
    for (const auto& step : w.at("drop").at("walk")) {
        shown(step.at("drop"), " V");
        EXPECT_NE(sheet.out.find(step.at("size").get<std::string>()), std::string::npos);
    }
    shown(w.at("recommended").at("drop"), " V");
    shown(w.at("recommended").at("drop_percent"), " %");
    // The cables rule must appear verbatim in the sheet. The search is a plain substring match,
    // line breaks included.
    EXPECT_NE(sheet.out.find(w.at("cables").at("rule").get<std::string>()), std::string::npos);
    // This matches the sheet's reconciliation, where the voltage-drop choice stands with 3 runs
    // against 1.
    EXPECT_EQ(w.at("reconciliation"), "voltage drop: more runs");
    EXPECT_EQ(w.at("notes").size(), 0u);
    // The chart data must have exactly 16 entries for this example.
    EXPECT_EQ(w.at("chart").size(), 16u);
}

// A power factor of 2 is out of range. Each format must then fail the same way and print nothing
// on standard output.
TEST(CablesizeWorking, FailuresPrintNoSheet) {
    for (const char* format : {"sheet", "html", "json"}) {
        // The same out-of-range power factor is appended for each format in turn.
        const CliRun r = runCablesize(with(MainFeeder, {"--format", format, "--pf", "2"}));
        EXPECT_EQ(r.status, 1) << format;
        EXPECT_EQ(r.out, "") << format;
        // The message has the program's name in front and a single newline after. It is the same
        // "Invalid Cos(PHI)" the Calculate command gives.
        EXPECT_EQ(r.err, "cablesize: Invalid Cos(PHI)\n") << format;
    }
}
