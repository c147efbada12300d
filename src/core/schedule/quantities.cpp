#include "core/schedule/quantities.h"

#include "core/mainfields.h"
#include "core/numtext.h"
#include "core/schedule/csvwriter.h"

namespace cablecalc {
namespace {

constexpr int ThreePhaseTypes = 6;  // SupplyCalc's three-phase members come first, in list order

int positionOf(SupplyCalc calc, const std::string& size) {
    const CableTable& table = supplyCalcTable(calc, true);  // the sizes are the same in either laying
    for (int p = 1; p <= table.Count; ++p)
        if (table.SizeName[p] == size) return p;
    return 0;
}

}  // namespace

std::optional<QuantityItem> quantityItem(const ScheduleRowSizer& row) {
    if (!row.sized() || row.install().kind == InstallKind::None) return std::nullopt;
    const InstallSize& install = row.install();
    QuantityItem item;
    item.calc = row.outcome().numbers.Calc;
    item.position = positionOf(item.calc, install.size);
    item.runs = install.runs;
    item.cables = install.cables;
    item.length = parseFieldNumber(row.fields().dist1).value_or(0);  // a sized row's length is a number
    return item;
}

void ScheduleQuantities::add(const std::optional<QuantityItem>& item, bool sized) {
    if (!item) {
        ++(sized ? withoutSize_ : rejected_);
        return;
    }
    Totals& totals = totals_[{item->calc, item->position}];
    ++totals.circuits;
    totals.routeMetres += item->length * item->runs;
    totals.cableMetres += item->length * item->cables;
}

std::vector<QuantityLine> ScheduleQuantities::lines() const {
    std::vector<QuantityLine> lines;
    for (const auto& [key, totals] : totals_)
        lines.push_back({cableTypeName(key.first), supplyCalcTable(key.first, true).SizeName[key.second],
                         totals.circuits, totals.routeMetres, totals.cableMetres});
    return lines;
}

std::string cableTypeName(SupplyCalc calc) {
    const int index = static_cast<int>(calc);
    const bool threePhase = index < ThreePhaseTypes;
    const std::vector<std::string>& items = *cableItemsForSupply(threePhase ? 0 : 1);
    const std::string& item = items[static_cast<std::size_t>(threePhase ? index : index - ThreePhaseTypes)];
    return item.substr(0, item.find_last_not_of(' ') + 1);
}

std::string quantitiesCsv(const std::vector<QuantityLine>& lines, char separator, char decimalMark) {
    std::string out;
    const auto cell = [&](std::string_view text, bool last = false) {
        appendCsvCell(out, text, separator);
        out += last ? '\n' : separator;
    };
    for (const char* name : {"cable_type", "size", "circuits", "route_m"}) cell(name);
    cell("cable_m", true);
    for (const QuantityLine& line : lines) {
        cell(line.cableType);
        cell(line.size);
        cell(std::to_string(line.circuits));
        cell(numberCellText(formatGeneral(line.routeMetres), decimalMark));
        cell(numberCellText(formatGeneral(line.cableMetres), decimalMark), true);
    }
    return out;
}

}  // namespace cablecalc
