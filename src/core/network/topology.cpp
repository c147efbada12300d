/*
 * Builds the supply tree of a schedule's rows by name: each trimmed fed_from is looked up among
 * the boards that rows supply, and unresolved feeds become per-row refusals. buildTopology runs
 * the passes in a fixed order over one Topology whose vectors are all indexed by row. setRefusal
 * keeps only the first message, so a row's text comes from the earliest pass that refuses it. The
 * orphan and loop passes cut parent links, so topDown works on a forest and lists parents first.
 */
#include "core/network/topology.h"

#include <algorithm>
#include <unordered_map>

namespace cablecalc {
namespace {

using Suppliers = std::unordered_map<std::string_view, std::vector<int>>;

// Each index must be a valid row; the trimmed names are joined with `between`, and none is put
// before the first.
std::string namesOf(std::span<const NetworkRow> rows, const std::vector<int>& indexes, const char* between) {
    std::string text;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (i > 0) text += between;
        text += trimmedName(rows[static_cast<std::size_t>(indexes[i])].name);
    }
    return text;
}

void addSupplier(Suppliers& suppliers, std::string_view name, int row) {
    if (name.empty()) return;
    std::vector<int>& list = suppliers[name];
    // Stops one row from being listed twice under one name, as with a source named "MSB" that also
    // supplies "MSB"; otherwise that row alone would look ambiguous.
    if (list.empty() || list.back() != row) list.push_back(row);
}

// Every name a row answers to as a board: the board it supplies, and a source's own name.
Suppliers suppliersOf(std::span<const NetworkRow> rows, std::vector<std::string>& board) {
    Suppliers suppliers;
    // Each row adds at most two names.
    suppliers.reserve(rows.size() * 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NetworkRow& row = rows[i];
        const std::string_view supplies = trimmedName(row.supplies);
        const std::string_view name = trimmedName(row.name);
        const int index = static_cast<int>(i);
        if (isSource(row)) {
            // A source with an empty supplies field answers to its own name as its board.
            const std::string_view own = supplies.empty() ? name : supplies;
            board[i] = own;
            addSupplier(suppliers, own, index);
            addSupplier(suppliers, name, index);
        } else {
            board[i] = supplies;
            addSupplier(suppliers, supplies, index);
        }
    }
    return suppliers;
}

bool allSourcesNamed(std::span<const NetworkRow> rows, const std::vector<int>& list, std::string_view name) {
    return std::all_of(list.begin(), list.end(), [&](int r) {
        const NetworkRow& row = rows[static_cast<std::size_t>(r)];
        return isSource(row) && trimmedName(row.name) == name;
    });
}

// What is wrong with a name more than one row answers to.
std::string ambiguity(std::span<const NetworkRow> rows, std::string_view name, const std::vector<int>& list) {
    // Only when every row in the list is a source of exactly that name, as with two sources both
    // named "T1"; any other mix is reported as a board with several suppliers.
    if (allSourcesNamed(rows, list, name)) return "two sources named " + std::string(name);
    return "board " + std::string(name) + " is supplied by " + std::to_string(list.size()) +
           " rows: " + namesOf(rows, list, ", ");
}

void setRefusal(std::string& refusal, std::string text) {
    // The first refusal wins; later passes never overwrite it.
    if (refusal.empty()) refusal = std::move(text);
}

void refuseAmbiguous(std::span<const NetworkRow> rows, const Suppliers& suppliers, Topology& t) {
    for (const auto& [name, list] : suppliers) {
        if (list.size() < 2) continue;
        const std::string text = ambiguity(rows, name, list);
        // Every row sharing the name gets the same text.
        for (const int r : list) setRefusal(t.refusal[static_cast<std::size_t>(r)], text);
    }
}

void findParents(std::span<const NetworkRow> rows, const Suppliers& suppliers, Topology& t) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const NetworkRow& row = rows[i];
        const std::string_view fedFrom = trimmedName(row.fedFrom);
        if (isSource(row)) {
            // A source is refused for having a fed_from, but it is never given a parent.
            if (!fedFrom.empty()) setRefusal(t.refusal[i], "a source is fed from nothing: leave its fed_from empty");
            continue;
        }
        if (fedFrom.empty()) continue;
        const auto found = suppliers.find(fedFrom);
        if (found == suppliers.end()) {
            setRefusal(t.refusal[i], "unknown fed_from: " + std::string(fedFrom));
        } else if (found->second.size() > 1) {
            setRefusal(t.refusal[i],
                       "fed from " + std::string(fedFrom) + ": " + ambiguity(rows, fedFrom, found->second));
        } else {
            // Only a name supplied by a single row becomes a parent link.
            t.parent[i] = found->second.front();
        }
    }
}

