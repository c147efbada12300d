/*
 * Gathers each schedule row's network inputs into NetworkRow records kept in row order, runs the
 * network over them, and turns the results into text cells. set reads a row from its network cells
 * plus either the sizer's fields or, for a source, its own supply and voltage cells, and stores
 * any read refusal alongside it. insertRows and removeRows keep rows_ and readRefusals_ aligned.
 * compute runs computeNetwork, then lets each read refusal replace what the network said of that
 * row and of the rows fed through it. The free functions describe the result columns, how they are
 * shown, and the tree of computed rows.
 */
#include "core/schedule/schedulenetwork.h"

#include "core/checks/checkinputs.h"
#include "core/choices.h"
#include "core/network/topology.h"
#include "core/numtext.h"
#include "core/schedule/rowsizer.h"

#include <algorithm>
#include <array>

namespace cablecalc {
namespace {

// The network's own columns, followed by one verdict column per check, in the order cells() fills
// them from FirstVerdict.
constexpr const char* ResultColumns[] = {
    NetworkColumnNames[0], NetworkColumnNames[1], NetworkColumnNames[2], NetworkColumnNames[3],
    NetworkColumnNames[4], NetworkColumnNames[5], NetworkColumnNames[6], NetworkColumnNames[7],
    "disconnection",       "pe_withstand",        "breaking_capacity",   "cumulative_drop",
};
constexpr std::size_t FirstVerdict = std::size(NetworkColumnNames);

// A circuit's inputs as its sizing read them.
void takeSizing(const ScheduleRowSizer& sizer, NetworkRow& row) {
    const MainFields& fields = sizer.fields();
    // A field that does not parse becomes 0, and the supply index is clamped into the three
    // SupplyKind values.
    row.voltage = parseFieldNumber(fields.voltage1).value_or(0);
    row.length = parseFieldNumber(fields.dist1).value_or(0);
    row.supply = static_cast<SupplyKind>(std::clamp(fields.Supply, 0, 2));
    // The cable reaches the network only when the sizer sized the row; otherwise the row keeps
    // NetworkRow's default.
    if (sizer.sized()) row.cable = sizedCable(sizer.outcome().numbers.Calc, sizer.outcome().numbers);
    const CheckInputs checks = readCheckFields(fields.checks);
    row.insulation = checks.insulation;
    row.deviceRating = checks.deviceRating;
    row.deviceKind = checks.deviceKind;
    row.faultKa = checks.faultCurrent;
    row.faultTime = checks.faultTime;
}

// A source's voltage and supply, from its own cells: it is not sized. "" or the refusal.
std::string takeSourceCells(std::span<const std::string_view> cells, const ScheduleLayout& layout, char mark,
                            NetworkRow& row) {
    // An empty or absent supply cell keeps the default supply. An index outside 0 to 2, or an
    // unknown name, refuses the row before voltage is read, so only the first problem is reported.
    if (const auto supply = layout.cell(cells, ScheduleColumn::Supply); supply && !supply->empty()) {
        const auto index = supplyIndex(*supply);
        if (!index || *index < 0 || *index > 2)
            return std::string("supply: not an index or a known name: ").append(*supply);
        row.supply = static_cast<SupplyKind>(*index);
    }
    const auto voltage = layout.cell(cells, ScheduleColumn::Voltage);
    if (!voltage || voltage->empty()) return {};
    const auto value = scheduleCellNumber(*voltage, mark);
    if (!value) return std::string("voltage: '").append(*voltage).append("' is not a number");
    row.voltage = *value;
    return {};
}

// A row refused for a cell of its own: what the network said of it, and of the rows fed
// through it, names that cell's problem instead.
void refuseForCell(std::vector<NetworkResult>& results, std::size_t i, const std::string& name,
                   const std::string& refusal) {
    // The old error is copied first because the reset on the next line clears it.
    const std::string said = results[i].error;
    results[i] = {};
    results[i].status = NetworkStatus::Refused;
    results[i].error = refusal;
    if (said.empty()) return;
    const std::string through = "fed through " + name + ", which is refused: ";
    // Rows below carry the refused row's old error after this prefix; rewriting exact matches of
    // that text points their message at the cell problem instead.
    for (NetworkResult& r : results)
        if (r.error == through + said) r.error = through + refusal;
}

}  // namespace

std::span<const char* const> networkResultColumns() { return ResultColumns; }

// Column 0, the path, and the verdict columns from FirstVerdict on hold text.
bool networkResultIsNumber(std::size_t column) { return column > 0 && column < FirstVerdict; }

int networkResultShownDecimals(std::size_t column) {
    // Indexed by result column, as cells() writes them: 1 to 3 are the fault currents and 6 and 7
    // the drop and its limit; path, zsOhm and the PE size keep their digits.
    constexpr int ShownDecimals[] = {-1, 2, 2, 2, -1, -1, 2, 2};  // -1: as written
    return column < std::size(ShownDecimals) ? ShownDecimals[column] : -1;
}

std::string shownNetworkResultCell(std::size_t column, std::string_view cell) {
    const int decimals = networkResultShownDecimals(column);
    // A column shown as written, or a cell that does not parse as a number (an empty one, for
    // instance), is returned unchanged.
    const auto value = decimals < 0 ? std::nullopt : parseResultNumber(cell);
    return value ? formatFixed(*value, 0, decimals) : std::string(cell);
}

void networkRowResults(const NetworkCells& network, std::vector<std::string_view>& results) {
    // A source is not sized, so every sizing cell is emptied before governed_by is set.
    if (network.source) std::fill(results.begin(), results.end(), std::string_view());
    const auto columns = scheduleResultColumns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string_view name = columns[i].name;
        if (name == "governed_by" && network.source) results[i] = "source";
        // An error the sizing wrote takes precedence over the network's refusal.
        if (name == "error" && results[i].empty()) results[i] = network.refusal;
        if (name == "checks" && !network.checks.empty()) results[i] = network.checks;
    }
}

