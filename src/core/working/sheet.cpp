// The calculation sheet: the working as sections of lines and tables, and as plain text.

#include "core/checks/checks.h"
#include "core/numtext.h"
#include "core/wording.h"
#include "core/working/sectionbuilder.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace cablecalc {
namespace {

// These formatters put a blank between number and unit; joinsUnit later keeps that blank from
// becoming a line break.
std::string num(double value) { return formatGeneral(value); }
std::string amps(double value) { return num(value) + " A"; }
std::string volts(double value) { return num(value) + " V"; }

// Rows of two cells, so the whole section forms a single aligned table.
SheetSection inputs(const Working& w) {
    SectionBuilder s("Inputs");
    s.row({"Supply", w.supply})
        .row({"Laying", w.laying})
        .row({"Cable type", w.cableType})
        .row({"Power P", num(w.power) + " kW"})
        .row({"Power factor cos phi", num(w.cosPhi) + (w.dcPowerFactorOne ? " (DC)" : "")})
        .row({"Route length L", num(w.distance) + " m"})
        .row({"System voltage U", volts(w.voltage)})
        .row({"Permitted drop u", num(w.dropPercent) + " %"})
        .row({"Grouping factor GF", num(w.gf)})
        .row({"Thermal factor TF", num(w.tf)});
    return s.done();
}

SheetSection loadCurrent(const Working& w) {
    SectionBuilder s("Load current");
    // The general formula prints the constant, while the numbers line prints w.phaseFactor, the
    // factor actually used.
    if (w.threePhase) {
        s.formula("I = P x 1000 / (U x cos phi x " + num(ThreePhaseFactor) + "), three-phase");
        s.formula("  = " + num(w.power) + " x 1000 / (" + num(w.voltage) + " x " + num(w.cosPhi) + " x " +
                  num(w.phaseFactor) + ") = " + amps(w.current));
    } else {
        s.formula("I = P x 1000 / (U x cos phi), a two-wire supply");
        s.formula("  = " + num(w.power) + " x 1000 / (" + num(w.voltage) + " x " + num(w.cosPhi) +
                  ") = " + amps(w.current));
    }
    // For example, I = 40 A with TF = 0.9 and GF = 0.8 gives Id = 40 / 0.72, about 55.6 A.
    s.formula("Id = I / (TF x GF) = " + num(w.current) + " / (" + num(w.tf) + " x " + num(w.gf) +
              ") = " + amps(w.deratedCurrent));
    return s.done();
}

SheetSection permittedDrop(const Working& w) {
    SectionBuilder s("Permitted drop");
    s.formula("dUmax = u x U / 100 = " + num(w.dropPercent) + " x " + num(w.voltage) +
              " / 100 = " + volts(w.allowedDrop));
    return s.done();
}

SheetSection capacityChoice(const Working& w) {
    SectionBuilder s("Choice by current capacity");
    s.line("A size carries the current per run when its rating is greater than it.");
    // The value at fewer runs is present only when n > 1, and it explains n by showing why n - 1
    // runs failed. For example, Id = 500 A against a highest rating of 300 A gives 500 A at one
    // run, so n = 2 and 250 A per run.
    if (w.capacityPerRunAtFewerRuns)
        s.line("With " + runsText(w.capacityRuns - 1) + ", Id / " + std::to_string(w.capacityRuns - 1) + " = " +
               amps(*w.capacityPerRunAtFewerRuns) + " is not below the highest rating, " + amps(w.highestRating) +
               ": n = " + std::to_string(w.capacityRuns) + ".");
    else
        s.line("One run suffices: Id is below the highest rating, " + amps(w.highestRating) + ": n = 1.");
    s.line("Current per run Id / n = " + num(w.deratedCurrent) + " / " + std::to_string(w.capacityRuns) + " = " +
           amps(w.capacityPerRun));
    s.header({"Size", "Rating against Id / n", ""});
    // Only the next smaller size is shown as failing; no smaller size means the chosen one is the
    // smallest, which is stated after the table.
    if (w.smallerSize) s.row({*w.smallerSize, amps(w.smallerRating) + " <= " + amps(w.capacityPerRun), "not enough"});
    s.row({w.capacitySize, amps(w.capacityRating) + " > " + amps(w.capacityPerRun), "chosen"});
    if (!w.smallerSize) s.line(w.capacitySize + " is the smallest size.");
    s.line("Choice: " + runsOfSize(w.capacityRuns, w.capacitySize) + ".");
    return s.done();
}

SheetSection dropChoice(const Working& w) {
    SectionBuilder s("Choice by voltage drop");
    s.formula("dU = k x (I / n) x (L / 1000) x (R x cos phi + X x sin phi)");
    s.formula("  with k = " + num(w.dropFactor) + (w.threePhase ? " (three-phase)" : " (two-wire)") +
              " and sin phi = " + num(w.sinPhi));
    // The fewer-runs line appears only when n > 1. With n = 1 it takes the walk's first, largest
    // size, and with an empty walk no line about n is written.
    if (w.largestAtFewerRuns)
        s.line("With " + runsText(w.dropRuns - 1) + " the largest size, " + w.largestAtFewerRuns->size + ", drops " +
               volts(w.largestAtFewerRuns->drop) + " > " + volts(w.allowedDrop) +
               ": n = " + std::to_string(w.dropRuns) + ".");
    else if (!w.walk.empty())
        s.line("One run of the largest size, " + w.walk.front().size + ", meets the limit: n = 1.");
    s.line("From the largest size down at n = " + std::to_string(w.dropRuns) + ", I / n = " + amps(w.dropPerRun) + ":");
    s.header({"Size", "Drop against dUmax", ""});
    // The walk ends at the first size that fails, so only its last row can read "fails".
    for (const SizeDrop& d : w.walk)
        s.row({d.size, volts(d.drop) + (d.withinLimit ? " <= " : " > ") + volts(w.allowedDrop),
               d.withinLimit ? "meets" : "fails: the walk stops"});
    // A walk whose last row meets the limit never failed, so it reached the smallest size.
    if (!w.walk.empty() && w.walk.back().withinLimit) s.line("Every size meets the limit.");
    s.line("Choice: " + runsOfSize(w.dropRuns, w.dropSize) + ", " + volts(w.dropSizeDrop) + ".");
    return s.done();
}

SheetSection reconciliation(const Working& w) {
    SectionBuilder s("Reconciliation");
    s.line("Current capacity: " + runsOfSize(w.capacityRuns, w.capacitySize) +
           "; voltage drop: " + runsOfSize(w.dropRuns, w.dropSize) + ".");
    const std::string capRuns = std::to_string(w.capacityRuns), dropRuns = std::to_string(w.dropRuns);
    switch (w.reconciliation) {
        case Reconciliation::CapacityMoreRuns:
            s.line("The current-capacity choice has more runs (" + capRuns + " > " + dropRuns +
                   "): it stands, with its drop computed afresh.");
            break;
        case Reconciliation::CapacitySameRunsLarger:
            // Equal sizes fall under this case too; they get their own sentence because "at least
            // as large" would read oddly for the same size.
            if (w.capacitySize == w.dropSize) {
                s.line("Both are " + runsOfSize(w.capacityRuns, w.capacitySize) +
                       ": the current-capacity choice stands, with its drop computed afresh.");
                break;
            }
            s.line("Both have " + runsText(w.capacityRuns) + " and the current-capacity choice is at least as large (" +
                   w.capacitySize + " against " + w.dropSize + "): it stands, with its drop computed afresh.");
            break;
        case Reconciliation::DropMoreRuns:
            s.line("The voltage-drop choice has more runs (" + dropRuns + " > " + capRuns + "): it stands.");
            break;
        case Reconciliation::DropSameRunsLarger:
            s.line("Both have " + runsText(w.dropRuns) + " and the voltage-drop choice is the larger size (" +
                   w.dropSize + " against " + w.capacitySize + "): it stands.");
            break;
    }
    return s.done();
}

SheetSection recommendation(const Working& w) {
    SectionBuilder s("Recommendation");
    s.line(runsOfSize(w.recommendedRuns, w.recommendedSize) + ", drop dU = " + volts(w.recommendedDrop));
    s.formula("Vol. Drop % = 100 x dU / U = 100 x " + num(w.recommendedDrop) + " / " + num(w.voltage) + " = " +
              num(w.recommendedDropPercent) + " %");
    return s.done();
}

SheetSection cables(const Working& w) {
    SectionBuilder s("Cables");
    s.line("n runs make " + w.cableRule + " cables: " + w.cableRuleReason + ".");
    s.row({"Current capacity", "n = " + std::to_string(w.capacityRuns),
           std::to_string(w.capacityCables) + " x " + w.capacitySize});
    s.row({"Recommended", "n = " + std::to_string(w.recommendedRuns),
           std::to_string(w.recommendedCables) + " x " + w.recommendedSize});
    return s.done();
}

// Only where the recommendation fails an asked check: what to install instead, and why.
SheetSection installation(const Working& w) {
    SectionBuilder s("Size to install");
    std::string failed;
    // Joins the failed check names with ", ", putting no separator before the first.
    for (const std::string& name : w.checks.failedNames()) failed += (failed.empty() ? "" : ", ") + name;
    s.line("The recommendation, " + runsOfSize(w.recommendedRuns, w.recommendedSize) + ", fails: " + failed + ".");
    const InstallSize& install = w.install;
    // With nothing to install, install.none gives the reason and the section ends there.
    if (install.kind == InstallKind::None) {
        s.line("To install: none: " + install.none + ".");
        return s.done();
    }
    // More runs than the recommendation means no larger size passed at the recommended runs, so
    // runs were added.
    if (install.runs > w.recommendedRuns)
        s.line("No larger size passes every check at " + runsText(w.recommendedRuns) + ", so runs are added.");
    s.line("To install: " + runsAndCables(install.runs, install.size, install.cables) +
           ", the smallest that carries the current, meets the permitted drop and passes every asked check.");
    return s.done();
}

SheetSection notes(const Working& w) {
    SectionBuilder s("Notes");
    for (const std::string& note : w.notes) s.line("- " + note);
    return s.done();
}

// Consecutive rows of several cells, aligned in columns.
void writeTable(std::string& out, std::span<const SheetRow> rows) {
    // Column widths are the widest cell in each column over all rows; rows may have different cell
    // counts, so the width list grows as longer rows appear.
    std::vector<std::size_t> widths;
    for (auto row = rows.begin(); row != rows.end(); ++row)
        for (std::size_t c = 0; c < row->cells.size(); ++c) {
            if (widths.size() <= c) widths.resize(c + 1, 0);
            widths[c] = std::max(widths[c], row->cells[c].size());
        }
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        std::string line = "  ";
        for (std::size_t c = 0; c < row->cells.size(); ++c) {
            line += row->cells[c];
            // Every cell but the last is padded to its column width plus a two-blank gap.
            if (c + 1 < row->cells.size()) line.append(widths[c] - row->cells[c].size() + 2, ' ');
        }
        // Trims trailing blanks, for example the padding left before an empty last cell such as
        // the blank third header cell.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + '\n';
    }
}

