#pragma once
// What the command line asks for.

#include "core/error.h"
#include "core/mainfields.h"

#include <iosfwd>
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

// A failure on standard error: "cablesize: " and the text on a line; returns `status`.
int reportFailure(std::ostream& err, std::string_view text, int status);
// A usage error: the failure's line and a hint to --help.
int usageError(std::ostream& err, std::string_view text);

}  // namespace cablecalc::cli
