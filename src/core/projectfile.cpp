#include "core/projectfile.h"

#include "core/fileio.h"
#include "core/numtext.h"
#include "core/textfile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace cablecalc {
namespace {

// Lines 2 to 8, in file order.
constexpr std::array<std::string MainFields::*, 7> NumberLines{
    &MainFields::power, &MainFields::dist1, &MainFields::voltage1, &MainFields::DU1,
    &MainFields::pf1,   &MainFields::gf1,   &MainFields::tf1,
};

int clampToGroup(int index, std::size_t count) {
    if (index < 0) return -1;
    return std::min(index, static_cast<int>(count) - 1);
}

// The checks' inputs after line 11, when any is set: a line "Checks", then the
// insulation index, four number texts and the device kind index (-1, or any index
// outside the choices: not given).
// Whatever else follows line 11 is read past, as it always was.
constexpr std::string_view ChecksMark = "Checks";
constexpr std::array<std::string CheckFields::*, 4> CheckNumberLines{
    &CheckFields::faultCurrent, &CheckFields::faultTime, &CheckFields::letThrough, &CheckFields::deviceRating};

template <std::size_t N>
int choiceIndex(const std::string& text, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<int>(i);
    return -1;
}

// An index outside the choices is not given: never taken for the nearest one, which may be
// the less conservative.
template <std::size_t N>
std::string choiceText(int index, const char* const (&names)[N]) {
    return index >= 0 && index < static_cast<int>(N) ? names[index] : std::string();
}

void readCheckLines(TextReader& in, CheckFields& checks) {
    checks = {};
    if (in.atEnd() || in.readLine(ChecksMark.size() + 1) != ChecksMark) return;
    checks.insulation = choiceText(in.readIntegerLine(), InsulationNames);
    for (const auto member : CheckNumberLines) {
        if (in.atEnd()) return;
        const auto value = in.readRealLine();
        checks.*member = value ? formatGeneral(*value) : std::string();
    }
    if (!in.atEnd()) checks.deviceKind = choiceText(in.readIntegerLine(), DeviceKindNames);
}

}  // namespace

std::string projectFileText(const MainFields& fields) {
    std::string text = fields.projectname + "\r\n";
    for (const auto member : NumberLines) text += fields.*member + "\r\n";
    for (const int index : {fields.Supply, fields.location, fields.ListBox1}) text += std::to_string(index) + "\r\n";
    const CheckFields& checks = fields.checks;
    if (!checks.anySet()) return text;
    text.append(ChecksMark).append("\r\n");
    text += std::to_string(choiceIndex(checks.insulation, InsulationNames)) + "\r\n";
    for (const auto member : CheckNumberLines) text += checks.*member + "\r\n";
    text += std::to_string(choiceIndex(checks.deviceKind, DeviceKindNames)) + "\r\n";
    return text;
}

void WriteProjectFile(const std::string& path, const MainFields& fields) { replaceFile(path, projectFileText(fields)); }

void ReadProjectFile(const std::string& path, MainFields& fields) {
    TextReader in(path);
    fields.projectname = in.readLine(MaxProjectNameLength);
    for (const auto member : NumberLines) {
        const auto value = in.readRealLine();
        fields.*member = value ? formatGeneral(*value) : std::string();
    }
    selectSupply(fields, clampToGroup(in.readIntegerLine(), supplyItems().size()));
    fields.location = clampToGroup(in.readIntegerLine(), locationItems().size());
    const int cable = in.readIntegerLine();
    fields.ListBox1 = cable >= 0 && cable < static_cast<int>(fields.cables.size()) ? cable : -1;
    readCheckLines(in, fields.checks);
    in.close();
}

}  // namespace cablecalc