// A row whose board is fed by a row outside the network has no source above it.
void refuseOrphans(std::span<const NetworkRow> rows, Topology& t) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int p = t.parent[i];
        // A parent outside the network is a circuit with no fed_from that still supplies a board.
        if (p < 0 || t.inNetwork[static_cast<std::size_t>(p)]) continue;
        setRefusal(t.refusal[i], "no source above " + std::string(trimmedName(rows[i].fedFrom)) + ": its row " +
                                     std::string(trimmedName(rows[static_cast<std::size_t>(p)].name)) +
                                     " has no fed_from");
        // Cutting the link keeps the refused row out of its parent's subtree.
        t.parent[i] = -1;
    }
}

// Finds the loops of the parent links (each row has one parent at most), refuses every row in
// one and cuts its links, so that what remains is a forest.
void refuseLoops(std::span<const NetworkRow> rows, Topology& t) {
    // Each row leaves Unseen only once over the whole scan, so the pass is linear in the rows.
    enum : char { Unseen, OnWalk, Done };
    std::vector<char> state(rows.size(), Unseen);
    std::vector<int> walk;
    for (std::size_t start = 0; start < rows.size(); ++start) {
        walk.clear();
        int r = static_cast<int>(start);
        while (r >= 0 && state[static_cast<std::size_t>(r)] == Unseen) {
            state[static_cast<std::size_t>(r)] = OnWalk;
            walk.push_back(r);
            r = t.parent[static_cast<std::size_t>(r)];
        }
        // A walk that meets an OnWalk row has closed a loop. For links 0→1, 1→2, 2→1, the walk is
        // [0,1,2] and r is 1, so the loop is rows 2 and 1; row 0 keeps its link and is not
        // refused.
        if (r >= 0 && state[static_cast<std::size_t>(r)] == OnWalk) {
            // The loop is the walk from r on, each row fed from the next: named in the order of supply.
            std::vector<int> loop(std::find(walk.begin(), walk.end(), r), walk.end());
            std::reverse(loop.begin(), loop.end());
            const std::string text = "in a loop of feeds: " + namesOf(rows, loop, " > ");
            for (const int l : loop) {
                setRefusal(t.refusal[static_cast<std::size_t>(l)], text);
                t.parent[static_cast<std::size_t>(l)] = -1;
            }
        }
        for (const int w : walk) state[static_cast<std::size_t>(w)] = Done;
    }
}

// Parents before their children: breadth first from the roots.
std::vector<int> topDown(const Topology& t) {
    const std::size_t n = t.parent.size();
    std::vector<int> firstChild(n, -1), nextSibling(n, -1);
    // Pushing in reverse row order leaves each child list in ascending row order.
    for (std::size_t i = n; i-- > 0;) {
        const int p = t.parent[i];
        if (p < 0) continue;
        nextSibling[i] = firstChild[static_cast<std::size_t>(p)];
        firstChild[static_cast<std::size_t>(p)] = static_cast<int>(i);
    }
    std::vector<int> order;
    order.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        if (t.inNetwork[i] && t.parent[i] < 0) order.push_back(static_cast<int>(i));
    for (std::size_t k = 0; k < order.size(); ++k)
        for (int c = firstChild[static_cast<std::size_t>(order[k])]; c >= 0;
             c = nextSibling[static_cast<std::size_t>(c)])
            order.push_back(c);
    return order;
}

}  // namespace

std::string_view trimmedName(std::string_view name) {
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const std::size_t first = name.find_first_not_of(blanks);
    // An all-blank name trims to the empty view.
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

// Any kind but Circuit counts as a source.
bool isSource(const NetworkRow& row) { return row.kind != RowKind::Circuit; }

Topology buildTopology(std::span<const NetworkRow> rows) {
    Topology t;
    const std::size_t n = rows.size();
    t.inNetwork.resize(n);
    t.parent.assign(n, -1);
    t.refusal.resize(n);
    t.board.resize(n);
    // inNetwork is fixed here and no later pass changes it, not even for refused rows.
    for (std::size_t i = 0; i < n; ++i) t.inNetwork[i] = isSource(rows[i]) || !trimmedName(rows[i].fedFrom).empty();
    const Suppliers suppliers = suppliersOf(rows, t.board);
    // Ambiguity refusals are set first, so a row whose own board is ambiguous shows that message
    // over any feed problem.
    refuseAmbiguous(rows, suppliers, t);
    findParents(rows, suppliers, t);
    refuseOrphans(rows, t);
    // Loops are found after orphan links are cut, so any loop it finds runs only through network
    // rows.
    refuseLoops(rows, t);
    t.order = topDown(t);
    return t;
}

}  // namespace cablecalc
