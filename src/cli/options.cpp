#include "cli/options.h"

#include <charconv>

namespace cablecalc::cli {

std::optional<int> integerText(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<int> supplyIndex(std::string_view text) {
    if (text == "ac3") return 0;
    if (text == "ac1") return 1;
    if (text == "dc") return 2;
    return integerText(text);
}

std::optional<int> layingIndex(std::string_view text) {
    if (text == "ground") return 0;
    if (text == "air") return 1;
    return integerText(text);
}

}  // namespace cablecalc::cli
