/*
 * Reads the optional check fields into CheckInputs. Each text is trimmed, and an empty one stays
 * unset. A number must pass the text check, parse and lie in its table range, and a choice must
 * match a name or a title. Each problem is collected as a sentence rather than ending the read.
 * tidyCheckFields rewrites the fields in place, and checkInput finds a field's entry in
 * CheckInputTable.
 */
#include "core/checks/checkinputs.h"

#include "core/choices.h"
#include "core/incheck.h"
#include "core/numtext.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace cablecalc {
namespace {

// Dereferences number.range unchecked, so only Number inputs may come here; checkNumberProblem
// tests the kind first.
std::string numberProblem(const CheckInput& number) {
    return std::string(number.subject) + " must be a number from " + formatGeneral(number.range->low) + " to " +
           formatGeneral(number.range->high) + " " + number.range->unit + ".";
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    // Text of blanks only gives an empty view, which the readers take as not given.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// A number written with an exponent, such as 1e12 or 2.5E-3, which numbers here never take.
bool looksExponential(std::string_view text) {
    const std::size_t e = text.find_first_of("eE");
    // An e at either end is no exponent, so "e5" and "5e" give false. "2.5E-3" splits into "2.5"
    // and "-3", both numeric, and gives true.
    if (e == std::string_view::npos || e == 0 || e + 1 == text.size()) return false;
    const auto numeric = [](std::string_view part) {
        return part.find_first_not_of("0123456789.,+-") == std::string_view::npos;
    };
    return numeric(text.substr(0, e)) && numeric(text.substr(e + 1));
}

std::optional<double> readNumber(const CheckFields& fields, std::string CheckFields::*field,
                                 std::vector<std::string>& problems) {
    const CheckInput& number = checkInput(field);
    const std::string_view text = trimmed(fields.*field);
    if (text.empty()) return std::nullopt;
    // A text that fails IsRealText and a parsed value outside the range both lead to the same
    // range sentence.
    const auto value = IsRealText(text) ? parseFieldNumber(text) : std::nullopt;
    if (value && InRange(*value, number.range->high, number.range->low)) return value;
    std::string problem = numberProblem(number);
    if (looksExponential(text)) {
        // Drops the sentence's final period so that the exponent note can extend it.
        problem.pop_back();
        problem += ", written in full: an exponent (" + std::string(text) + ") is not taken.";
    }
    problems.push_back(std::move(problem));
    return std::nullopt;
}

// The index of the choice a text names by its name or its title.
std::optional<std::size_t> choiceIndex(std::string_view text, const CheckInput& choice) {
    for (std::size_t i = 0; i < choice.names.size(); ++i)
        if (isChoiceName(text, choice.names[i]) || isChoiceName(text, choice.titles[i])) return i;
    return std::nullopt;
}

template <typename Choice>
std::optional<Choice> readChoice(const CheckFields& fields, std::string CheckFields::*field,
                                 std::vector<std::string>& problems) {
    const CheckInput& choice = checkInput(field);
    const std::string_view text = trimmed(fields.*field);
    if (text.empty()) return std::nullopt;
    if (const auto index = choiceIndex(text, choice)) return static_cast<Choice>(*index);
    // Names only the first two choices; the static_assert in readCheckFields holds both choice
    // lists to exactly two.
    problems.push_back(std::string(choice.subject) + " must be " + choice.names[0] + " or " + choice.names[1] + ".");
    return std::nullopt;
}

// A choice's text as its name, any other text as it stands, blanks around it taken away.
void tidy(CheckFields& fields, const CheckInput& input) {
    std::string& text = fields.*input.field;
    const auto index = input.kind == CheckInputKind::Choice ? choiceIndex(trimmed(text), input) : std::nullopt;
    // A recognised choice is rewritten as its name even when it was given by its title.
    if (index)
        text = input.names[*index];
    else
        text = trimmed(text);
}

}  // namespace

bool CheckFields::anySet() const {
    for (const std::string* text : {&insulation, &faultCurrent, &faultTime, &letThrough, &deviceRating, &deviceKind})
        if (!text->empty()) return true;
    return false;
}

CheckInputs readCheckFields(const CheckFields& f) {
    static_assert(std::size(InsulationNames) == 2 && std::size(DeviceKindNames) == 2);
    CheckInputs in;
    in.insulation = readChoice<Insulation>(f, &CheckFields::insulation, in.problems);
    in.faultCurrent = readNumber(f, &CheckFields::faultCurrent, in.problems);
    in.faultTime = readNumber(f, &CheckFields::faultTime, in.problems);
    in.letThrough = readNumber(f, &CheckFields::letThrough, in.problems);
    in.deviceRating = readNumber(f, &CheckFields::deviceRating, in.problems);
    in.deviceKind = readChoice<DeviceKind>(f, &CheckFields::deviceKind, in.problems);
    // When both t and I2t are given, a problem is added and both are dropped, so neither reaches
    // the checks.
    if (in.faultTime && in.letThrough) {
        in.problems.push_back("Give either the fault clearing time t or the let-through energy I2t, not both.");
        in.faultTime.reset();
        in.letThrough.reset();
    }
    return in;
}

void tidyCheckFields(CheckFields& f) {
    for (const CheckInput& input : CheckInputTable) tidy(f, input);
}

std::string checkNumberProblem(std::string CheckFields::*field) {
    const CheckInput& input = checkInput(field);
    return input.kind == CheckInputKind::Number ? numberProblem(input) : std::string();
}

std::string rangeText(const CheckRange& range) {
    // Up to fifteen significant digits: "0.001", "1000000000000".
    const auto number = [](double value) {
        char text[32];
        // %.15g drops trailing zeros and switches to an exponent only past fifteen digits.
        std::snprintf(text, sizeof text, "%.15g", value);
        return std::string(text);
    };
    return number(range.low) + " to " + number(range.high) + " " + range.unit;
}

const CheckInput& checkInput(std::string CheckFields::*field) {
    const auto* input = std::find_if(std::begin(CheckInputTable), std::end(CheckInputTable),
                                     [&](const CheckInput& i) { return i.field == field; });
    // A field missing from the table falls back to the table's first entry instead of failing.
    return input != std::end(CheckInputTable) ? *input : CheckInputTable[0];
}

}  // namespace cablecalc
