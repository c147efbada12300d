#pragma once
// The inputs of the advisory checks: as the user gives them (texts, all optional),
// and as numbers once read. An input left empty means its check is not asked.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace cablecalc {

enum class Insulation { Pvc, Xlpe };
enum class DeviceKind { Breaker, Fuse };

// The texts: insulation "pvc" or "xlpe", device kind "breaker" or "fuse", numbers with the point.
struct CheckFields {
    std::string insulation, faultCurrent, faultTime, letThrough, deviceRating, deviceKind;

    bool anySet() const;
    bool operator==(const CheckFields&) const = default;
};

struct CheckInputs {
    std::optional<Insulation> insulation;
    std::optional<double> faultCurrent;  // Ik, kA
    std::optional<double> faultTime;     // t, s
    std::optional<double> letThrough;    // I2t, A2s
    std::optional<double> deviceRating;  // In, A
    std::optional<DeviceKind> deviceKind;
    // One message per input that could not be taken, naming the input and its range;
    // such an input counts as not given.
    std::vector<std::string> problems;
};

// Reads the texts, numbers with the point as the main window's are. Every way in (the dialog,
// a schedule cell, the command line) is read alike: blanks around a text are no part of it, and
// a choice is taken by its name or its title in any letter case.
CheckInputs readCheckFields(const CheckFields& fields);
// The texts as they are read: blanks around them taken away, a choice given by its name or
// title written as its name ("pvc").
void tidyCheckFields(CheckFields& fields);
// What readCheckFields says of a number input (given by its text member) that is no number.
std::string checkNumberProblem(std::string CheckFields::*field);

// What the texts and the project file take for the two choices, in index order.
inline constexpr const char* InsulationNames[] = {"pvc", "xlpe"};
inline constexpr const char* DeviceKindNames[] = {"breaker", "fuse"};
// How the windows show them, in the same order.
inline constexpr const char* InsulationTitles[] = {"PVC (70 °C)", "XLPE/EPR (90 °C)"};
inline constexpr const char* DeviceKindTitles[] = {"Circuit breaker", "gG fuse"};

// The admitted range of each number, as the messages and the dialog state it.
struct CheckRange {
    double low, high;
    const char* unit;
};
inline constexpr CheckRange FaultCurrentRange{0.001, 200, "kA"};
inline constexpr CheckRange FaultTimeRange{0.01, 5, "s"};
inline constexpr CheckRange LetThroughRange{1, 1e12, "A2s"};
inline constexpr CheckRange DeviceRatingRange{0.1, 100000, "A"};
// "0.001 to 200 kA"
std::string rangeText(const CheckRange& range);

// How an input is read: a choice by its name or title, or a number in its range.
enum class CheckInputKind { Choice, Number };

inline constexpr std::span<const char* const> NoChoices;

// Each check input once, as every face names, shows and reads it.
struct CheckInput {
    std::string CheckFields::*field;
    const char* key;        // as the code and a window's controls name it: "faultCurrent"
    const char* name;       // its schedule column: "fault_ka"
    const char* caption;    // as a window titles it: "Fault current Ik (kA)"
    const char* formLabel;  // in a form: the caption with its access key after '&', and a colon
    const char* subject;    // as a message names it: "Fault current Ik"
    const char* unitText;   // its unit in words: "kA, prospective short-circuit current"
    CheckInputKind kind;
    const CheckRange* range;              // a number's; null for a choice
    std::span<const char* const> names;   // a choice's, in index order; empty for a number
    std::span<const char* const> titles;  // how the windows show them, in the same order
};
inline constexpr CheckInput CheckInputTable[] = {
    {&CheckFields::insulation, "insulation", "insulation", "Insulation", "&Insulation:", "Insulation", "pvc or xlpe",
     CheckInputKind::Choice, nullptr, InsulationNames, InsulationTitles},
    {&CheckFields::faultCurrent, "faultCurrent", "fault_ka", "Fault current Ik (kA)",
     "Fault &current Ik (kA):", "Fault current Ik", "kA, prospective short-circuit current", CheckInputKind::Number,
     &FaultCurrentRange, NoChoices, NoChoices},
    {&CheckFields::faultTime, "faultTime", "fault_s", "Fault clearing time t (s)", "Fault clearing &time t (s):",
     "Fault clearing time t", "s, fault clearing time", CheckInputKind::Number, &FaultTimeRange, NoChoices, NoChoices},
    {&CheckFields::letThrough, "letThrough", "let_through", "Let-through energy I²t (A²s)",
     "or &let-through energy I²t (A²s):", "Let-through energy I2t", "A2s, the device's let-through energy",
     CheckInputKind::Number, &LetThroughRange, NoChoices, NoChoices},
    {&CheckFields::deviceRating, "deviceRating", "device_a", "Device rating In (A)", "Device &rating In (A):",
     "Device rating In", "A, the device's rating", CheckInputKind::Number, &DeviceRatingRange, NoChoices, NoChoices},
    {&CheckFields::deviceKind, "deviceKind", "device_kind", "Device kind", "Device &kind:", "Device kind",
     "breaker or fuse", CheckInputKind::Choice, nullptr, DeviceKindNames, DeviceKindTitles},
};
// The input whose text is `field`.
const CheckInput& checkInput(std::string CheckFields::*field);

}  // namespace cablecalc
