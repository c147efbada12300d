#pragma once
// The three choices of the main window (supply, laying, cable) given by index or name, as the
// command line and the schedule columns give them, and applied as the window applies them.

#include "core/error.h"
#include "core/mainfields.h"

#include <optional>
#include <string>
#include <string_view>

namespace cablecalc {

// Names accepted besides the indexes, in any letter case: the short names and the item texts
// the window shows, so that what the window copies reads back.
std::optional<int> supplyIndex(std::string_view text);  // ac3, ac1, dc, AC 3 Phase, ... or an integer
std::optional<int> layingIndex(std::string_view text);  // ground, air, In Ground, In Air or an integer
// An integer, or an item text of the cable list of `supply` (an index; the list of none for
// an index outside the supplies).
std::optional<int> cableIndex(std::string_view text, int supply);
std::optional<int> integerText(std::string_view text);
// Whether `text` is the choice `name` in any letter case, the trailing blank of an item aside.
bool isChoiceName(std::string_view text, std::string_view name);
// Why a text the parsers above refuse is no choice, naming what is admitted.
std::string refusedSupply(std::string_view text);
std::string refusedLaying(std::string_view text);
std::string refusedCable(std::string_view text);

// A supply, laying or cable index outside the admitted choices. what() is
// "<choice>: <reason>", the choice named as its schedule column ("supply").
class ChoiceOutOfRange : public Error {
public:
    ChoiceOutOfRange(std::string_view choice, const std::string& reason);
    const std::string& choice() const { return choice_; }
    const std::string& reason() const { return reason_; }

private:
    std::string choice_, reason_;
};

// The index itself when admitted; otherwise throws ChoiceOutOfRange naming the admitted values.
int admittedSupply(int index);
int admittedLaying(int index);
// A position in the cable list of the supply in force, `fields.cables`.
int admittedCable(int index, const MainFields& fields);

// Choices to apply; one left out keeps its field.
struct Choices {
    std::optional<int> supply, laying, cable;
};

// Supply (a different one rebuilds the cable list), laying, cable; throws ChoiceOutOfRange
// for an index outside the admitted choices (the cable's within the list of the supply in force).
void applyChoices(const Choices& choices, MainFields& fields);

}  // namespace cablecalc
