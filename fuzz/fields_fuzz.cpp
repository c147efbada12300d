// The input checks and the Calculate command over any field texts and indexes: no crash,
// no infinity or NaN in a result, nothing written on a failure, and number texts that read
// back as themselves.

#include "core/calculate.h"
#include "core/incheck.h"
#include "core/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace cablecalc;

namespace {

std::string MainFields::*const Texts[] = {&MainFields::power, &MainFields::pf1,        &MainFields::tf1,
                                          &MainFields::gf1,   &MainFields::dist1,      &MainFields::voltage1,
                                          &MainFields::DU1,   &MainFields::projectname};

// A number read from a text is written in the general form, which reads back as the same text.
void checkNumberText(std::string_view text) {
    const auto value = parseFieldNumber(text);
    if (!value) return;
    if (!std::isfinite(*value) || *value < 0) std::abort();
    const std::string shown = formatGeneral(*value);
    if (shown.find('E') != std::string::npos) return;  // no decimal text reads an exponent
    const auto again = parseFieldNumber(shown);
    if (!again || formatGeneral(*again) != shown) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    MainFields fields;
    selectSupply(fields, static_cast<std::int8_t>(data[0]));
    fields.location = static_cast<std::int8_t>(data[1]);
    fields.ListBox1 = static_cast<std::int8_t>(data[2]);
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    for (const auto field : Texts) {
        const std::size_t end = rest.find('\n');
        fields.*field = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    for (const auto field : Texts) {
        checkNumberText(fields.*field);
        IsRealText(fields.*field);
    }
    MainFields after = fields;
    const CalcOutcome outcome = runCalculate(after);
    if (outcome.kind == OutcomeKind::Success) {
        if (!std::isfinite(outcome.numbers.Current) || !std::isfinite(outcome.numbers.DropPercent)) std::abort();
        if (outcome.numbers.CapacityCount < 1 || outcome.numbers.DropCount < outcome.numbers.CapacityCount / 2)
            std::abort();
    } else if (after.current != fields.current || after.tnum1 != fields.tnum1 || after.DU2 != fields.DU2) {
        std::abort();
    }
    return 0;
}