// The blank at `blank` stands between a number and its unit ("4.3 %", "12 V."): no place to
// break a line, or the unit would stand alone on the next one.
bool joinsUnit(const std::string& text, std::size_t blank) {
    // A blank at position 0 has no character before it, and one not preceded by a digit cannot
    // join a number to its unit.
    if (blank == 0 || !std::isdigit(static_cast<unsigned char>(text[blank - 1]))) return false;
    std::string_view word(text);
    // When no later blank exists, find returns npos, and substr clamps the length, so the word
    // runs to the end of the text.
    word = word.substr(blank + 1, text.find(' ', blank + 1) - (blank + 1));
    // Strips trailing punctuation but keeps at least one character, so "V." and "%)" still match
    // as V and %.
    while (word.size() > 1 && std::string_view(".,;:)").find(word.back()) != std::string_view::npos)
        word.remove_suffix(1);
    for (const std::string_view unit : {"%", "A", "V", "kW", "m"})
        if (word == unit) return true;
    return false;
}

// A line of text, wrapped at blanks to stay within the width; continuations indented
// under the text (past a leading "- ").
void writeLine(std::string& out, const std::string& text) {
    constexpr std::size_t Width = 78;
    // The rfind at 0 is a prefix test: note lines beginning "- " continue four blanks in, under
    // the text after the dash.
    const std::string indent = text.rfind("- ", 0) == 0 ? "    " : "  ";
    std::string line = "  ";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.size();
        // Wraps only when the rest does not fit after the current prefix of two or four blanks.
        if (line.size() + (end - start) > Width) {
            // Takes the last blank at or before start plus the room left, so at most 76 characters
            // follow the two-blank prefix within the 78 width.
            std::size_t blank = text.rfind(' ', start + (Width - line.size()));
            // Steps back past blanks that tie a number to its unit, so "12 V" moves to the next
            // line whole.
            while (blank != std::string::npos && blank > start && joinsUnit(text, blank))
                blank = text.rfind(' ', blank - 1);
            // When no usable blank exists, for example one word wider than the room, the rest is
            // written whole on one over-long line.
            if (blank != std::string::npos && blank > start) end = blank;
        }
        out += line + text.substr(start, end - start) + '\n';
        line = indent;
        // Skips the blank the line broke at; at the end of the text, start reaches its size and
        // the loop stops.
        start = end < text.size() ? end + 1 : end;
    }
}

}  // namespace

