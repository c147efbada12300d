#pragma once
// An ordinary calculation's command line, read at once.

#include "cli/options.h"

#include <optional>

namespace cablecalc::cli {

// The options of an ordinary calculation, read without the parser, whose set-up costs
// several times the calculation: every argument is an option of one calculation (a field,
// --project, --append, --format) with a plain value, "--power 100" or "--power=100".
// Anything else (--help, a schedule, a mistake, a value that is empty or begins with '-'
// or '[') gives nothing, and the parser reads the line; it reads plain values alike.
std::optional<Options> plainOptions(int argc, const char* const* argv);

}  // namespace cablecalc::cli