NetworkTree networkTree(std::span<const NetworkResult> results) {
    NetworkTree tree;
    tree.children.resize(results.size());
    tree.node.resize(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const NetworkStatus status = results[i].status;
        // Refused rows and rows outside the network get no node and are neither roots nor
        // children.
        if (status != NetworkStatus::Source && status != NetworkStatus::Computed) continue;
        tree.node[i] = true;
        const int parent = results[i].parent;
        // Rows are visited in ascending order, so each children list comes out in row order; a
        // computed row whose parent is -1 becomes a root beside the sources.
        if (parent >= 0)
            tree.children[static_cast<std::size_t>(parent)].push_back(i);
        else
            tree.roots.push_back(i);
    }
    return tree;
}

ScheduleNetwork::ScheduleNetwork(const ScheduleLayout& layout, const NetworkLayout& network, char decimalMark)
    : layout_(layout), network_(network), decimalMark_(decimalMark) {}

void ScheduleNetwork::insertRows(std::size_t row, std::size_t count) {
    const auto at = static_cast<std::ptrdiff_t>(row);
    // Inserted rows are default NetworkRows with no refusal until set. results_ is not touched, so
    // compute must run before results are read again.
    rows_.insert(rows_.begin() + at, count, NetworkRow{});
    readRefusals_.insert(readRefusals_.begin() + at, count, std::string());
}

void ScheduleNetwork::removeRows(std::size_t row, std::size_t count) {
    const auto at = static_cast<std::ptrdiff_t>(row), end = static_cast<std::ptrdiff_t>(row + count);
    rows_.erase(rows_.begin() + at, rows_.begin() + end);
    readRefusals_.erase(readRefusals_.begin() + at, readRefusals_.begin() + end);
}

void ScheduleNetwork::set(std::size_t index, std::span<const std::string_view> cells, const ScheduleRowSizer* sizer) {
    NetworkRow& row = rows_[index];
    // The row is rebuilt from scratch so no value from an earlier set lingers.
    row = NetworkRow{};
    if (const auto name = layout_.cell(cells, ScheduleColumn::Project)) row.name.assign(*name);
    // The network cells' refusal takes precedence. A source's own cell problem is still read in
    // the init statement, but it is kept only when the network cells raised none.
    std::string refusal = network_.read(cells, decimalMark_, row);
    if (sizer)
        takeSizing(*sizer, row);
    else if (std::string problem = takeSourceCells(cells, layout_, decimalMark_, row); refusal.empty())
        refusal = std::move(problem);
    if (!refusal.empty()) {
        // Nothing of the row reaches the network: it is refused, and so are the rows below it.
        row.cable.reset();
        row.source = {};
    }
    readRefusals_[index] = std::move(refusal);
}

void ScheduleNetwork::compute() {
    results_ = computeNetwork(rows_);
    // Refusals are overlaid only after the whole computation, because rows fed through a refused
    // one already carry the network's message, which refuseForCell then rewrites.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!readRefusals_[i].empty())
            refuseForCell(results_, i, std::string(trimmedName(rows_[i].name)), readRefusals_[i]);
}

std::optional<double> ScheduleNetwork::networkFault(std::size_t row) const {
    const NetworkResult& r = results_[row];
    // Only a fault current taken from the network is returned; any other source gives nullopt.
    if (r.withstandFaultSource != FaultSource::Network) return std::nullopt;
    return r.withstandFaultKa;
}

void ScheduleNetwork::cells(std::size_t row, std::vector<std::string>& out) const {
    // The cells' own buffers are written again: a recompute of every row allocates little.
    out.resize(std::size(ResultColumns));
    // Clearing rather than reassigning keeps each string's capacity.
    for (std::string& cell : out) cell.clear();
    const NetworkResult& r = results_[row];
    // A row that is no tree node keeps every cell empty, verdicts included.
    if (r.status != NetworkStatus::Source && r.status != NetworkStatus::Computed) return;
    const auto number = [&](std::size_t column, double value) {
        char text[GeneralRoom];
        out[column].assign(text, writeGeneral(text, value));
    };
    out[0] = r.path;
    // A fault note leaves all four fault numbers empty; a loop note leaves only ik1Ka and zsOhm
    // empty.
    if (r.faultNote.empty()) {
        number(1, r.ik3Ka);
        number(2, r.ipKa);
        if (r.loopNote.empty()) {
            number(3, r.ik1Ka);
            number(4, r.zsOhm);
        }
    }
    // A PE size of zero or less is left empty.
    if (r.peUsedMm2 > 0) number(5, r.peUsedMm2);
    const Verdict drop = r.cumulativeDrop.check.verdict;
    // The drop figures are written only when that check reached a pass or a fail.
    if (drop == Verdict::Passes || drop == Verdict::Fails) {
        number(6, r.dropTotalPct);
        number(7, r.dropTotalLimitPct);
    }
    const NetworkCheck* checks[] = {&r.disconnection.check, &r.peWithstand.check, &r.breakingCapacity.check,
                                    &r.cumulativeDrop.check};
    for (std::size_t c = 0; c < std::size(checks); ++c) out[FirstVerdict + c] = verdictText(*checks[c]);
}

}  // namespace cablecalc
