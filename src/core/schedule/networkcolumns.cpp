/*
 * Maps named schedule columns onto fields of a NetworkRow. A constant table pairs each column name
 * with a reader instantiated for a member-pointer path, so one generic parse per kind of cell
 * (text, number, whole count, choice word) can fill nested source data. NetworkLayout finds the
 * table's columns in a header once, by exact name, then reads each row through those positions:
 * cells are trimmed, empty ones are skipped, and the first refusal is reported with its column
 * name while the other columns are still read. The fed_from column alone switches network reading
 * on.
 */
#include "core/schedule/networkcolumns.h"

#include "core/schedule/rowsizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace cablecalc {
namespace {

// The member a column fills, reached through its nesting: at<&NetworkRow::source, ...>(row).
template <auto... Path>
auto& at(NetworkRow& row) {
    // A left fold over .*: with three pointers it reads ((row.*Src).*Utility).*ik3Ka and yields a
    // reference into the nested member.
    return (row.*....*Path);
}

// "'abc' " and what is wrong with it.
std::string quoted(std::string_view cell, std::string_view problem) {
    std::string text = "'";
    text.append(cell).append("' ").append(problem);
    return text;
}

bool sameLetters(std::string_view a, std::string_view b) {
    // The four-iterator std::equal also requires equal lengths, so "Yes" matches "yes" but "ye"
    // matches nothing.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The words of a choice column, in the order of its enumeration.
template <typename E>
struct Words;
template <>
struct Words<RowKind> {
    static constexpr const char* names[] = {"circuit", "transformer", "utility"};
};
template <>
struct Words<SupplyType> {
    static constexpr const char* names[] = {"A", "B"};
};
template <>
struct Words<Earthing> {
    static constexpr const char* names[] = {"TN", "TT", "IT"};
};
template <>
struct Words<BreakerCurve> {
    static constexpr const char* names[] = {"B", "C", "D"};
};
template <>
struct Words<LoadKind> {
    static constexpr const char* names[] = {"other", "lighting"};
};
template <>
struct Words<LvTolerance> {
    static constexpr const char* names[] = {"6", "10"};
};
template <>
struct Words<bool> {
    static constexpr const char* names[] = {"no", "yes"};
};

template <typename E>
std::optional<E> choiceOf(std::string_view text) {
    // A name's index is cast to E, so each list must follow its enumeration's order; for bool,
    // "no" gives false and "yes" gives true.
    const auto& names = Words<E>::names;
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (sameLetters(text, names[i])) return static_cast<E>(i);
    return std::nullopt;
}

template <typename E>
std::string notOneOf(std::string_view text) {
    std::string words;
    // Joins the allowed words for the message, e.g. "'TX' is not one of TN, TT, IT".
    for (const char* name : Words<E>::names) words.append(words.empty() ? "" : ", ").append(name);
    return quoted(text, "is not one of " + words);
}

// A reader takes a non-empty cell into the row, or says why it cannot.
using Reader = std::string (*)(NetworkRow& row, std::string_view cell, char decimalMark);

template <auto... Path>
std::string readText(NetworkRow& row, std::string_view cell, char) {
    at<Path...>(row).assign(cell);
    return {};
}

template <auto... Path>
std::string readNumber(NetworkRow& row, std::string_view cell, char decimalMark) {
    const auto value = scheduleCellNumber(cell, decimalMark);
    if (!value) return quoted(cell, "is not a number");
    at<Path...>(row) = *value;
    return {};
}

template <auto... Path>
std::string readCount(NetworkRow& row, std::string_view cell, char decimalMark) {
    const auto value = scheduleCellNumber(cell, decimalMark);
    // Only whole values from 1 to the largest int32 pass, so the cast below cannot overflow: "2"
    // is kept, while "0" and "2.5" are refused.
    if (!value || *value < 1 || *value > std::numeric_limits<std::int32_t>::max() || std::floor(*value) != *value)
        return quoted(cell, "is not a whole number of at least 1");
    at<Path...>(row) = static_cast<std::int32_t>(*value);
    return {};
}

template <typename E, auto... Path>
std::string readChoice(NetworkRow& row, std::string_view cell, char) {
    const auto choice = choiceOf<E>(cell);
    if (!choice) return notOneOf<E>(cell);
    at<Path...>(row) = *choice;
    return {};
}

struct Column {
    const char* name;
    Reader read;
};

constexpr auto Src = &NetworkRow::source;
constexpr auto Utility = &SourceData::utility;
constexpr auto Transformer = &SourceData::transformer;

// The order of this table fixes the indices of cells_ and Names; FedFrom and Kind below must be
// the positions of fed_from and kind.
constexpr Column Columns[] = {
    {"supplies", readText<&NetworkRow::supplies>},
    {"fed_from", readText<&NetworkRow::fedFrom>},
    {"kind", readChoice<RowKind, &NetworkRow::kind>},
    {"origin_ik3_ka", readNumber<Src, Utility, &UtilityData::ik3Ka>},
    {"sk_mva", readNumber<Src, Utility, &UtilityData::skMva>},
    {"origin_ik3_min_ka", readNumber<Src, Utility, &UtilityData::ik3MinKa>},
    {"origin_ik1_min_ka", readNumber<Src, Utility, &UtilityData::ik1MinKa>},
    {"rx", readNumber<Src, Utility, &UtilityData::rx>},
    {"sr_kva", readNumber<Src, Transformer, &TransformerData::srKva>},
    {"uk_pct", readNumber<Src, Transformer, &TransformerData::ukPct>},
    {"pk_w", readNumber<Src, Transformer, &TransformerData::pkW>},
    {"ur_pct", readNumber<Src, Transformer, &TransformerData::urPct>},
    {"ur_lv_v", readNumber<Src, Transformer, &TransformerData::urLvV>},
    {"ur_hv_kv", readNumber<Src, Transformer, &TransformerData::urHvKv>},
    {"hv_un_kv", readNumber<Src, Transformer, &TransformerData::hvUnKv>},
    {"hv_sk_mva", readNumber<Src, Transformer, &TransformerData::hvSkMva>},
    {"hv_sk_min_mva", readNumber<Src, Transformer, &TransformerData::hvSkMinMva>},
    {"hv_rx", readNumber<Src, Transformer, &TransformerData::hvRx>},
    {"units", readCount<Src, Transformer, &TransformerData::units>},
    {"lv_tolerance_pct", readChoice<LvTolerance, Src, &SourceData::lvTolerance>},
    {"supply_type", readChoice<SupplyType, Src, &SourceData::supplyType>},
    {"earthing", readChoice<Earthing, Src, &SourceData::earthing>},
    {"pe_mm2", readNumber<&NetworkRow::peMm2>},
    {"pe_in_cable", readChoice<bool, &NetworkRow::peInCable>},
    {"device_curve", readChoice<BreakerCurve, &NetworkRow::curve>},
    {"final", readChoice<bool, &NetworkRow::final>},
    {"load_kind", readChoice<LoadKind, &NetworkRow::loadKind>},
    {"ia_a", readNumber<&NetworkRow::iaA>},
    {"device_ka", readNumber<&NetworkRow::deviceKa>},
};
constexpr std::size_t FedFrom = 1;
constexpr std::size_t Kind = 2;

constexpr auto Names = [] {
    std::array<const char*, std::size(Columns)> names{};
    for (std::size_t c = 0; c < names.size(); ++c) names[c] = Columns[c].name;
    return names;
}();

// A cell as read: blanks around it are no part of it.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

NetworkLayout::NetworkLayout(std::span<const std::string_view> header) {
    static_assert(std::size(Columns) == Count);
    // A repeated header name keeps its first cell; names are compared exactly, without trimming or
    // case folding, and columns missing from the header stay unset.
    for (std::size_t cell = 0; cell < header.size(); ++cell)
        for (std::size_t c = 0; c < Count; ++c)
            if (header[cell] == Columns[c].name && !cells_[c]) cells_[c] = cell;
}

bool NetworkLayout::active() const { return cells_[FedFrom].has_value(); }

bool NetworkLayout::source(std::span<const std::string_view> row) const {
    // A row counts as a source only when its trimmed kind names a choice other than circuit, in
    // any letter case; a missing kind column, or an empty or unknown kind, gives false.
    if (!active() || !cells_[Kind]) return false;
    const auto kind = choiceOf<RowKind>(trimmed(row[*cells_[Kind]]));
    return kind && *kind != RowKind::Circuit;
}

std::string NetworkLayout::read(std::span<const std::string_view> cells, char decimalMark, NetworkRow& row) const {
    std::string refusal;
    for (std::size_t c = 0; c < Count; ++c) {
        if (!cells_[c]) continue;
        // Cells are taken at their header positions, so the row must be at least as wide as the
        // header; a blank cell leaves the row's member as it was.
        const std::string_view cell = trimmed(cells[*cells_[c]]);
        if (cell.empty()) continue;
        std::string problem = Columns[c].read(row, cell, decimalMark);
        // Reading goes on after a refusal, so every readable cell still lands in the row, but only
        // the first problem is reported, e.g. "units: '0' is not a whole number of at least 1".
        if (!problem.empty() && refusal.empty()) refusal = std::string(Columns[c].name) + ": " + problem;
    }
    return refusal;
}

std::span<const char* const> NetworkLayout::columnNames() { return Names; }

bool NetworkLayout::names(std::string_view header) {
    return std::find(Names.begin(), Names.end(), header) != Names.end();
}

std::vector<LookalikeColumn> warnedLookalikes(const ScheduleLayout& layout, const NetworkLayout& network) {
    std::vector<LookalikeColumn> warned;
    for (const LookalikeColumn& lookalike : layout.lookalikes())
        if (!network.active() || !NetworkLayout::names(lookalike.name)) warned.push_back(lookalike);
    return warned;
}

}  // namespace cablecalc
