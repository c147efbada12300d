#pragma once
// Saving a whole file: the project file and the schedule are saved this way.

#include <string>
#include <string_view>

namespace cablecalc {

// Replaces the file at `path` with `text`: the text goes to a temporary file in the same
// folder that is synced and renamed over the target, so a failure leaves the old file as it
// was and no temporary file behind. Where the folder's permissions forbid that (a folder we
// may not write, or a sticky one and someone else's file) but the file may be written, the
// file is rewritten in place: the whole text in one write, then cut to its length and synced;
// a failure then puts the old bytes back where it can. A device or other special file is
// written in place. Failures throw IoError.
void replaceFile(const std::string& path, std::string_view text);

}  // namespace cablecalc
