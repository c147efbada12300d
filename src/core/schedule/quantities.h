#pragma once
// The quantities of a sized schedule, of the size to install: per cable type and size, the
// circuits, the route metres (length x runs) and the cable metres (length x cables).

#include "core/engine/supply.h"
#include "core/schedule/rowsizer.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cablecalc {

// What one sized row adds: its size to install by position in its cable type's table.
struct QuantityItem {
    SupplyCalc calc = SupplyCalc::ThreePhaseCuFlat;
    int position = 0;  // from 1, as in the table
    std::int32_t runs = 0, cables = 0;
    double length = 0;  // m
};
// The item of the row just sized; nullopt for a rejected row or one with no size to install.
std::optional<QuantityItem> quantityItem(const ScheduleRowSizer& row);

struct QuantityLine {
    std::string cableType;  // as the cable list names it: "Single Core, Cu, Flat"
    std::string size;
    long circuits = 0;
    double routeMetres = 0;  // sum of length x runs
    double cableMetres = 0;  // sum of length x cables
};

class ScheduleQuantities {
public:
    // Counts a row: by its item, or as left out (rejected when not sized, else without a size).
    void add(const std::optional<QuantityItem>& item, bool sized);
    void add(const ScheduleRowSizer& row) { add(quantityItem(row), row.sized()); }

    // Cable types in the order of the cable lists (the three-phase list, then the two-wire
    // one), each type's sizes smallest first. The sums are in the order the rows were added.
    std::vector<QuantityLine> lines() const;
    long rejected() const { return rejected_; }
    long withoutSize() const { return withoutSize_; }
    // "3 rows left out of the quantities: 1 rejected, 2 with no size to install"; "" for none.
    std::string leftOutText() const;

private:
    using Key = std::pair<SupplyCalc, int>;  // the cable type, the size's position
    struct Totals {
        long circuits = 0;
        double routeMetres = 0, cableMetres = 0;
    };
    std::map<Key, Totals> totals_;
    long rejected_ = 0, withoutSize_ = 0;
};

class ScheduleDocument;
// A document's quantities, its rows sized as every face sizes them.
ScheduleQuantities quantitiesOf(const ScheduleDocument& document);

// The cable type's name as its cable list shows it, without trailing blanks.
std::string cableTypeName(SupplyCalc calc);

// The quantities' column names, and the header's words for people ("Cable type", ...).
inline constexpr const char* QuantityColumns[] = {"cable_type", "size", "circuits", "route_m", "cable_m"};
inline constexpr const char* QuantityTitles[] = {"Cable type", "Size", "Circuits", "Route (m)", "Cable (m)"};

// A line's cells as text, numbers with `decimalMark`, in QuantityColumns' order.
std::vector<std::string> quantityCells(const QuantityLine& line, char decimalMark = '.');

// The quantities as CSV, lines ending in LF: the header "cable_type,size,circuits,route_m,cable_m",
// then one row per line; `separator` between cells and metres with `decimalMark`.
std::string quantitiesCsv(const std::vector<QuantityLine>& lines, char separator = ',', char decimalMark = '.');

}  // namespace cablecalc