// A one-cell row forms its own block, and a run of other rows extends up to the next one-cell row.
// For example, line, header, row, row, line gives three blocks. The spans point into section.rows,
// so the blocks are valid only while the section lives unchanged.
std::vector<SheetBlock> sheetBlocks(const SheetSection& section) {
    std::vector<SheetBlock> blocks;
    const std::span<const SheetRow> rows(section.rows);
    const auto isLine = [](const SheetRow& r) { return r.cells.size() == 1; };
    for (auto row = rows.begin(); row != rows.end();) {
        // The search starts at a non-line row, so every table block has at least one row.
        const auto end = isLine(*row) ? row + 1 : std::find_if(row, rows.end(), isLine);
        blocks.push_back({{row, end}, !isLine(*row)});
        row = end;
    }
    return blocks;
}

// Fixes the section order shared by the text and HTML sheets. Notes appear only when there are
// any, and checks always appear. The install section is added unless the recommendation itself is
// what to install.
std::vector<SheetSection> sheetSections(const Working& w) {
    std::vector<SheetSection> sections{inputs(w),     loadCurrent(w),    permittedDrop(w),  capacityChoice(w),
                                       dropChoice(w), reconciliation(w), recommendation(w), cables(w)};
    if (!w.notes.empty()) sections.push_back(notes(w));
    sections.push_back(checksSection(w));
    if (w.install.kind != InstallKind::Recommended) sections.push_back(installation(w));
    return sections;
}

std::string composeSheet(const Working& working, const std::string& projectName) {
    std::string out = "Calculation sheet\n";
    if (!projectName.empty()) out += "Project: " + projectName + '\n';
    for (const SheetSection& section : sheetSections(working)) out += composeSection(section);
    return out;
}

std::string composeSection(const SheetSection& section) {
    // The title is underlined with as many dashes as it has characters, after a blank line that
    // separates it from the section before.
    std::string out = '\n' + section.title + '\n' + std::string(section.title.size(), '-') + '\n';
    for (const SheetBlock& block : sheetBlocks(section)) {
        // A text block is one row of one cell, and the plain text ignores the formula flag.
        if (block.table)
            writeTable(out, block.rows);
        else
            writeLine(out, block.rows.front().cells.front());
    }
    return out;
}

}  // namespace cablecalc
