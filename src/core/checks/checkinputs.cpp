#include "core/checks/checkinputs.h"

#include "core/choices.h"
#include "core/incheck.h"
#include "core/numtext.h"

#include <iterator>
#include <string>
#include <string_view>

namespace cablecalc {
namespace {

struct CheckNumber {
    std::string CheckFields::*text;
    const char* name;
    const CheckRange* range;
};
const CheckNumber FaultCurrent{&CheckFields::faultCurrent, "Fault current Ik", &FaultCurrentRange};
const CheckNumber FaultTime{&CheckFields::faultTime, "Fault clearing time t", &FaultTimeRange};
const CheckNumber LetThrough{&CheckFields::letThrough, "Let-through energy I2t", &LetThroughRange};
const CheckNumber DeviceRating{&CheckFields::deviceRating, "Device rating In", &DeviceRatingRange};

std::string numberProblem(const CheckNumber& number) {
    return std::string(number.name) + " must be a number from " + formatGeneral(number.range->low) + " to " +
           formatGeneral(number.range->high) + " " + number.range->unit + ".";
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view Blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// A number written with an exponent, such as 1e12 or 2.5E-3, which numbers here never take.
bool looksExponential(std::string_view text) {
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string_view::npos || e == 0 || e + 1 == text.size()) return false;
    const auto numeric = [](std::string_view part) {
        return part.find_first_not_of("0123456789.,+-") == std::string_view::npos;
    };
    return numeric(text.substr(0, e)) && numeric(text.substr(e + 1));
}

std::optional<double> readNumber(const CheckFields& fields, const CheckNumber& number,
                                 std::vector<std::string>& problems) {
    const std::string_view text = trimmed(fields.*number.text);
    if (text.empty()) return std::nullopt;
    const auto value = IsRealText(text) ? parseFieldNumber(text) : std::nullopt;
    if (value && InRange(*value, number.range->high, number.range->low)) return value;
    std::string problem = numberProblem(number);
    if (looksExponential(text)) {
        problem.pop_back();
        problem += ", written in full: an exponent (" + std::string(text) + ") is not taken.";
    }
    problems.push_back(std::move(problem));
    return std::nullopt;
}

// The index of the choice a text names by its name or its title.
template <std::size_t N>
std::optional<std::size_t> choiceIndex(std::string_view text, const char* const (&names)[N],
                                       const char* const (&titles)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (isChoiceName(text, names[i]) || isChoiceName(text, titles[i])) return i;
    return std::nullopt;
}

template <typename Choice, std::size_t N>
std::optional<Choice> readChoice(const std::string& field, const char* name, const char* const (&names)[N],
                                 const char* const (&titles)[N], std::vector<std::string>& problems) {
    const std::string_view text = trimmed(field);
    if (text.empty()) return std::nullopt;
    if (const auto index = choiceIndex(text, names, titles)) return static_cast<Choice>(*index);
    problems.push_back(std::string(name) + " must be " + names[0] + " or " + names[1] + ".");
    return std::nullopt;
}

template <std::size_t N>
void tidyChoice(std::string& text, const char* const (&names)[N], const char* const (&titles)[N]) {
    if (const auto index = choiceIndex(trimmed(text), names, titles))
        text = names[*index];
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
    in.insulation = readChoice<Insulation>(f.insulation, "Insulation", InsulationNames, InsulationTitles, in.problems);
    in.faultCurrent = readNumber(f, FaultCurrent, in.problems);
    in.faultTime = readNumber(f, FaultTime, in.problems);
    in.letThrough = readNumber(f, LetThrough, in.problems);
    in.deviceRating = readNumber(f, DeviceRating, in.problems);
    in.deviceKind = readChoice<DeviceKind>(f.deviceKind, "Device kind", DeviceKindNames, DeviceKindTitles, in.problems);
    if (in.faultTime && in.letThrough) {
        in.problems.push_back("Give either the fault clearing time t or the let-through energy I2t, not both.");
        in.faultTime.reset();
        in.letThrough.reset();
    }
    return in;
}

void tidyCheckFields(CheckFields& f) {
    tidyChoice(f.insulation, InsulationNames, InsulationTitles);
    for (const CheckNumber* number : {&FaultCurrent, &FaultTime, &LetThrough, &DeviceRating})
        f.*number->text = trimmed(f.*number->text);
    tidyChoice(f.deviceKind, DeviceKindNames, DeviceKindTitles);
}

std::string checkNumberProblem(std::string CheckFields::*field) {
    for (const CheckNumber* number : {&FaultCurrent, &FaultTime, &LetThrough, &DeviceRating})
        if (number->text == field) return numberProblem(*number);
    return {};
}

}  // namespace cablecalc
