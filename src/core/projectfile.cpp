#include "core/projectfile.h"

#include "core/fileio.h"
#include "core/numtext.h"
#include "core/fileio.h"
#include "core/textfile.h"

#include <algorithm>
#include <array>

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

}  // namespace

std::string projectFileText(const MainFields& fields) {
    std::string text = fields.projectname + "\r\n";
    for (const auto member : NumberLines) text += fields.*member + "\r\n";
    for (const int index : {fields.Supply, fields.location, fields.ListBox1}) text += std::to_string(index) + "\r\n";
    return text;
}

void WriteProjectFile(const std::string& path, const MainFields& fields) {
    replaceFile(path, projectFileText(fields));
}

void ReadProjectFile(const std::string& path, MainFields& fields, char separator) {
    TextReader in(path);
    fields.projectname = in.readLine(MaxProjectNameLength);
    for (const auto member : NumberLines) {
        const auto value = in.readRealLine();
        fields.*member = value ? formatGeneral(*value, separator) : std::string();
    }
    selectSupply(fields, clampToGroup(in.readIntegerLine(), supplyItems().size()));
    fields.location = clampToGroup(in.readIntegerLine(), locationItems().size());
    const int cable = in.readIntegerLine();
    fields.ListBox1 = cable >= 0 && cable < static_cast<int>(fields.cables.size()) ? cable : -1;
    in.close();
}

}  // namespace cablecalc
