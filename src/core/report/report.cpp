#include "core/report/report.h"

#include "core/error.h"
#include "core/numtext.h"

#include <charconv>
#include <initializer_list>
#include <optional>

namespace cablecalc {
namespace {

// What sets the two layouts apart: counts of blanks and rule characters.
struct Layout {
    std::size_t margin;  // before the first text of a value line and before its later labels
    std::size_t stars;
    std::size_t companyIndent, divisionIndent, titleIndent;
    std::size_t dataRule, resultsRule;                     // underscores on each side of the rule's word
    std::size_t cosGap, distanceGap, dropGap, thermalGap;  // blanks before a later label, after the margin
};

constexpr Layout FileLayout{0, 62, 17, 20, 9, 29, 27, 7, 9, 18, 20};
constexpr Layout PrinterLayout{8, 70, 29, 32, 21, 23, 21, 4, 4, 18, 20};

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// The chosen item of a list or radio group; an index with no item is an error.
const std::string& chosenItem(const std::vector<std::string>& items, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw Error("List index out of bounds (" + std::to_string(index) + ")");
    return items[static_cast<std::size_t>(index)];
}

}  // namespace

double readResultNumber(std::string_view text) {
    const auto value = parseResultNumber(text);
    if (!value) throw Error(notANumberText(text));
    return *value;
}

std::string composeReport(const MainFields& f, ReportLayout layout) {
    const Layout& l = layout == ReportLayout::File ? FileLayout : PrinterLayout;
    const std::string m = blanks(l.margin);
    const std::string stars = m + std::string(l.stars, '*');
    const auto rule = [&m](std::size_t n, std::string_view word) {
        return m + std::string(n, '_') + std::string(word) + std::string(n, '_');
    };

    std::string out;
    const auto line = [&out](std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts) out += part;
        out += "\r\n";
    };

    line({stars});
    line({blanks(l.companyIndent), "Brantovelliskaard Co. Ltd. "});
    line({blanks(l.divisionIndent), "Distribution System "});
    line({blanks(l.titleIndent), "Cable Cross Section Calculation up to 1kV"});
    line({stars});
    line({m, f.projectname});
    line({rule(l.dataRule, "Data")});
    line({});
    line({m, "Power(Kw): ", f.power, m, blanks(l.cosGap), "Cos(Phi): ", f.pf1, m, blanks(l.distanceGap),
          "Distance(m): ", f.dist1});
    line({m, "Voltage(V): ", f.voltage1, m, blanks(l.dropGap), "Needed Voltage Drop(%): ", f.DU1});
    line({m, "Grouping Factor: ", f.gf1, m, blanks(l.thermalGap), "Thermal Factor: ", f.tf1});
    line({m, "Supply: ", chosenItem(supplyItems(), f.Supply)});
    line({m, "Cable Located ", chosenItem(locationItems(), f.location)});
    line({m, "Cable Type: ", chosenItem(f.cables, f.ListBox1)});
    line({});
    line({rule(l.resultsRule, "Resaults")});
    line({});
    line({m, "Current(A):", formatFixed(readResultNumber(f.current), 9, 3)});
    line({m, "Cross Section Due to Current Capacity: ", f.tnum1, "(", f.tcross1, ")"});
    line({m, "Voltage Drop Calculation Recommended: ", f.vnum1, "(", f.vcross1, ")"});
    line({m, "Voltage Drop Due to this Cross Section: ", formatFixed(readResultNumber(f.DU2), 2, 3), "%"});
    return out;
}

}  // namespace cablecalc
