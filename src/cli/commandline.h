#pragma once
// The command line: the options cablesize takes, read by the parser, or read at once when
// the line is an ordinary calculation's.

#include "cli/options.h"

#include <iosfwd>
#include <optional>
#include <variant>

namespace cablecalc::cli {

// The options the command line asks for, or the exit status when it asks for none:
// --help and --version answered on `out`, a usage error reported on `err`.
std::variant<Options, int> commandLineOptions(int argc, const char* const* argv, std::ostream& out,
                                              std::ostream& err);

// The same, always through the parser.
std::variant<Options, int> parsedOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The options of an ordinary calculation, read without the parser, whose set-up costs
// several times the calculation: every argument is an option of one calculation (a field,
// --project, --append, --format) with a plain value, "--power 100" or "--power=100".
// Anything else (--help, a schedule, a mistake, a value that is empty or begins with '-'
// or '[') gives nothing, and the parser reads the line; it reads plain values alike.
std::optional<Options> plainOptions(int argc, const char* const* argv);

}  // namespace cablecalc::cli
