#include "core/checks/checkinputs.h"

#include "core/incheck.h"
#include "core/numtext.h"

#include <iterator>

namespace cablecalc {
namespace {

std::optional<double> readNumber(const std::string& text, const char* name, const CheckRange& range,
                                 std::vector<std::string>& problems) {
    if (text.empty()) return std::nullopt;
    const auto value = IsRealText(text) ? parseFieldNumber(text) : std::nullopt;
    if (value && InRange(*value, range.high, range.low)) return value;
    problems.push_back(std::string(name) + " must be a number from " + formatGeneral(range.low) + " to " +
                       formatGeneral(range.high) + " " + range.unit + ".");
    return std::nullopt;
}

template <typename Choice, std::size_t N>
std::optional<Choice> readChoice(const std::string& text, const char* name, const char* const (&names)[N],
                                 std::vector<std::string>& problems) {
    if (text.empty()) return std::nullopt;
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<Choice>(i);
    problems.push_back(std::string(name) + " must be " + names[0] + " or " + names[1] + ".");
    return std::nullopt;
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
    in.insulation = readChoice<Insulation>(f.insulation, "Insulation", InsulationNames, in.problems);
    in.faultCurrent = readNumber(f.faultCurrent, "Fault current Ik", FaultCurrentRange, in.problems);
    in.faultTime = readNumber(f.faultTime, "Fault clearing time t", FaultTimeRange, in.problems);
    in.letThrough = readNumber(f.letThrough, "Let-through energy I2t", LetThroughRange, in.problems);
    in.deviceRating = readNumber(f.deviceRating, "Device rating In", DeviceRatingRange, in.problems);
    in.deviceKind = readChoice<DeviceKind>(f.deviceKind, "Device kind", DeviceKindNames, in.problems);
    if (in.faultTime && in.letThrough) {
        in.problems.push_back("Give either the fault clearing time t or the let-through energy I2t, not both.");
        in.faultTime.reset();
        in.letThrough.reset();
    }
    return in;
}

}  // namespace cablecalc
