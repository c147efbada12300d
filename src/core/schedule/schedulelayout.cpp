#include "core/schedule/schedulelayout.h"

#include "core/schedule/csvreader.h"

#include <charconv>

namespace cablecalc {
namespace {

struct TextColumn {
    const char* name;
    std::string MainFields::*field;
};

constexpr TextColumn TextColumns[] = {
    {"project", &MainFields::projectname}, {"power", &MainFields::power}, {"distance", &MainFields::dist1},
    {"voltage", &MainFields::voltage1},    {"drop", &MainFields::DU1},    {"pf", &MainFields::pf1},
    {"gf", &MainFields::gf1},              {"tf", &MainFields::tf1},
};

struct ChoiceName {
    const char* name;
    int index;
};

struct ChoiceColumn {
    const char* name;
    std::optional<int> (*parse)(std::string_view);
};

// In the order the window takes them: supply (which may rebuild the cable list), laying, cable.
constexpr ChoiceColumn ChoiceColumns[] = {
    {"supply", parseSupplyChoice},
    {"laying", parseLayingChoice},
    {"cable", parseCableChoice},
};

std::optional<int> parseIndex(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> parseChoice(std::string_view text, std::span<const ChoiceName> names) {
    for (const auto& n : names)
        if (text == n.name) return n.index;
    return parseIndex(text);
}

}  // namespace

std::optional<int> parseSupplyChoice(std::string_view text) {
    static constexpr ChoiceName names[] = {{"ac3", 0}, {"ac1", 1}, {"dc", 2}};
    return parseChoice(text, names);
}

std::optional<int> parseLayingChoice(std::string_view text) {
    static constexpr ChoiceName names[] = {{"ground", 0}, {"air", 1}};
    return parseChoice(text, names);
}

std::optional<int> parseCableChoice(std::string_view text) { return parseIndex(text); }

ScheduleLayout::ScheduleLayout(std::span<const std::string_view> header, long line) {
    std::vector<std::string_view> seen;
    for (std::size_t cell = 0; cell < header.size(); ++cell) {
        const std::string_view name = header[cell];
        bool ours = false;
        for (const auto& column : TextColumns) {
            if (name != column.name) continue;
            texts_.push_back({cell, column.field});
            ours = true;
        }
        for (std::size_t c = 0; c < choices_.size(); ++c) {
            if (name != ChoiceColumns[c].name) continue;
            choices_[c] = cell;
            ours = true;
        }
        if (!ours) continue;
        for (const auto& earlier : seen)
            if (earlier == name) throw MalformedCsv(line, "column '" + std::string(name) + "' appears twice");
        seen.push_back(name);
    }
}

void ScheduleLayout::apply(std::span<const std::string_view> row, MainFields& fields) const {
    for (const auto& text : texts_) fields.*text.field = row[text.cell];

    int chosen[3] = {fields.Supply, fields.location, fields.ListBox1};
    for (std::size_t c = 0; c < choices_.size(); ++c) {
        if (!choices_[c]) continue;
        const std::string_view cell = row[*choices_[c]];
        if (cell.empty()) continue;
        const auto index = ChoiceColumns[c].parse(cell);
        if (!index) throw BadChoice("'" + std::string(cell) + "' is not a valid " + ChoiceColumns[c].name);
        chosen[c] = *index;
    }
    selectSupply(fields, chosen[0]);
    fields.location = chosen[1];
    fields.ListBox1 = chosen[2];
}

}  // namespace cablecalc
