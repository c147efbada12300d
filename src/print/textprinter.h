#pragma once
// The system's default printer driven as a line-oriented text device: one print job
// per call, its text sent as plain text. No title, font or page settings are given.

#include <string_view>

namespace cablecalc {

inline constexpr const char* NoDefaultPrinterText = "No default printer";

// Prints `text` as one job on the default printer. Fails with cablecalc::Error when
// there is no default printer, the job or its document is refused, or sending fails;
// a job that was begun is then cancelled, so nothing half printed comes out.
void printText(std::string_view text);

}  // namespace cablecalc
