// The working's chart: its value axes, and its SVG read back as a viewer would see it:
// the labels say the values the bars stand for, bars stay inside their plot, the warning
// colour marks exactly the sizes beyond the limit, and a size that is both choices is marked.

#include "core/calculate.h"
#include "core/wording.h"
#include "core/working/chartaxes.h"
#include "core/working/chartsvg.h"
#include "support/workedexample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace cablecalc;

namespace {

// ---- the axes

struct AxisCase {
    double highest;
    double step, top;  // worked out by hand: about five round steps up to a round top
};

constexpr double Inf = std::numeric_limits<double>::infinity();

const AxisCase AxisCases[] = {
    // Nothing to show: an axis from 0 to 1.
    {0, 0.2, 1},
    {-5, 0.2, 1},
    {-Inf, 0.2, 1},
    {Inf, 0.2, 1},
    {std::numeric_limits<double>::quiet_NaN(), 0.2, 1},
    // Steps of 1, 2, 2.5, 5 and 10 times a power of ten.
    {1, 0.2, 1},
    {100, 20, 100},
    {12, 2.5, 12.5},
    {36, 10, 40},
    {198.44, 50, 200},
    {683.1, 200, 800},
    {0.003, 0.001, 0.003},
    {1e6, 2e5, 1e6},
    {4.999, 1, 5},
    {5.001, 2, 6},
};

TEST(ChartAxes, RoundStepsUpToARoundTop) {
    for (const AxisCase& c : AxisCases) {
        const ChartAxis axis = roundAxis(c.highest);
        EXPECT_DOUBLE_EQ(axis.step, c.step) << c.highest;
        EXPECT_DOUBLE_EQ(axis.top, c.top) << c.highest;
    }
}

// ---- the SVG, read back

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;  // of a <text>, entities resolved

    double number(const std::string& attribute) const { return std::stod(attributes.at(attribute)); }
    bool has(const std::string& attribute) const { return attributes.count(attribute) != 0; }
    std::string get(const std::string& attribute) const {
        const auto it = attributes.find(attribute);
        return it == attributes.end() ? std::string() : it->second;
    }
};

std::string unescaped(std::string text) {
    for (const auto& [entity, ch] :
         {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, std::strlen(entity), ch);
    return text;
}

// The elements of a flat SVG (one <svg> holding rect, line and text), in document order.
std::vector<Element> parse(const std::string& svg) {
    static const std::regex tag(R"re(<(\w+)((?:\s+[\w:-]+="[^"]*")*)\s*(/?)>)re");
    static const std::regex attribute(R"re(([\w:-]+)="([^"]*)")re");
    std::vector<Element> elements;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator(); ++it) {
        Element e{(*it)[1], {}, {}};
        const std::string attributes = (*it)[2];
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a)
            e.attributes[(*a)[1]] = unescaped((*a)[2]);
        if (e.name == "text") {
            const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
            const std::size_t end = svg.find("</text>", start);
            EXPECT_NE(end, std::string::npos);
            e.text = unescaped(svg.substr(start, end - start));
        }
        elements.push_back(std::move(e));
    }
    return elements;
}

// Significant digits of a number's text: its digits less the zeros before the first other one.
std::size_t significantDigits(const std::string& text) {
    std::size_t digits = 0;
    for (const char ch : text)
        if (std::isdigit(static_cast<unsigned char>(ch)) && (digits || ch != '0')) ++digits;
    return digits;
}

double parsed(const std::string& text) {
    std::size_t used = 0;
    const double value = std::stod(text, &used);
    EXPECT_EQ(used, text.size()) << text;
    return value;
}

// The legend's square just before the legend text that starts with `label`.
Element legendSquare(const std::vector<Element>& svg, const std::string& label) {
    for (std::size_t k = 1; k < svg.size(); ++k)
        if (svg[k].name == "text" && svg[k].text.rfind(label, 0) == 0 && svg[k - 1].name == "rect") return svg[k - 1];
    ADD_FAILURE() << "no legend entry " << label;
    return {};
}

