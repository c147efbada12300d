#include "cli/options.h"

#include <charconv>
#include <ostream>
#include <span>

namespace cablecalc::cli {
namespace {

// The names the items of the supply and laying groups take on the command line, in item order.
constexpr std::string_view SupplyNames[] = {"ac3", "ac1", "dc"};
constexpr std::string_view LayingNames[] = {"ground", "air"};

std::optional<int> namedIndex(std::string_view text, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (text == names[i]) return static_cast<int>(i);
    return integerText(text);
}

// "0 (ac3), 1 (ac1) or 2 (dc)"
std::string namedIndexes(std::span<const std::string_view> names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += std::to_string(i) + " (" + std::string(names[i]) + ")";
    }
    return text;
}

int admittedNamed(std::string_view choice, int index, std::span<const std::string_view> names) {
    if (index >= 0 && index < static_cast<int>(names.size())) return index;
    throw ChoiceOutOfRange(choice, std::to_string(index) + " is out of range; it takes " + namedIndexes(names) + ".");
}

}  // namespace

std::optional<int> integerText(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<int> supplyIndex(std::string_view text) { return namedIndex(text, SupplyNames); }

std::optional<int> layingIndex(std::string_view text) { return namedIndex(text, LayingNames); }

ChoiceOutOfRange::ChoiceOutOfRange(std::string_view choice, const std::string& reason)
    : Error(std::string(choice) + ": " + reason), choice_(choice), reason_(reason) {}

int admittedSupply(int index) { return admittedNamed("supply", index, SupplyNames); }

int admittedLaying(int index) { return admittedNamed("laying", index, LayingNames); }

int admittedCable(int index, const MainFields& fields) {
    const int count = static_cast<int>(fields.cables.size());
    if (index >= 0 && index < count) return index;
    const auto& supplies = supplyItems();
    const std::string under = fields.Supply >= 0 && fields.Supply < static_cast<int>(supplies.size())
                                  ? "under " + supplies[static_cast<std::size_t>(fields.Supply)] + " "
                                  : "";
    throw ChoiceOutOfRange("cable", std::to_string(index) + " is out of range; " + under + "it takes 0 to " +
                                        std::to_string(count - 1) + ".");
}

int reportFailure(std::ostream& err, std::string_view text, int status) {
    err << "cablesize: " << text << '\n';
    return status;
}

int usageError(std::ostream& err, std::string_view text) {
    reportFailure(err, text, Usage);
    err << "Run with --help for more information.\n";
    return Usage;
}

}  // namespace cablecalc::cli
