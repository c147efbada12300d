#pragma once
// The tree of a schedule's rows: which row supplies the board each row is fed from, found by
// name, and the rows whose feeds cannot be resolved (unknown, supplied twice, in a loop).

#include "core/network/networkrow.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

// A name as compared: blanks around it are no part of it.
std::string_view trimmedName(std::string_view name);
bool isSource(const NetworkRow& row);

struct Topology {
    std::vector<bool> inNetwork;       // a source, or a row with a fed_from
    std::vector<int> parent;           // the row supplying the fed_from board; -1 none
    std::vector<std::string> refusal;  // the row's own problem, "" for none
    std::vector<std::string> board;    // the board each row supplies ("" for none)
    std::vector<int> order;            // the rows in the network, each after its parent
};

Topology buildTopology(std::span<const NetworkRow> rows);

}  // namespace cablecalc