std::string legendFill(const std::vector<Element>& svg, const std::string& label) {
    return legendSquare(svg, label).get("fill");
}

// One panel as drawn: its frame, its labelled ticks, its bars and its reference line.
struct Panel {
    double left = 0, right = 0, base = 0;          // the plot's sides and its zero line
    std::vector<std::pair<double, double>> ticks;  // label value, the y of its grid line
    std::vector<Element> bars, cuts, valueLabels;
    double lineY = 0;
    std::string lineLabel;
};

// The two panels, top first. A panel runs from the previous panel's zero line to its own.
std::vector<Panel> panelsOf(const std::vector<Element>& svg) {
    std::vector<Panel> panels;
    for (const Element& e : svg)
        if (e.name == "line" && e.get("stroke") == "#555555")
            panels.push_back({e.number("x1"), e.number("x2"), e.number("y1"), {}, {}, {}, {}, 0, {}});
    auto panelAt = [&](double y) -> Panel* {
        for (Panel& p : panels)
            if (y <= p.base + 0.25 && (&p == &panels.front() || y > (&p - 1)->base + 0.25)) return &p;
        return nullptr;
    };
    std::vector<double> grid;
    for (std::size_t k = 0; k < svg.size(); ++k) {
        const Element& e = svg[k];
        if (e.name == "line" && e.get("stroke") == "#e3e3e3") grid.push_back(e.number("y1"));
        if (e.name == "line" && e.has("stroke-dasharray")) {
            Panel* p = panelAt(e.number("y1"));
            if (!p) continue;
            p->lineY = e.number("y1");
            // its name, then its value
            p->lineLabel = k + 2 < svg.size() ? svg[k + 2].text : "";
        }
        if (e.name == "text" && e.get("text-anchor") == "end" && !e.has("transform")) {
            // a tick's label sits beside its grid line, drawn just before it
            if (Panel* p = panelAt(e.number("y") - 4)) p->ticks.push_back({parsed(e.text), grid.back()});
        }
        if (e.name == "text" && e.get("text-anchor") == "middle" && e.get("font-weight") == "600") {
            if (Panel* p = panelAt(e.number("y"))) p->valueLabels.push_back(e);
        }
        if (e.name == "rect" && e.get("fill") == "#ffffff") {
            if (Panel* p = panelAt(e.number("y"))) p->cuts.push_back(e);
        } else if (e.name == "rect" && e.number("y") > 70) {  // below the legend
            if (Panel* p = panelAt(e.number("y"))) p->bars.push_back(e);
        }
    }
    return panels;
}

struct ChartCase {
    const char* what;
    testsupport::CaseInputs in;
};

const ChartCase ChartCases[] = {
    {"worked example: the small sizes' drops are cut off", {0, 0, 0, "100", "0.8", "1", "1", "500", "400", "3"}},
    {"many runs for the current: both choices one size", {0, 0, 3, "1000", "0.8", "1", "1", "50", "400", "5"}},
    {"a long route, 24 runs", {0, 0, 5, "200", "0.9", "1", "1", "2000", "400", "2"}},
    // 1 kW at 100 V DC is 10 A; 1x10mm2 drops exactly the permitted 4.24 V, but the derated
    // 111 A needs 1x16mm2, which is recommended: the bar at the limit meets it.
    {"a drop exactly at the limit", {2, 0, 0, "1", "1", "0.3", "0.3", "100", "100", "4.24"}},
    // 11 kW at 100 V DC is 110 A, exactly the rating of 1x10mm2: not enough.
    {"a rating exactly at the current", {2, 0, 0, "11", "1", "1", "1", "10", "100", "5"}},
};

Working workingOf(const testsupport::CaseInputs& in) {
    Working w;
    CalcOutcome out;
    calculate(testsupport::fieldsOf(in), out, &w);
    EXPECT_EQ(out.kind, OutcomeKind::Success) << out.text;
    return w;
}

