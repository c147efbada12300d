// What a calculation's working composes, over any field texts and indexes: the text sheet,
// the HTML page and the chart's SVG. No crash; the page holds the chart as drawn; no text of
// the user's escapes into markup; no coordinate that is not a number; no unit alone on a line.

#include "core/calculate.h"
#include "core/working/chartsvg.h"
#include "core/working/working.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace cablecalc;

namespace {

std::string MainFields::*const Texts[] = {&MainFields::power, &MainFields::pf1,        &MainFields::tf1,
                                          &MainFields::gf1,   &MainFields::dist1,      &MainFields::voltage1,
                                          &MainFields::DU1,   &MainFields::projectname};

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

void checkSvg(std::string_view svg) {
    if (count(svg, "<svg") != 1 || count(svg, "</svg>") != 1 || count(svg, "<text") != count(svg, "</text>"))
        std::abort();
    std::string lower(svg);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* bad : {"=\"nan", "=\"-nan", "=\"inf", "=\"-inf", "height=\"-", "width=\"-"})
        if (lower.find(bad) != std::string::npos) std::abort();
}

// A line that is only a unit, after a line that ends in a digit: a number's unit split off.
void checkSheet(std::string_view sheet) {
    if (sheet.substr(0, 18) != "Calculation sheet\n" || sheet.back() != '\n') std::abort();
    std::string_view previous;
    while (!sheet.empty()) {
        const std::size_t end = sheet.find('\n');
        const std::string_view line = sheet.substr(0, end);
        const std::size_t first = line.find_first_not_of(' ');
        const std::string_view word = first == std::string_view::npos ? "" : line.substr(first);
        const bool unit = word == "%" || word == "V" || word == "A" || word == "V." || word == "A.";
        if (unit && !previous.empty() && std::isdigit(static_cast<unsigned char>(previous.back()))) std::abort();
        previous = line;
        sheet.remove_prefix(end + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    MainFields fields;
    selectSupply(fields, data[0] % 3);
    fields.location = data[1] % 2;
    fields.ListBox1 = static_cast<int>(data[2] % fields.cables.size());
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    for (const auto field : Texts) {
        const std::size_t end = rest.find('\n');
        fields.*field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    CalcOutcome outcome;
    Working working;
    calculate(fields, outcome, &working);
    if (outcome.kind != OutcomeKind::Success) return 0;

    checkSheet(composeSheet(working, fields.projectname));
    const std::string svg = chartSvg(working);
    checkSvg(svg);
    const std::string page = composeSheetHtml(working, fields.projectname);
    if (count(page, svg) != 1 || page.find("<script") != std::string::npos) std::abort();
    return 0;
}
