#pragma once
// The project file: the main window's inputs in 11 CR LF lines (the project name,
// the seven number texts, then the supply, laying and cable indexes), and, only when
// one is set, a line "Checks" and six more for the checks' inputs, which a reader of 11 lines never sees.

#include "core/mainfields.h"

#include <cstddef>
#include <string>

namespace cablecalc {

// The file's bytes for these fields: texts unchanged, indexes in decimal.
std::string projectFileText(const MainFields& fields);

// The most of line 1 that is read: as much as the window's one-line field holds.
// The rest of a longer line is read past without being kept.
inline constexpr std::size_t MaxProjectNameLength = 32767;

// Replaces the file at `path` whole with these lines, through the file layer's replaceFile
// (atomically where the folder allows, in place where only the file may be written).
// Failures throw IoError.
void WriteProjectFile(const std::string& path, const MainFields& fields);

// Reads the file into `fields` field by field, so what was set before a failure
// stays set. Numbers come back in the general real-number form;
// a blank number line reads as an empty field, a missing one as 0; a different
// supply rebuilds the cable list; radio indexes are held to the groups (below 0:
// none, beyond the last: the last); a cable index outside the list selects none.
// The checks' lines, read by the same rules but for their indexes (one outside the
// choices is not given), default to not given when absent.
// Failures throw IoError.
void ReadProjectFile(const std::string& path, MainFields& fields);

}  // namespace cablecalc
