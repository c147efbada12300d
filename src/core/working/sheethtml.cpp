// The calculation sheet as one self-contained HTML page: the sheet's sections as tables
// and paragraphs, and the core's chart as inline SVG. No script, no external file.

#include "core/working/chartsvg.h"
#include "core/working/working.h"

#include <algorithm>

namespace cablecalc {
namespace {

// Embedded in the page head, so the page needs no external stylesheet.
constexpr const char* Style =
    R"(body{font-family:sans-serif;color:#1d1d1d;max-width:960px;margin:24px auto;padding:0 16px;line-height:1.45}
h1{font-size:1.6em;margin:0 0 4px}h2{font-size:1.15em;margin:22px 0 6px;border-bottom:1px solid #bbb;padding-bottom:2px}
p{margin:4px 0}.project{font-size:1.1em;color:#444}
table{border-collapse:collapse;margin:6px 0}td,th{padding:2px 14px 2px 0;text-align:left;vertical-align:top}
th{border-bottom:1px solid #999;font-weight:600}
.formula{font-family:monospace,monospace;font-size:0.95em;white-space:pre-wrap}
svg{display:block;width:100%;height:auto;margin-top:8px}
)";

// Unlike the plain-text table, column widths are left to the browser. Header rows get th cells,
// which Style underlines.
void writeTable(std::string& out, std::span<const SheetRow> rows) {
    out += "<table>\n";
    for (auto row = rows.begin(); row != rows.end(); ++row) {
        const char* cell = row->header ? "th" : "td";
        out += "<tr>";
        for (const std::string& text : row->cells)
            out += std::string("<") + cell + ">" + xmlEscaped(text) + "</" + cell + ">";
        out += "</tr>\n";
    }
    out += "</table>\n";
}

void writeSection(std::string& out, const SheetSection& section) {
    out += "<h2>" + xmlEscaped(section.title) + "</h2>\n";
    for (const SheetBlock& block : sheetBlocks(section)) {
        if (block.table) {
            writeTable(out, block.rows);
            continue;
        }
        const SheetRow& line = block.rows.front();
        // Formula lines get the monospace class, whose pre-wrap keeps the leading blanks that
        // align "  = ..." lines under their formula.
        out += std::string(line.formula ? "<p class=\"formula\">" : "<p>") + xmlEscaped(line.cells.front()) + "</p>\n";
    }
}

}  // namespace

std::string composeSheetHtml(const Working& working, const std::string& projectName) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Calculation sheet";
    // The project name appears in both the title and a paragraph, each escaped, and only when it
    // is non-empty.
    if (!projectName.empty()) out += ": " + xmlEscaped(projectName);
    out += std::string("</title>\n<style>\n") + Style + "</style>\n</head>\n<body>\n";
    out += "<h1>Calculation sheet</h1>\n";
    if (!projectName.empty()) out += "<p class=\"project\">Project: " + xmlEscaped(projectName) + "</p>\n";
    for (const SheetSection& section : sheetSections(working)) writeSection(out, section);
    // The chart heading and SVG are added only when the working has chart rows.
    if (!working.chart.empty()) out += "<h2>Chart</h2>\n" + chartSvg(working);
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace cablecalc
