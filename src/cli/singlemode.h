#pragma once
// One cable: the window's start state, the command line applied, one Calculate command.

#include "cli/options.h"
#include "core/mainfields.h"

#include <string>

namespace cablecalc::cli {

// The fields as the command line sets them up (project file first, then the options).
// Throws cablecalc::Error when the project file cannot be read or a choice is out of range.
MainFields fieldsFromOptions(const Options& options);
// The field options on top of `fields`: texts, then supply, laying, cable.
void applyOptions(const Options& options, MainFields& fields);
// The supply, laying and cable options alone; throws ChoiceOutOfRange for an index outside
// the admitted choices (the cable's within the list of the supply in force).
void applyChoices(const Options& options, MainFields& fields);

// Sizes the cable and puts what the format asks for to standard output in `out`, for the
// caller to write. A failure is reported on standard error; returns the exit status.
int runSingle(const Options& options, std::string& out);

}  // namespace cablecalc::cli
