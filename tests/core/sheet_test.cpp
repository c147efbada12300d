// The calculation sheet says, for each way a calculation can go, what decided it.

#include "core/calculate.h"
#include "core/numtext.h"
#include "core/working/working.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

using namespace cablecalc;

namespace {

// The text with every run of blanks and line breaks as one blank: what it says, however wrapped.
std::string flowing(const std::string& text) {
    // Turns each line break into a blank and skips any blank that would follow another in the
    // output. For example, "a \n  b" becomes "a b". Tabs are kept as they are.
    std::string out;
    for (const char ch : text) {
        const char c = ch == '\n' ? ' ' : ch;
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    }
    return out;
}

// Runs the shared worked example with a Working record and returns only that record. The outcome
// is discarded.
Working workedExampleWorking() {
    CalcOutcome out;
    Working w;
    calculate(testsupport::workedExampleInputs(), out, &w);
    return w;
}

// One sheet scenario: the inputs, the phrases the flowed sheet must contain, and the phrases it
// must not contain.
struct SheetCase {
    const char* what;
    testsupport::CaseInputs in;
    std::vector<const char*> says;
    std::vector<const char*> saysNot;
};

// The limits in the phrases follow from the percentage of the voltage. In the second case, 2.75 %
// of 400 V is 11 V. In the third, 5 % of 400 V is 20 V, which every size meets at 10 m.
const SheetCase Cases[] = {
    {"two-wire, the drop's larger size stands",
     1,
     0,
     0,
     "5",
     "0.9",
     "1",
     "1",
     "100",
     "230",
     "3",
     {"I = P x 1000 / (U x cos phi), a two-wire supply", "with k = 2 (two-wire)", "1x1.5mm2 is the smallest size.",
      "Both have 1 run and the voltage-drop choice is the larger size (1x16mm2 against 1x1.5mm2): it stands.",
      "n runs make 2n cables: two single-core cables per run."},
     {"not enough", "three-phase"}},
    {"runs added for the current, which then governs",
     2,
     0,
     0,
     "280",
     "1",
     "1",
     "1",
     "100",
     "400",
     "2.75",
     {"With 1 run, Id / 1 = 700 A is not below the highest rating, 620 A: n = 2.",
      "One run of the largest size, 1x300mm2, meets the limit: n = 1.",
      "1x240mm2 12.544 V > 11 V fails: the walk stops",
      "The current-capacity choice has more runs (2 > 1): it stands, with its drop computed afresh.",
      "2 runs of 1x120mm2, drop dU = 12.6 V", "Notes ----- - The drop of the recommendation, 12.6 V,"},
     {"Every size meets the limit."}},
    {"a short route: every size meets the limit",
     0,
     0,
     2,
     "10",
     "0.8",
     "1",
     "1",
     "10",
     "400",
     "5",
     {"Every size meets the limit.", "1x1.5mm2 3.5575 V <= 20 V meets",
      "Both are 1 run of 1x1.5mm2: the current-capacity choice stands, with its drop computed afresh.",
      "n runs make 3n + ceil(n/2) cables"},
     {"fails", "Notes"}},
    {"3.5-core, more runs for the drop",
     0,
     1,
     4,
     "300",
     "0.85",
     "0.8",
     "1",
     "250",
     "400",
     "3",
     {"With 2 runs the largest size, 3x240/120mm2, drops", "The voltage-drop choice has more runs (3 > 2): it stands.",
      "n runs make n cables: one 3.5-core cable per run.", "Recommended n = 3 3 x 3x185/95mm2"},
     {}},
};

}  // namespace

// The calculation must succeed before its sheet is read. The sheet is flowed so that each phrase
// matches however composeSheet wrapped it, and the failure message prints the whole sheet.
TEST(Sheet, SaysWhatDecidedEachChoice) {
    for (const SheetCase& c : Cases) {
        SCOPED_TRACE(c.what);
        MainFields f = testsupport::fieldsOf(c.in);
        CalcOutcome out;
        Working w;
        calculate(f, out, &w);
        ASSERT_EQ(out.kind, OutcomeKind::Success) << out.text;
        const std::string sheet = flowing(composeSheet(w, "P"));
        for (const char* text : c.says) EXPECT_NE(sheet.find(text), std::string::npos) << text << "\n" << sheet;
        for (const char* text : c.saysNot) EXPECT_EQ(sheet.find(text), std::string::npos) << text << "\n" << sheet;
    }
}

TEST(Sheet, LongLinesWrapAtBlanksWithinEightyColumns) {
    MainFields f;
    selectSupply(f, 2);
    f.location = 0;
    f.ListBox1 = 0;
    f.power = "280", f.pf1 = "0.5", f.gf1 = "0.5", f.tf1 = "1", f.dist1 = "100", f.voltage1 = "400", f.DU1 = "1.3";
    CalcOutcome out;
    Working w;
    calculate(f, out, &w);
    // These inputs are chosen to yield exactly three notes, so the wrapping is exercised on them.
    ASSERT_EQ(w.notes.size(), 3u);
    const std::string sheet = composeSheet(w, "P");
    std::size_t start = 0;
    // This loop needs the sheet to end with a line break. Otherwise find returns npos on the last
    // line, end - start exceeds 78, and start wraps back to 0.
    while (start < sheet.size()) {
        const std::size_t end = sheet.find('\n', start);
        EXPECT_LE(end - start, 78u) << sheet.substr(start, end - start);
        start = end + 1;
    }
    // Every word of every note is there, in order, whatever the line breaks.
    for (const std::string& note : w.notes) EXPECT_NE(flowing(sheet).find(note), std::string::npos) << note;
}