// Everything a reader takes from the chart of `w`, checked against `w`.
void checkChart(const Working& w) {
    ASSERT_FALSE(w.chart.empty());
    const std::vector<Element> svg = parse(chartSvg(w));
    ASSERT_FALSE(svg.empty());
    ASSERT_EQ(svg.front().name, "svg");
    // Everything inside the drawing, and no legend entry over another.
    const Element& root = svg.front();
    const double width = root.number("width"), height = root.number("height");
    EXPECT_EQ(root.get("viewBox"), "0 0 " + root.get("width") + " " + root.get("height"));
    const auto inside = [&](const Element& e, const char* x, const char* y, double w = 0, double h = 0) {
        if (!e.has(x)) return;
        EXPECT_TRUE(e.number(x) >= 0 && e.number(x) + w <= width && e.number(y) >= 0 && e.number(y) + h <= height)
            << "<" << e.name << " " << x << "=" << e.get(x) << " " << y << "=" << e.get(y) << "> " << e.text;
    };
    for (const Element& e : svg) {
        const bool rect = e.name == "rect";
        inside(e, "x", "y", rect ? e.number("width") : 0, rect ? e.number("height") : 0);
        inside(e, "x1", "y1");
        inside(e, "x2", "y2");
    }
    std::set<std::pair<double, double>> legendPlaces;
    for (const char* label : {"Current-capacity choice", "Recommended:", "Meets the limit", "Above the limit"}) {
        const Element square = legendSquare(svg, label);
        legendPlaces.insert({square.number("x"), square.number("y")});
    }
    EXPECT_EQ(legendPlaces.size(), 4u);

    const std::string plain = legendFill(svg, "Meets the limit"), failing = legendFill(svg, "Above the limit"),
                      capacity = legendFill(svg, "Current-capacity choice"),
                      recommended = legendFill(svg, "Recommended:");
    const std::vector<Panel> panels = panelsOf(svg);
    ASSERT_EQ(panels.size(), 2u);

    // The legend in runs, as the sheet words them.
    std::vector<std::string> texts;
    for (const Element& e : svg) texts.push_back(e.text);
    const bool sameSize = w.capacitySize == w.recommendedSize;
    const std::string recommendedText = "Recommended: " + runsOfSize(w.recommendedRuns, w.recommendedSize) +
                                        (sameSize ? " (the same size: outlined)" : "");
    EXPECT_NE(std::find(texts.begin(), texts.end(), recommendedText), texts.end()) << recommendedText;

    for (std::size_t k = 0; k < panels.size(); ++k) {
        SCOPED_TRACE(k == 0 ? "drop panel" : "rating panel");
        const Panel& p = panels[k];
        const bool drops = k == 0;
        const double limit = drops ? w.allowedDrop : w.capacityPerRun;
        auto valueOf = [&](const ChartRow& r) { return drops ? r.dropAtRecommendedRuns : r.rating; };
        // Beyond the limit, or not carrying the current: the warning colour's meaning.
        auto beyond = [&](const ChartRow& r) { return drops ? valueOf(r) > limit : !(r.rating > limit); };

        // Ticks: 0 and equal steps, each label at its height on the same scale as the bars.
        ASSERT_GE(p.ticks.size(), 2u);
        const double step = p.ticks[1].first, top = p.ticks.back().first;
        const double height = p.base - p.ticks.back().second;
        EXPECT_GT(height, 0);
        auto yOf = [&](double v) { return p.base - std::min(v, top) / top * height; };
        for (std::size_t t = 0; t < p.ticks.size(); ++t) {
            EXPECT_NEAR(p.ticks[t].first, static_cast<double>(t) * step, 1e-9 * top);
            EXPECT_NEAR(p.ticks[t].second, yOf(p.ticks[t].first), 0.15);
        }
        EXPECT_GE(top, limit);

        // The reference line at the limit, its label saying it.
        EXPECT_NEAR(p.lineY, yOf(limit), 0.15);
        const std::string lineValue = p.lineLabel.substr(0, p.lineLabel.find(' '));
        EXPECT_NEAR(parsed(lineValue), limit, 5e-4 * limit);
        EXPECT_LE(significantDigits(lineValue), 4u) << lineValue;

        // A bar per size in size order, inside the plot, as tall as its value (cut off at the top).
        ASSERT_EQ(p.bars.size(), w.chart.size());
        std::size_t cuts = 0, labels = 0;
        for (std::size_t i = 0; i < w.chart.size(); ++i) {
            const ChartRow& row = w.chart[i];
            const Element& bar = p.bars[i];
            SCOPED_TRACE(row.size);
            const double x = bar.number("x"), y = bar.number("y"), wide = bar.number("width");
            EXPECT_GE(x, p.left);
            EXPECT_LE(x + wide, p.right);
            if (i > 0) {
                EXPECT_GT(x, p.bars[i - 1].number("x") + p.bars[i - 1].number("width"));
            }
            EXPECT_NEAR(y + bar.number("height"), p.base, 0.2);
            EXPECT_NEAR(y, yOf(valueOf(row)), 0.2);
            EXPECT_GE(y, p.ticks.back().second - 0.15);
            cuts += valueOf(row) > top;

            const std::string fill = bar.get("fill");
            const std::string expected = row.recommended      ? recommended
                                         : row.capacityChoice ? capacity
                                         : beyond(row)        ? failing
                                                              : plain;
            EXPECT_EQ(fill, expected);
            EXPECT_EQ(bar.get("stroke") == capacity, row.recommended && row.capacityChoice);

            // The chosen sizes carry their value, to four significant digits, over the bar.
            if (row.recommended || row.capacityChoice) {
                ASSERT_LT(labels, p.valueLabels.size());
                const Element& label = p.valueLabels[labels++];
                EXPECT_NEAR(label.number("x"), x + wide / 2, 0.15);
                EXPECT_NEAR(parsed(label.text), valueOf(row), 5e-4 * valueOf(row));
                EXPECT_LE(significantDigits(label.text), 4u) << label.text;
            }
        }
        EXPECT_EQ(labels, p.valueLabels.size());
        EXPECT_EQ(p.cuts.size(), cuts);
    }
}

