#pragma once
// cablesize's messages on standard error. Each is written whole in one write, so messages of
// programs that share a terminal or a log do not mix mid-line; no stream is set up for them.

#include <string_view>

namespace cablecalc::cli {

// Writes `text` as it is to standard error; a failure to write there is reported nowhere.
void writeStandardError(std::string_view text);
// A message: "cablesize: " and the text on a line.
void writeMessage(std::string_view text);
// A failure's message (as writeMessage); returns `status`.
int reportFailure(std::string_view text, int status);
// A usage error: the failure's line and a hint to --help; returns Usage.
int usageError(std::string_view text);

}  // namespace cablecalc::cli
