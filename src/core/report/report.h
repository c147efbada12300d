#pragma once
// The calculation report: 21 lines of the main window's inputs and results, in the
// printer layout (an 8-blank margin, wider rules) or the file layout (no margin).

#include "core/mainfields.h"

#include <string>
#include <string_view>

namespace cablecalc {

enum class ReportLayout { Printer, File };

// Written before a report that is appended to a file that exists: two line breaks.
inline constexpr std::string_view ReportSeparator = "\r\n\r\n";

// The whole report, every line ended by CR LF, composed before anything is written so
// that a failure leaves nothing half done. Fails with cablecalc::Error at the first value,
// in line order, that cannot be read: a supply or laying with no item chosen (lines 12,
// 13), no cable selected (line 14), no number in `current` (line 18) or `DU2` (line 21).
std::string composeReport(const MainFields& fields, ReportLayout layout);

// Reads a number in the form the Calculate command writes into a result field: plain
// ("180.427251732102") or scientific ("1.5E-6").
// Throws cablecalc::Error with the conversion error when the text holds no number.
double readResultNumber(std::string_view text);

}  // namespace cablecalc
