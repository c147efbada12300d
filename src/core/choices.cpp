/*
 * Reads the main window's supply, laying and cable choices from text and checks their indexes. A
 * text is matched first against the short names, then against the window's item texts, and is
 * otherwise read as an integer, whose range is not checked there. The admitted functions check the
 * range and throw ChoiceOutOfRange naming the admitted values. applyChoices applies the supply
 * before the cable, so the cable is checked against the list in force.
 */
#include "core/choices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <span>

namespace cablecalc {
namespace {

// The names the items of the supply and laying groups take, in item order.
constexpr std::string_view SupplyNames[] = {"ac3", "ac1", "dc"};
// Each name's position is the index it selects and the index the messages show beside it.
constexpr std::string_view LayingNames[] = {"ground", "air"};

// std::tolower needs a value an unsigned char can hold, so the char is cast first.
char lower(char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); }

// The index of the item `text` names, in any letter case.
std::optional<int> itemIndex(std::string_view text, std::span<const std::string> items) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (isChoiceName(text, items[i])) return static_cast<int>(i);
    return std::nullopt;
}

// A name or an item text in any letter case ("AC3", "Dc", "ac 3 phase"), or an integer.
std::optional<int> namedIndex(std::string_view text, std::span<const std::string_view> names,
                              std::span<const std::string> items) {
    // Short names are tried before item texts, and an integer is read only when neither matches;
    // the admitted functions check its range later.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (isChoiceName(text, names[i])) return static_cast<int>(i);
    if (const auto item = itemIndex(text, items)) return item;
    return integerText(text);
}

// "0 (ac3), 1 (ac1) or 2 (dc)"
std::string namedIndexes(std::span<const std::string_view> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A comma goes between names and " or " before the last, so two names give "0 (ground) or
        // 1 (air)".
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += std::to_string(i) + " (" + std::string(names[i]) + ")";
    }
    return text;
}

int admittedNamed(std::string_view choice, int index, std::span<const std::string_view> names) {
    if (index >= 0 && index < static_cast<int>(names.size())) return index;
    throw ChoiceOutOfRange(choice, std::to_string(index) + " is out of range; it takes " + namedIndexes(names) + ".");
}

std::string refusedNamed(std::string_view text, std::span<const std::string_view> names) {
    return '"' + std::string(text) + "\" is neither a number nor a name; it takes " + namedIndexes(names) + ".";
}

}  // namespace

std::optional<int> integerText(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12a", " 12", "+12" and a value beyond int all give none,
    // while "-1" is read and is refused only on range.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool isChoiceName(std::string_view text, std::string_view name) {
    // Only the name's trailing blanks are trimmed, so an item ending in blanks still matches its
    // text without them. A text with a trailing blank matches nothing, since the lengths must
    // agree.
    const std::size_t end = name.find_last_not_of(' ');
    name = name.substr(0, end == std::string_view::npos ? 0 : end + 1);
    return std::ranges::equal(text, name, [](char x, char y) { return lower(x) == lower(y); });
}

std::optional<int> supplyIndex(std::string_view text) { return namedIndex(text, SupplyNames, supplyItems()); }

std::optional<int> layingIndex(std::string_view text) { return namedIndex(text, LayingNames, locationItems()); }

std::optional<int> cableIndex(std::string_view text, int supply) {
    // Cables have no short names, so a supply with no list leaves only the integer reading.
    if (const auto* items = cableItemsForSupply(supply))
        if (const auto item = itemIndex(text, *items)) return item;
    return integerText(text);
}

std::string refusedSupply(std::string_view text) { return refusedNamed(text, SupplyNames); }

std::string refusedLaying(std::string_view text) { return refusedNamed(text, LayingNames); }

std::string refusedCable(std::string_view text) {
    return '"' + std::string(text) + "\" is not a whole number; it takes a position in the cable list, from 0.";
}

ChoiceOutOfRange::ChoiceOutOfRange(std::string_view choice, const std::string& reason)
    : Error(std::string(choice) + ": " + reason), choice_(choice), reason_(reason) {}

int admittedSupply(int index) { return admittedNamed("supply", index, SupplyNames); }

int admittedLaying(int index) { return admittedNamed("laying", index, LayingNames); }

int admittedCable(int index, const MainFields& fields) {
    const int count = static_cast<int>(fields.cables.size());
    if (index >= 0 && index < count) return index;
    const auto& supplies = supplyItems();
    // Names the supply in force only when its index lies within the supplies; otherwise the
    // message leaves it out.
    const std::string under = fields.Supply >= 0 && fields.Supply < static_cast<int>(supplies.size())
                                  ? "under " + supplies[static_cast<std::size_t>(fields.Supply)] + " "
                                  : "";
    throw ChoiceOutOfRange("cable", std::to_string(index) + " is out of range; " + under + "it takes 0 to " +
                                        std::to_string(count - 1) + ".");
}

void applyChoices(const Choices& c, MainFields& f) {
    // The supply goes first so that the cable index is checked against the list after any change
    // of supply. A throw on the laying or the cable leaves the choices before it applied.
    if (c.supply) selectSupply(f, admittedSupply(*c.supply));
    if (c.laying) f.location = admittedLaying(*c.laying);
    if (c.cable) f.ListBox1 = admittedCable(*c.cable, f);
}

}  // namespace cablecalc
