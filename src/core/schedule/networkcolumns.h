#pragma once
// The network's input columns of a schedule: the tree (supplies, fed_from, kind), the sources'
// data, protective conductors and devices. All optional; they are read only in a schedule that
// has a fed_from column, and are carried through like any other column otherwise.

#include "core/network/networkrow.h"
#include "core/schedule/schedulelayout.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

class NetworkLayout {
public:
    explicit NetworkLayout(std::span<const std::string_view> header);

    // Whether the schedule has a fed_from column: only then is it a network.
    bool active() const;
    // A source row (kind transformer or utility), which is not sized.
    bool source(std::span<const std::string_view> row) const;
    // The row's network cells into `row`; the first cell that holds no valid value gives its
    // refusal naming the column ("sr_kva: 'abc' is not a number"), "" when all are read.
    std::string read(std::span<const std::string_view> cells, char decimalMark, NetworkRow& row) const;

    // The columns' names, in their order.
    static std::span<const char* const> columnNames();
    // Whether a header cell names one of them.
    static bool names(std::string_view header);

private:
    static constexpr std::size_t Count = 29;
    std::array<std::optional<std::size_t>, Count> cells_;
};

}  // namespace cablecalc
