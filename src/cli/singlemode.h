#pragma once
// One cable: the window's start state, the command line applied, one Calculate command.

#include "cli/options.h"
#include "core/mainfields.h"

#include <iosfwd>

namespace cablecalc::cli {

// The fields as the command line sets them up (project file first, then the options).
// Throws cablecalc::Error when the project file cannot be read or a choice is out of range.
MainFields fieldsFromOptions(const Options& options);
// The field options on top of `fields`: texts, then supply, laying, cable.
void applyOptions(const Options& options, MainFields& fields);
// The supply, laying and cable options alone; throws ChoiceOutOfRange for an index outside
// the admitted choices (the cable's within the list of the supply in force).
void applyChoices(const Options& options, MainFields& fields);

// Sizes the cable and writes what the format asks for to `out`; whoever owns `out` flushes
// it and checks that it went out. A failure goes to `err`; returns the exit status.
int runSingle(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace cablecalc::cli
