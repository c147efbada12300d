#pragma once
// Number texts: the general real-number form and the locale's text-to-real conversion.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cablecalc {

// 15 significant digits, trailing zeros dropped; plain from 0.0001 up to below 1e15,
// otherwise scientific ("1E-5", "1.5E20"). `separator` is the locale's decimal separator.
std::string formatGeneral(double value, char separator = '.');
// The same text written at `out`, which has room for GeneralRoom chars; returns its end.
inline constexpr std::size_t GeneralRoom = 32;
char* writeGeneral(char* out, double value, char separator = '.');

// Optional digits, an optional separator, optional digits; nothing else. The empty
// text is no number, a lone separator is 0. A value beyond the double range is no number.
std::optional<double> parseDecimal(std::string_view text, char separator = '.');

// The conversion error's text for a text that is not a number.
std::string notANumberText(std::string_view text);

}  // namespace cablecalc
