#pragma once
// The JSON shape of one calculation: every field of the window, and the numbers.

#include "core/calculate.h"
#include "core/mainfields.h"

#include <nlohmann/json.hpp>

namespace cablecalc::cli {

nlohmann::ordered_json fieldsJson(const MainFields& fields);
// The "result" object of a successful calculation.
nlohmann::ordered_json resultJson(const CalcOutcome& outcome);
// The "working" object: how that result was reached, at full precision.
nlohmann::ordered_json workingJson(const Working& working);
// The "checks" object: the inputs not taken, then each check's name, whether it was asked
// and passed, and its numbers.
nlohmann::ordered_json checksJson(const Checks& checks);

}  // namespace cablecalc::cli
