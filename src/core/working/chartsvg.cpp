/*
 * Draws the working's chart as one SVG string. chartSvg describes each panel as a Panel holding
 * titles, a reference line and two per-row functions, the value and the verdict. It then appends
 * the legend and the two panels, one below the other, to an Svg builder, and each panel gets its
 * own axis from chartaxes. Positions are pixels on a fixed 900-wide canvas.
 */
#include "core/working/chartsvg.h"

#include "core/numtext.h"
#include "core/wording.h"
#include "core/working/chartaxes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace cablecalc {
namespace {

std::string num(double value) { return formatGeneral(value); }
// Coordinates: a tenth of a pixel is plenty.
std::string px(double value) { return formatGeneral(std::round(value * 10) / 10); }

constexpr double Width = 900;
constexpr double Left = 80, Right = 150;  // plot margins; the reference line is named on the right
// Within a panel the plot starts PlotTop below the panel's top and is PlotHeight tall; the space
// left below holds the rotated size labels and the "Size" title.
constexpr double PanelHeight = 330, PlotTop = 40, PlotHeight = 190;
constexpr double LegendHeight = 70;

constexpr const char* Plain = "#c5ccd6";     // meets the limit, or carries the current
constexpr const char* Short = "#f1b3ae";     // above the limit, or not enough
constexpr const char* Capacity = "#1f66b0";  // the current-capacity choice
constexpr const char* Recommended = "#2c9a3e";
constexpr const char* Limit = "#c62828";
// A size that is both choices: drawn as recommended, outlined in the capacity colour.
constexpr const char* BothChoices = " stroke=\"#1f66b0\" stroke-width=\"3\"";

// Appends elements to one string in call order, so later elements paint over earlier ones. Only
// text content is escaped; fills, strokes and the extra attribute strings go in as given.
class Svg {
public:
    void rect(double x, double y, double w, double h, const std::string& fill, const std::string& extra = "") {
        out_ += "<rect x=\"" + px(x) + "\" y=\"" + px(y) + "\" width=\"" + px(w) + "\" height=\"" + px(h) +
                "\" fill=\"" + fill + "\"" + extra + "/>\n";
    }
    void line(double x1, double y1, double x2, double y2, const std::string& stroke, const std::string& extra = "") {
        out_ += "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) +
                "\" stroke=\"" + stroke + "\"" + extra + "/>\n";
    }
    void text(double x, double y, const std::string& text, const std::string& extra = "") {
        out_ += "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\"" + extra + ">" + xmlEscaped(text) + "</text>\n";
    }
    void raw(const std::string& s) { out_ += s; }
    const std::string& str() const { return out_; }

private:
    std::string out_;
};

// One panel: a bar per size against a dashed reference line.
struct Panel {
    std::string title, axisTitle, lineName, lineValue;
    double line = 0;
    std::function<double(const ChartRow&)> value;
    std::function<bool(const ChartRow&)> meets;  // the engine's verdict; otherwise the warning colour
};

void drawPanel(Svg& svg, const std::vector<ChartRow>& rows, const Panel& panel, double top, const ChartAxis& axis) {
    const double plotWidth = Width - Left - Right;
    const double base = top + PlotTop + PlotHeight;
    // Puts 0 at the baseline and axis.top at the plot's top edge, and clamps larger values so a
    // tall bar stops at that edge. With top 400 and PlotHeight 190, a value of 100 lands 47.5 px
    // above the base.
    auto yOf = [&](double v) { return base - std::min(v, axis.top) / axis.top * PlotHeight; };

    svg.text(Left, top + 22, panel.title, " font-size=\"15\" font-weight=\"600\"");
    // The half-step slack keeps the top tick despite floating-point error: with top 400 and step
    // 100, k runs from 0 to 4 and draws 0, 100, 200, 300 and 400.
    for (int k = 0; k * axis.step <= axis.top + axis.step / 2; ++k) {
        const double t = k * axis.step;
        svg.line(Left, yOf(t), Left + plotWidth, yOf(t), "#e3e3e3");
        svg.text(Left - 8, yOf(t) + 4, num(t), " font-size=\"12\" text-anchor=\"end\"");
    }
    const double midY = top + PlotTop + PlotHeight / 2;
    svg.text(18, midY, panel.axisTitle,
             " font-size=\"13\" text-anchor=\"middle\" transform=\"rotate(-90 18 " + px(midY) + ")\"");

    // Each size gets an equal slot of the 670 px plot width, and its bar fills the middle 64 % of
    // the slot. For 10 rows the slot is 67 px and the bar about 42.9 px.
    const double slot = plotWidth / static_cast<double>(rows.size());
    const double barWidth = slot * 0.64;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ChartRow& row = rows[k];
        const double x = Left + slot * static_cast<double>(k) + (slot - barWidth) / 2;
        const double v = panel.value(row);
        // The choice flags outrank the panel's verdict, so a recommended size is green in both
        // panels. When both flags are set, the bar is green with the blue outline.
        const std::string fill = row.recommended      ? Recommended
                                 : row.capacityChoice ? Capacity
                                 : panel.meets(row)   ? Plain
                                                      : Short;
        const std::string outline = row.recommended && row.capacityChoice ? BothChoices : "";
        svg.rect(x, yOf(v), barWidth, base - yOf(v), fill, outline);
        // A white strip just below the top edge shows that the bar's true value lies beyond the
        // axis.
        if (v > axis.top) {  // cut off: a white break near the top
            svg.rect(x - 1, yOf(axis.top) + 6, barWidth + 2, 4, "#ffffff");
        }
        if (row.recommended || row.capacityChoice)
            svg.text(x + barWidth / 2, yOf(v) - 5, formatBrief(v),
                     " font-size=\"11\" text-anchor=\"middle\" font-weight=\"600\"");
        const double labelX = x + barWidth / 2, labelY = base + 14;
        svg.text(labelX, labelY, row.size,
                 " font-size=\"12\" text-anchor=\"end\" transform=\"rotate(-40 " + px(labelX) + " " + px(labelY) +
                     ")\"" + (row.recommended || row.capacityChoice ? " font-weight=\"600\"" : ""));
    }
    svg.line(Left, base, Left + plotWidth, base, "#555555");
    svg.line(Left, yOf(panel.line), Left + plotWidth, yOf(panel.line), Limit,
             " stroke-width=\"2\" stroke-dasharray=\"7 4\"");
    const std::string labelStyle = " font-size=\"12\" fill=\"" + std::string(Limit) + "\"";
    svg.text(Left + plotWidth + 8, yOf(panel.line) - 3, panel.lineName, labelStyle);
    svg.text(Left + plotWidth + 8, yOf(panel.line) + 12, panel.lineValue, labelStyle + " font-weight=\"600\"");
    svg.text(Left + plotWidth / 2, top + PanelHeight - 8, "Size", " font-size=\"13\" text-anchor=\"middle\"");
}

