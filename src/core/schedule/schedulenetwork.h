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

class ScheduleNetwork {
public:
    ScheduleNetwork(const ScheduleLayout& layout, const NetworkLayout& network, char decimalMark);

    // Whether a row is a source, which is not sized.
    bool source(std::span<const std::string_view> cells) const { return network_.source(cells); }
    // The next row: its cells, and the sizer that has just sized it (nullptr for a source).
    void add(std::span<const std::string_view> cells, const ScheduleRowSizer* sizer);
    // Computes every row added; then the results below are valid.
    void compute();

    std::size_t size() const { return rows_.size(); }
    const NetworkResult& result(std::size_t row) const { return results_[row]; }
    // The row's refusal: a cell not read, or what the network refused; "" for none.
    const std::string& refusal(std::size_t row) const { return results_[row].error; }
    // The fault current (kA) the row's withstand check takes from the network, where its
    // fault_ka is empty: the maximum at its origin board.
    std::optional<double> networkFault(std::size_t row) const;
    // The row's result cells, in the columns' order, numbers with the point.
    void cells(std::size_t row, std::vector<std::string>& out) const;

private:
    const ScheduleLayout& layout_;
    const NetworkLayout& network_;
    char decimalMark_;
    std::vector<NetworkRow> rows_;
    std::vector<std::string> readRefusals_;
    std::vector<NetworkResult> results_;
};

}  // namespace cablecalc
