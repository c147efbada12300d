#include "core/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace cablecalc {

std::string formatGeneral(double value, char separator) {
    if (value == 0) return "0";
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");

    // Round to 15 significant digits: d.dddddddddddddde[+-]x
    char sci[32];
    const char* const sciEnd =
        std::to_chars(sci, sci + sizeof sci, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const char* e = std::find(static_cast<const char*>(sci), sciEnd, 'e');
    int exponent = 0;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, sciEnd, exponent);
    char digits[16];
    std::size_t count = 0;
    digits[count++] = sci[0];
    for (const char* p = sci + 2; p < e; ++p) digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0') --count;

    char out[48];
    std::size_t n = 0;
    auto put = [&](char ch) { out[n++] = ch; };
    auto putDigits = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) put(digits[i]);
    };
    if (value < 0) put('-');
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            put('0');
            put(separator);
            for (int i = 0; i < -exponent - 1; ++i) put('0');
            putDigits(0, count);
        } else {
            const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
            if (count <= intLen) {
                putDigits(0, count);
                for (std::size_t i = count; i < intLen; ++i) put('0');
            } else {
                putDigits(0, intLen);
                put(separator);
                putDigits(intLen, count);
            }
        }
    } else {
        put(digits[0]);
        if (count > 1) {
            put(separator);
            putDigits(1, count);
        }
        put('E');
        n = static_cast<std::size_t>(std::to_chars(out + n, out + sizeof out, exponent).ptr - out);
    }
    return std::string(out, n);
}

std::optional<double> parseDecimal(std::string_view text, char separator) {
    if (text.empty()) return std::nullopt;
    // The text as from_chars reads it: a leading 0 (so a lone separator reads as 0), the
    // separator as a point, no point at the end.
    char small[64];
    std::string large;
    char* plain = small;
    if (text.size() + 1 > sizeof small) {
        large.resize(text.size() + 1);
        plain = large.data();
    }
    std::size_t n = 0;
    plain[n++] = '0';
    bool separatorSeen = false;
    bool nonZeroInteger = false;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            if (!separatorSeen && ch != '0') nonZeroInteger = true;
            plain[n++] = ch;
        } else if (ch == separator && !separatorSeen) {
            separatorSeen = true;
            plain[n++] = '.';
        } else {
            return std::nullopt;
        }
    }
    if (plain[n - 1] == '.') --n;

    double value = 0;
    const auto [end, ec] = std::from_chars(plain, plain + n, value);
    if (ec == std::errc::result_out_of_range) {
        if (nonZeroInteger) return std::nullopt;  // beyond the double range
        return 0.0;                               // too small to hold: underflows to zero
    }
    if (ec != std::errc() || end != plain + n) return std::nullopt;
    return value;
}

std::string notANumberText(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

}  // namespace cablecalc
