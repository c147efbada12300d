#pragma once
// What the command line asks for.

#include <optional>
#include <string>
#include <string_view>

namespace cablecalc::cli {

struct Options {
    // Field texts; a text left out leaves its field empty (or as the project file has it).
    std::optional<std::string> projectName, power, distance, voltage, drop, pf, gf, tf;
    std::optional<int> supply, laying, cable;
    std::optional<std::string> project;  // read first, as the Open dialog does
    std::string format;                  // empty: the mode's default
    std::optional<std::string> append;
    std::optional<std::string> batch;
};

// Exit statuses.
enum Status { Success = 0, Rejected = 1, Failed = 2, Usage = 64 };

// Names accepted besides the indexes.
std::optional<int> supplyIndex(std::string_view text);  // ac3, ac1, dc or an integer
std::optional<int> layingIndex(std::string_view text);  // ground, air or an integer
std::optional<int> integerText(std::string_view text);

}  // namespace cablecalc::cli