// A number's unit never opens a line of its own: the break goes before the number instead.
// Before, the first case gave "... / 400 = 2.87740384615385" and "%" on the next line.
TEST(Sheet, AUnitStaysWithItsNumber) {
    // The three inputs share a long route of 3000. The second changes the second field, and the
    // third lowers the fourth field to 0.7.
    const testsupport::CaseInputs cases[] = {
        {0, 0, 0, "100", "0.8", "1", "1", "3000", "400", "3"},
        {0, 1, 0, "100", "0.8", "1", "1", "3000", "400", "3"},
        {0, 0, 0, "100", "0.8", "0.7", "1", "3000", "400", "3"},
    };
    for (const testsupport::CaseInputs& c : cases) {
        CalcOutcome out;
        Working w;
        calculate(testsupport::fieldsOf(c), out, &w);
        const std::string sheet = composeSheet(w, "P");
        std::istringstream lines(sheet);
        std::string previous, line;
        while (std::getline(lines, line)) {
            const std::size_t first = line.find_first_not_of(' ');
            // Takes the first blank-delimited word of the line, or an empty string for a blank
            // line.
            const std::string word =
                first == std::string::npos ? "" : line.substr(first, line.find(' ', first) - first);
            const bool unit = word == "%" || word == "V" || word == "A" || word == "V." || word == "A.";
            // Fails when a line opens with a bare unit right after a line ending in a digit: that
            // is, the number and its unit were split.
            EXPECT_FALSE(unit && !previous.empty() && std::isdigit(static_cast<unsigned char>(previous.back())))
                << previous << '\n'
                << line;
            EXPECT_LE(line.size(), 78u) << line;
            previous = line;
        }
        // The recommended drop percent, formatted the way the sheet formats it, must appear as " =
        // number %" in the flowed sheet.
        EXPECT_NE(flowing(sheet).find(" = " + formatGeneral(w.recommendedDropPercent) + " %"), std::string::npos);
    }
}

// A unit that punctuation follows ("12 V.", "4.3 %,") stays with its number all the same.
TEST(Sheet, AUnitBeforePunctuationStaysWithItsNumber) {
    // The note gives a 70-character word before "12" plus the unit. The sheet itself, unflowed,
    // must still hold "12 " and the unit together on one line.
    for (const std::string unit : {"V.", "%,", "A;", "kW:", "m)"}) {
        SCOPED_TRACE(unit);
        Working w = workedExampleWorking();
        // After "- ", the number ends where the line is full: only its unit would be left for the next line.
        w.notes = {std::string(70, 'w') + " 12 " + unit + " then more"};
        EXPECT_NE(composeSheet(w, "P").find("12 " + unit), std::string::npos) << composeSheet(w, "P");
    }
}

// The 100-character word cannot fit within 78 columns. Exactly one line may exceed the limit, and
// it must begin, after its indent, with the whole word.
TEST(Sheet, AWordLongerThanTheLineIsWrittenWhole) {
    Working w = workedExampleWorking();
    const std::string word(100, 'w');
    w.notes = {"before " + word + " after"};
    const std::string sheet = composeSheet(w, "P");
    std::size_t start = 0, longLines = 0;
    while (start < sheet.size()) {
        const std::size_t end = sheet.find('\n', start);
        const std::string line = sheet.substr(start, end - start);
        if (line.size() > 78) {
            ++longLines;
            EXPECT_EQ(line.substr(line.find_first_not_of(' '), word.size()), word) << "the word is never cut";
        }
        start = end + 1;
    }
    EXPECT_EQ(longLines, 1u);
    EXPECT_NE(flowing(sheet).find(w.notes.front()), std::string::npos);
}

// The project name's <, >, & and " must all be escaped, and no raw "<b>" may survive. The table
// cell shows the worked example's "<=" escaped as well.
TEST(SheetHtml, EscapesWhatItQuotes) {
    const Working w = workedExampleWorking();
    const std::string html = composeSheetHtml(w, "<b>Pump & \"Co\"</b>");
    EXPECT_NE(html.find("Project: &lt;b&gt;Pump &amp; &quot;Co&quot;&lt;/b&gt;</p>"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("<td>1x185mm2</td><td>10.625 V &lt;= 12 V</td><td>meets</td>"), std::string::npos);
}

// An empty project name drops both the name from the title and the project paragraph. A cleared
// chart removes every svg, not only the Chart heading.
TEST(SheetHtml, NamesTheProjectAndDrawsTheChartOnlyWhenThereAreSome) {
    const Working withChart = workedExampleWorking();
    Working withoutChart = withChart;
    withoutChart.chart.clear();
    const struct {
        const Working& working;
        const char* project;
        bool named, charted;
    } cases[] = {{withChart, "Pump", true, true}, {withoutChart, "", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        const std::string html = composeSheetHtml(c.working, c.project);
        const bool titled = html.find("<title>Calculation sheet: Pump</title>") != std::string::npos;
        const bool bare = html.find("<title>Calculation sheet</title>") != std::string::npos;
        EXPECT_EQ(titled, c.named);
        EXPECT_EQ(bare, !c.named);
        EXPECT_EQ(html.find("<p class=\"project\">") != std::string::npos, c.named);
        EXPECT_EQ(html.find("<h2>Chart</h2>\n<svg") != std::string::npos, c.charted);
        EXPECT_EQ(html.find("<svg") != std::string::npos, c.charted);
    }
}