TEST(ChartSvg, ShowsWhatTheWorkingHolds) {
    for (const ChartCase& c : ChartCases) {
        SCOPED_TRACE(c.what);
        checkChart(workingOf(c.in));
    }
}

// A bar exactly as tall as its axis is whole; only a taller one is cut off.
TEST(ChartSvg, ABarAtTheTopOfItsAxisIsNotCut) {
    Working w = workingOf(ChartCases[0].in);
    const double top = dropAxis(w).top;
    ChartRow& row = w.chart[8];  // 1x50mm2, neither choice, below the tallest drops
    ASSERT_FALSE(row.recommended || row.capacityChoice);
    row.dropAtRecommendedRuns = top;
    ASSERT_EQ(dropAxis(w).top, top);
    checkChart(w);
}

// The bars follow the engine's verdicts: a face never tests a limit again.
TEST(ChartSvg, BarsTakeTheEnginesVerdicts) {
    Working w = workingOf(ChartCases[0].in);
    const auto fillsOf = [](const Working& working) {
        std::vector<std::string> fills;
        for (const Panel& p : panelsOf(parse(chartSvg(working))))
            for (const Element& bar : p.bars) fills.push_back(bar.get("fill"));
        return fills;
    };
    const std::vector<std::string> before = fillsOf(w);
    // 1x300mm2, the last size, meets the limit and carries the current; say otherwise.
    ChartRow& last = w.chart.back();
    ASSERT_TRUE(last.dropWithinLimit && last.carriesCurrent && !last.recommended && !last.capacityChoice);
    last.dropWithinLimit = false;
    last.carriesCurrent = false;
    const std::vector<std::string> after = fillsOf(w);
    const std::size_t n = w.chart.size();
    ASSERT_EQ(after.size(), 2 * n);
    for (std::size_t i = 0; i < 2 * n; ++i) EXPECT_EQ(after[i] != before[i], i == n - 1 || i == 2 * n - 1) << i;
}

}  // namespace
