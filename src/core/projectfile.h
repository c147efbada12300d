#pragma once
// The project file: the main window's inputs in 11 CR LF lines (the project name,
// the seven number texts, then the supply, laying and cable indexes).

#include "core/mainfields.h"

#include <cstddef>
#include <string>

namespace cablecalc {

// The file's bytes for these fields: texts unchanged, indexes in decimal.
std::string projectFileText(const MainFields& fields);

// The most of line 1 that is read: as much as the window's one-line field holds.
// The rest of a longer line is read past without being kept.
inline constexpr std::size_t MaxProjectNameLength = 32767;

// Replaces the file at `path` whole: the lines go to a temporary file in the same
// folder that is synced and renamed over the target, so a failure leaves the old
// file as it was and no temporary file behind. Where the folder's permissions forbid
// that (a folder we may not write, or a sticky one and someone else's file) but the
// file may be written, the file is rewritten in place: the whole text in one write,
// then cut to its length and synced; a failure then puts the old bytes back where it
// can. A device or other special file is written in place. Failures throw IoError.
void WriteProjectFile(const std::string& path, const MainFields& fields);

// Reads the file into `fields` field by field, so what was set before a failure
// stays set. Numbers come back in the general real-number form;
// a blank number line reads as an empty field, a missing one as 0; a different
// supply rebuilds the cable list; radio indexes are held to the groups (below 0:
// none, beyond the last: the last); a cable index outside the list selects none.
// Failures throw IoError.
void ReadProjectFile(const std::string& path, MainFields& fields);

}  // namespace cablecalc
