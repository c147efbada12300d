#pragma once
// A file name made from a text the user typed for something else (a project name), for
// a file dialog to propose.

#include <string>
#include <string_view>

namespace cablecalc {

// The longest name a Linux file system takes, in bytes.
inline constexpr std::size_t MaxFileNameBytes = 255;

// `text` (UTF-8) made one valid file name ending in `extension` (".pdf"): blanks around
// it trimmed; a slash, a mask character ('*', '?'), a double quote (which a file
// dialog reads as several names) and control characters replaced by '_'; leading dots
// dropped, so the file is not hidden; cut at a character boundary so that the whole
// name, extension kept, fits MaxFileNameBytes. `fallback` stands for a text that
// leaves nothing.
std::string fileNameFromText(std::string_view text, std::string_view extension, std::string_view fallback);

}  // namespace cablecalc
