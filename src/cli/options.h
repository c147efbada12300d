#pragma once
// What the command line asks for.

#include "core/choices.h"
#include "core/mainfields.h"

#include <optional>
#include <string>

namespace cablecalc::cli {

struct Options {
    // Field texts; a text left out leaves its field empty (or as the project file has it).
    std::optional<std::string> projectName, power, distance, voltage, drop, pf, gf, tf;
    std::optional<int> supply, laying, cable;
    // The checks' inputs, applied on top of the project file's like the field texts.
    std::optional<std::string> insulation, faultCurrent, faultTime, letThrough, deviceRating, deviceKind;
    bool failOnCheck = false;            // a failed check exits with CheckFailed
    std::optional<std::string> project;  // read first, as the Open dialog does
    std::string format;                  // empty: the mode's default
    std::optional<std::string> append;
    std::optional<std::string> batch;

    bool operator==(const Options&) const = default;
};

// The choices by index or name, as the schedule columns take them too.
using cablecalc::integerText;
using cablecalc::layingIndex;
using cablecalc::refusedCable;
using cablecalc::refusedLaying;
using cablecalc::refusedSupply;
using cablecalc::supplyIndex;

// Exit statuses.
enum Status { Success = 0, Rejected = 1, Failed = 2, CheckFailed = 3, Usage = 64 };

}  // namespace cablecalc::cli
