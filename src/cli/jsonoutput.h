#pragma once
// The JSON shape of one calculation: every field of the window, and the numbers.

#include "cli/jsonline.h"
#include "core/calculate.h"
#include "core/mainfields.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cablecalc::cli {

nlohmann::ordered_json fieldsJson(const MainFields& fields);
// The "result" object of a successful calculation.
nlohmann::ordered_json resultJson(const CalcOutcome& outcome);
// The "working" object: how that result was reached, at full precision.
nlohmann::ordered_json workingJson(const Working& working);
// The "checks" object: the inputs not taken, then each check's name, whether it was asked
// and passed, and its numbers.
nlohmann::ordered_json checksJson(const Checks& checks);
// The "install" object: "recommended", "larger" or "none", and the size to install with its
// runs and cables (nulls for none, and the reason).
nlohmann::ordered_json installJson(const InstallSize& install);

// The same shapes written straight into a line of text, byte for byte as dumped.
void writeFields(JsonLine& line, const MainFields& fields);
void writeResult(JsonLine& line, const CalcOutcome& outcome);
void writeChecks(JsonLine& line, const Checks& checks);
void writeInstall(JsonLine& line, const InstallSize& install);

// The keys of the carried columns named `names`, one each: a name met again becomes the name
// with "_2", "_3"... after it, the first such key that no column is named and no key took.
std::vector<std::string> distinctKeys(std::span<const std::string_view> names);

}  // namespace cablecalc::cli