void drawLegend(Svg& svg, const Working& w) {
    struct Item {
        const char* fill;
        std::string label;
        std::string outline;
    };
    // Only the sizes are compared, not the runs. The outline on the swatch matches the outline
    // drawPanel gives a bar carrying both flags.
    const bool sameSize = w.capacitySize == w.recommendedSize;
    const Item items[] = {
        {Capacity, "Current-capacity choice: " + runsOfSize(w.capacityRuns, w.capacitySize), ""},
        {Recommended,
         "Recommended: " + runsOfSize(w.recommendedRuns, w.recommendedSize) +
             (sameSize ? " (the same size: outlined)" : ""),
         sameSize ? BothChoices : ""},
        {Plain, "Meets the limit / carries the current", ""},
        {Short, "Above the limit / not enough", ""},
    };
    for (std::size_t k = 0; k < std::size(items); ++k) {
        // Items go two to a row, 380 px apart: items 0 and 1 sit at y 14, and items 2 and 3 at y
        // 38.
        const std::size_t column = k % 2, row = k / 2;  // two items a row
        const double x = Left + static_cast<double>(column) * 380, y = 14 + static_cast<double>(row) * 24;
        svg.rect(x, y, 16, 16, items[k].fill, items[k].outline);
        svg.text(x + 24, y + 13, items[k].label, " font-size=\"13\"");
    }
}

}  // namespace

std::string chartSvg(const Working& w) {
    const auto& rows = w.chart;

    // Bars in the drop panel are each size's drop at the recommended runs against allowedDrop.
    // Bars in the rating panel are ratings against capacityPerRun, and its title uses the capacity
    // choice's runs.
    const Panel drop{"Voltage drop of each size at the recommended " + runsText(w.recommendedRuns),
                     "Voltage drop (V)",
                     "permitted drop",
                     formatBrief(w.allowedDrop) + " V",
                     w.allowedDrop,
                     [](const ChartRow& r) { return r.dropAtRecommendedRuns; },
                     [](const ChartRow& r) { return r.dropWithinLimit; }};
    const Panel rating{"Rating of each size against the current per run, Id / " + std::to_string(w.capacityRuns),
                       "Rating (A)",
                       "current per run Id / n",
                       formatBrief(w.capacityPerRun) + " A",
                       w.capacityPerRun,
                       [](const ChartRow& r) { return r.rating; },
                       [](const ChartRow& r) { return r.carriesCurrent; }};

    Svg svg;
    // The total height is 730 px: the 70 px legend, then two 330 px panels, the second starting at
    // y 400.
    const double height = LegendHeight + 2 * PanelHeight;
    // Width, height and view box are the same, so one unit is one pixel. The cable type lands
    // inside an attribute, so it is escaped.
    svg.raw("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + px(Width) + " " + px(height) + "\" width=\"" +
            px(Width) + "\" height=\"" + px(height) +
            "\" font-family=\"sans-serif\" role=\"img\" aria-label=\"Chart of the sizes of " + xmlEscaped(w.cableType) +
            "\">\n");
    drawLegend(svg, w);
    drawPanel(svg, rows, drop, LegendHeight, dropAxis(w));
    drawPanel(svg, rows, rating, LegendHeight + PanelHeight, currentAxis(w));
    svg.raw("</svg>\n");
    return svg.str();
}

// Works byte by byte, so multi-byte UTF-8 passes through unchanged. A single quote is left as it
// is.
std::string xmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += ch;
        }
    }
    return out;
}

}  // namespace cablecalc
