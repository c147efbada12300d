/*
 * Turns sized schedule rows into cable quantities. quantityItem reads a sized row's install size
 * and finds its position in its cable type's table. ScheduleQuantities::add sums those items in a
 * map keyed by cable type and position, and lines() reads the map back in key order, so types
 * follow SupplyCalc order and sizes follow table position. quantitiesOf drives this over a whole
 * document through sizeEachRow, and quantityCells and quantitiesCsv write the lines out after a
 * header.
 */
#include "core/schedule/quantities.h"

#include "core/mainfields.h"
#include "core/numtext.h"
#include "core/schedule/csvwriter.h"
#include "core/schedule/schedulesizing.h"

#include <iterator>

namespace cablecalc {
namespace {

// SupplyCalc values below this index select item `index` of the three-phase list (list 0); from
// here on they select item `index - 6` of the two-wire list (list 1), so 7 is that list's second
// item.
constexpr int ThreePhaseTypes = 6;  // SupplyCalc's three-phase members come first, in list order

// The size's position counted from 1, as SizeName is indexed; 0 when no name in the table matches.
int positionOf(SupplyCalc calc, const std::string& size) {
    const CableTable& table = supplyCalcTable(calc, true);  // the sizes are the same in either laying
    for (int p = 1; p <= table.Count; ++p)
        if (table.SizeName[p] == size) return p;
    return 0;
}

}  // namespace

std::optional<QuantityItem> quantityItem(const ScheduleRowSizer& row) {
    // Both cases give nullopt, and add() then tells them apart by the row's sized flag alone.
    if (!row.sized() || row.install().kind == InstallKind::None) return std::nullopt;
    const InstallSize& install = row.install();
    QuantityItem item;
    item.calc = row.outcome().numbers.Calc;
    item.position = positionOf(item.calc, install.size);
    item.runs = install.runs;
    item.cables = install.cables;
    // A text that does not parse still counts, as 0 metres.
    item.length = parseFieldNumber(row.fields().dist1).value_or(0);  // a sized row's length is a number
    return item;
}

void ScheduleQuantities::add(const std::optional<QuantityItem>& item, bool sized) {
    if (!item) {
        // A sized row without an item had no size to install; an unsized one was rejected.
        ++(sized ? withoutSize_ : rejected_);
        return;
    }
    // operator[] creates zeroed totals the first time a type and size are met.
    Totals& totals = totals_[{item->calc, item->position}];
    ++totals.circuits;
    // With length 50, 2 runs and 6 cables, this adds 100 route metres and 300 cable metres.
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

std::string ScheduleQuantities::leftOutText() const {
    const long left = rejected_ + withoutSize_;
    if (left == 0) return {};
    std::string parts;
    if (rejected_ > 0) parts = std::to_string(rejected_) + " rejected";
    if (withoutSize_ > 0)
        parts += (parts.empty() ? "" : ", ") + std::to_string(withoutSize_) + " with no size to install";
    // With 1 rejected and 2 without a size: "3 rows left out of the quantities: 1 rejected, 2 with
    // no size to install".
    return std::to_string(left) + (left == 1 ? " row" : " rows") + " left out of the quantities: " + parts;
}

ScheduleQuantities quantitiesOf(const ScheduleDocument& document) {
    ScheduleQuantities quantities;
    sizeEachRow(document, [&](std::span<const std::string_view>, const ScheduleRowSizer& sizer,
                              const RowFindings& found, const NetworkCells*) {
        if (!found.source) quantities.add(sizer);  // a source is no cable
    });
    return quantities;
}

std::string cableTypeName(SupplyCalc calc) {
    const int index = static_cast<int>(calc);
    const bool threePhase = index < ThreePhaseTypes;
    const std::vector<std::string>& items = *cableItemsForSupply(threePhase ? 0 : 1);
    const std::string& item = items[static_cast<std::size_t>(threePhase ? index : index - ThreePhaseTypes)];
    // The name up to its last non-blank; an all-blank name gives npos, and npos + 1 wraps to 0,
    // giving "".
    return item.substr(0, item.find_last_not_of(' ') + 1);
}

std::vector<std::string> quantityCells(const QuantityLine& line, char decimalMark) {
    return {line.cableType, line.size, std::to_string(line.circuits),
            numberCellText(formatGeneral(line.routeMetres), decimalMark),
            numberCellText(formatGeneral(line.cableMetres), decimalMark)};
}

std::string quantitiesCsv(const std::vector<QuantityLine>& lines, char separator, char decimalMark) {
    std::string out;
    const auto cell = [&](std::string_view text, bool last = false) {
        appendCsvCell(out, text, separator);
        out += last ? '\n' : separator;
    };
    // The last header name is found by comparing pointers, so it alone is followed by a newline
    // instead of a separator.
    for (const char* name : QuantityColumns) cell(name, name == QuantityColumns[std::size(QuantityColumns) - 1]);
    for (const QuantityLine& line : lines) {
        const std::vector<std::string> cells = quantityCells(line, decimalMark);
        // Each cell is followed by the separator, except the line's last, which ends the line.
        for (std::size_t i = 0; i < cells.size(); ++i) cell(cells[i], i + 1 == cells.size());
    }
    return out;
}

}  // namespace cablecalc
