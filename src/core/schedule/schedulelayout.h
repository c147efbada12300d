#pragma once
// The columns of a cable schedule and how one row fills the main window's fields.

#include "core/error.h"
#include "core/mainfields.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc {

// Choice texts as the command line takes them: an item index ("-1" for none), or a name.
std::optional<int> parseSupplyChoice(std::string_view text);  // also ac3, ac1, dc
std::optional<int> parseLayingChoice(std::string_view text);  // also ground, air
std::optional<int> parseCableChoice(std::string_view text);

// A choice cell that is neither an index nor a name; what() names the column and the text.
class BadChoice : public Error {
public:
    using Error::Error;
};

class ScheduleLayout {
public:
    // Throws MalformedCsv naming `line` when a column of ours is named twice.
    explicit ScheduleLayout(std::span<const std::string_view> header, long line = 1);

    // Puts a row into fields in the start state: texts first, then supply, laying, cable,
    // as the window would take them. An empty choice cell keeps the start value.
    // Throws BadChoice for a choice cell it cannot read.
    void apply(std::span<const std::string_view> row, MainFields& fields) const;

private:
    struct TextCell {
        std::size_t cell;
        std::string MainFields::*field;
    };
    std::vector<TextCell> texts_;
    std::array<std::optional<std::size_t>, 3> choices_;  // cells of supply, laying, cable
};

}  // namespace cablecalc
