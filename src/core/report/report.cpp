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
    std::size_t dataRule, resultsRule;  // underscores on each side of the rule's word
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

std::optional<double> parseResultNumber(std::string_view text, char separator) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    const auto plain = parseDecimal(mantissa, separator);
    if (!plain) return std::nullopt;
    if (e == std::string_view::npos) return negative ? -*plain : *plain;

    // Scientific: rebuild it with a point and let from_chars round it once.
    std::string_view exponent = text.substr(e + 1);
    const bool negativeExponent = !exponent.empty() && exponent.front() == '-';
    if (negativeExponent) exponent.remove_prefix(1);
    if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::string rebuilt = "0";
    for (const char ch : mantissa) rebuilt += ch == separator ? '.' : ch;
    rebuilt += negativeExponent ? "e-" : "e";
    rebuilt += exponent;
    double value = 0;
    const auto [end, ec] = std::from_chars(rebuilt.data(), rebuilt.data() + rebuilt.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (negativeExponent) return 0.0;  // too small to hold
        return std::nullopt;               // beyond the double range
    }
    if (ec != std::errc() || end != rebuilt.data() + rebuilt.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace

std::string fixedPoint(double value, int width, int decimals) {
    // to_chars, unlike printf, writes a point whatever the C locale says.
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const auto padding = width > static_cast<int>(length) ? static_cast<std::size_t>(width) - length : 0;
    return std::string(padding, ' ') + std::string(digits, length);
}

double readResultNumber(std::string_view text, char separator) {
    const auto value = parseResultNumber(text, separator);
    if (!value) throw Error(notANumberText(text));
    return *value;
}

std::string composeReport(const MainFields& f, ReportLayout layout, char separator) {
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
    line({m, "Current(A):", fixedPoint(readResultNumber(f.current, separator), 9, 3)});
    line({m, "Cross Section Due to Current Capacity: ", f.tnum1, "(", f.tcross1, ")"});
    line({m, "Voltage Drop Calculation Recommended: ", f.vnum1, "(", f.vcross1, ")"});
    line({m, "Voltage Drop Due to this Cross Section: ", fixedPoint(readResultNumber(f.DU2, separator), 2, 3), "%"});
    return out;
}

}  // namespace cablecalc
