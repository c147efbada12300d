#pragma once
// Every number text the program reads or writes: the forms it writes and the grammars it
// reads (a typed field, a project file's number, a result field), always with the point.
// One rule for every grammar: a number beyond the double range is no number, one too small
// to hold reads as zero.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cablecalc {

// 15 significant digits, trailing zeros dropped; plain from 0.0001 up to below 1e15,
// otherwise scientific ("1E-5", "1.5E20"). Results, project files, the working.
std::string formatGeneral(double value);
// The same text written at `out`, which has room for GeneralRoom chars; returns its end.
inline constexpr std::size_t GeneralRoom = 32;
char* writeGeneral(char* out, double value);
// Fixed-point with `decimals` digits after the point, padded on the left with blanks to
// `width`; a longer number is written in full. The report.
std::string formatFixed(double value, int width, int decimals);
// Rounded to four significant digits, then in the general form: the chart's labels, enough to
// read a bar (the sheet has every digit).
std::string formatBrief(double value);

// A typed field: digits and at most one point, nothing else (the empty text passes).
bool isFieldNumberText(std::string_view text);
// A typed field's number: the grammar above, but the empty text is no number; a lone point is 0.
std::optional<double> parseFieldNumber(std::string_view text);
// A project file's real: optional sign, digits with an optional fraction, optional exponent.
std::optional<double> parseProjectFileNumber(std::string_view text);
// A project file's integer: optional sign, then decimal digits or hexadecimal after "$" or
// "0x", within the signed 32-bit range.
std::optional<std::int32_t> parseProjectFileInteger(std::string_view text);
// A result field as the Calculate command writes it: an optional minus, a typed field's
// number, and an optional "E" with an optional minus and digits ("180.427251732102", "1.5E-6").
std::optional<double> parseResultNumber(std::string_view text);

// The conversion error's text for a text that is not a number.
std::string notANumberText(std::string_view text);

}  // namespace cablecalc
