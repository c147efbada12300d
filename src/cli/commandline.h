#pragma once
// The command line: the options cablesize takes, read by the parser, or read at once when
// the line is an ordinary calculation's.

#include "cli/options.h"

#include <iosfwd>
#include <variant>

namespace cablecalc::cli {

// The options the command line asks for, or the exit status when it asks for none:
// --help and --version answered on `out`, a usage error reported on standard error.
std::variant<Options, int> commandLineOptions(int argc, const char* const* argv, std::ostream& out);

// The same, always through the parser.
std::variant<Options, int> parsedOptions(int argc, const char* const* argv, std::ostream& out);

}  // namespace cablecalc::cli
