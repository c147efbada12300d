#pragma once
// The Calculate command over a snapshot of the main window's fields.

#include "core/engine/supply.h"
#include "core/mainfields.h"
#include "core/working/working.h"

#include <string>
#include <string_view>

namespace cablecalc {

enum class OutcomeKind {
    Success,  // the six result texts are set
    Message,  // an input was rejected: a message box, the command ends normally
    Error,    // raised: the error box, and any calling command ends too
};

struct ResultTexts {
    std::string tnum1, vnum1, tcross1, vcross1, current, DU2;
};

struct CalcOutcome {
    OutcomeKind kind = OutcomeKind::Message;
    std::string text;         // the message, or the error's text
    bool pfSetToOne = false;  // DC: pf1 reads "1" once the supply is known, whatever follows
    // An error because a field's text is no number: that field (nullptr otherwise).
    std::string MainFields::*notANumber = nullptr;
    SupplyResult numbers;  // Success only
    ResultTexts results;   // Success only
};

// Checks, converts and calculates.
CalcOutcome calculate(const MainFields& fields);
// The same into `out`, whose texts keep their buffers from one call to the next.
void calculate(const MainFields& fields, CalcOutcome& out);
// The same, also recording the working into `working` on success (nullptr: none).
void calculate(const MainFields& fields, CalcOutcome& out, Working* working);
// Writes an outcome into the fields as the window shows it.
void applyOutcome(MainFields& fields, const CalcOutcome& outcome);
// Both, the way the Go! button runs it.
CalcOutcome runCalculate(MainFields& fields);
void runCalculate(MainFields& fields, CalcOutcome& outcome);
// The message for a number field (given by its member) whose text is no number: "Invalid
// Floating Point in Power field"; empty for a field that is no number.
std::string_view notANumberMessage(std::string MainFields::*field);

inline constexpr const char* ChooseCableMessage = "Choose a Cable from list";
inline constexpr const char* ChooseSupplyMessage = "Choose a Supply";
inline constexpr const char* TooManyCablesMessage = "Too many parallel cables required";
inline constexpr const char* DivisionByZeroText = "Floating point division by zero";

}  // namespace cablecalc
