#pragma once
// The project file: the main window's inputs in 11 CR LF lines (the project name,
// the seven number texts, then the supply, laying and cable indexes).

#include "core/mainfields.h"

#include <string>

namespace cablecalc {

// The file's bytes for these fields: texts unchanged, indexes in decimal.
std::string projectFileText(const MainFields& fields);

// Replaces the file at `path` whole: the lines go to a temporary file in the same
// folder that is synced and renamed over the target, so a failure leaves the old
// file as it was and no temporary file behind. A device or other special file is
// written in place. Failures throw IoError.
void WriteProjectFile(const std::string& path, const MainFields& fields);

// Reads the file into `fields` field by field, so what was set before a failure
// stays set. Numbers come back in the general real-number form with `separator`;
// a blank number line reads as an empty field, a missing one as 0; a different
// supply rebuilds the cable list; radio indexes are held to the groups (below 0:
// none, beyond the last: the last); a cable index outside the list selects none.
// Failures throw IoError.
void ReadProjectFile(const std::string& path, MainFields& fields, char separator);

}  // namespace cablecalc
