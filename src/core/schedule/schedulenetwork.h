#pragma once
// A whole schedule as a network: each row's network cells and its sizing gathered in the rows'
// order, the network computed once every row is in, and each row's result cells.

#include "core/network/network.h"
#include "core/schedule/networkcolumns.h"
#include "core/schedule/schedulelayout.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

class ScheduleRowSizer;

// The network's result columns, after the sizing's: "path", ... "cumulative_drop".
std::span<const char* const> networkResultColumns();
// Which of them hold a number (written with the file's decimal mark).
bool networkResultIsNumber(std::size_t column);
// The decimals a number of the column is shown with (fault currents and drops 2); -1 for as written.
int networkResultShownDecimals(std::size_t column);
// A result cell as people read it: the fault currents to 0.01 kA, the drops to 0.01 %, the
// others as written. The cell itself keeps every digit.
std::string shownNetworkResultCell(std::size_t column, std::string_view cell);

// A network row's results as every face writes them: a source is not sized; a refusal goes in
// the row's error; the network's checks that fail are named in its checks.
struct NetworkCells {
    bool source = false;
    std::string_view refusal;
    std::vector<std::string> cells;   // networkResultColumns() order, numbers with the point
    std::vector<const char*> failed;  // the network's checks that fail, by name
    std::string checks;               // the checks cell naming them too; "" where none fails
};
// The sizing's result cells of a network row (scheduleResultColumns() order) as written: a
// source's all empty but governed_by "source"; an empty error takes the refusal; the checks
// name the network's failed checks too.
void networkRowResults(const NetworkCells& network, std::vector<std::string_view>& results);

// The rows of a network as a tree: the sources (and any row computed without a parent) as
// roots, each row's children in the rows' order. Rows refused or outside are no node.
struct NetworkTree {
    std::vector<std::size_t> roots;
    std::vector<std::vector<std::size_t>> children;  // per row
    std::vector<bool> node;                          // per row: in the tree
};
NetworkTree networkTree(std::span<const NetworkResult> results);

class ScheduleNetwork {
public:
    ScheduleNetwork(const ScheduleLayout& layout, const NetworkLayout& network, char decimalMark);
    bool active() const { return network_.active(); }
    const NetworkLayout& networkLayout() const { return network_; }

    // Whether a row is a source, which is not sized.
    bool source(std::span<const std::string_view> cells) const { return network_.source(cells); }
    // A row: its cells, and the sizer that has just sized it (nullptr for a source). Rows
    // inserted are outside the network until set; after any change, compute again.
    void set(std::size_t row, std::span<const std::string_view> cells, const ScheduleRowSizer* sizer);
    void insertRows(std::size_t row, std::size_t count);
    void removeRows(std::size_t row, std::size_t count);
    // Computes every row added; then the results below are valid.
    void compute();

    std::size_t size() const { return rows_.size(); }
    const NetworkResult& result(std::size_t row) const { return results_[row]; }
    std::span<const NetworkResult> results() const { return results_; }
    const NetworkRow& row(std::size_t row) const { return rows_[row]; }
    std::span<const NetworkRow> rows() const { return rows_; }
    // The row's refusal: a cell not read, or what the network refused; "" for none.
    const std::string& refusal(std::size_t row) const { return results_[row].error; }
    // The fault current (kA) the row's withstand check takes from the network, where its
    // fault_ka is empty: the maximum at its origin board.
    std::optional<double> networkFault(std::size_t row) const;
    // The row's result cells, in the columns' order, numbers with the point.
    void cells(std::size_t row, std::vector<std::string>& out) const;

private:
    ScheduleLayout layout_;
    NetworkLayout network_;
    char decimalMark_;
    std::vector<NetworkRow> rows_;
    std::vector<std::string> readRefusals_;
    std::vector<NetworkResult> results_;
};

}  // namespace cablecalc
