#include "core/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>

namespace cablecalc {

namespace {

// A decimal: digits[0..count) with no trailing zeros, the first one at 10^exponent.
struct Digits {
    char digits[20];
    std::size_t count = 0;
    int exponent = 0;
};

// Reads the scientific form of to_chars: d[.ddd]e[+-]x.
Digits readScientific(const char* begin, const char* end) {
    Digits d;
    const char* e = std::find(begin, end, 'e');
    for (const char* p = begin; p < e; ++p)
        if (*p != '.') d.digits[d.count++] = *p;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    std::from_chars(e[1] == '+' ? e + 2 : e + 1, end, d.exponent);
    return d;
}

// |value| rounded to 15 significant digits, as printf's "%.14e" rounds it.
Digits roundTo15(double magnitude) {
    char buf[40];
    auto exact = [&] {
        return readScientific(buf, std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr);
    };
    // A normal double is closer to its shortest form than 15 digits can tell apart. So that form,
    // when it has at most 15 digits, is the rounding itself; with 16 or 17 it rounds to the same
    // 15 digits as the exact value does, save when its 16th and last digit is a 5: a tie that
    // only the exact value can settle.
    if (magnitude < std::numeric_limits<double>::min()) return exact();
    Digits d = readScientific(buf, std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific).ptr);
    if (d.count <= 15) return d;
    if (d.count == 16 && d.digits[15] == '5') return exact();
    const bool up = d.digits[15] >= '5';
    d.count = 15;
    if (up) {
        std::size_t i = d.count;
        while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
        if (i == 0) {
            d.digits[0] = '1';
            ++d.exponent;
        } else {
            ++d.digits[i - 1];
        }
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return d;
}

// Whole numbers below 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

std::string formatGeneral(double value, char separator) {
    if (value == 0) return "0";
    if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");

    const Digits d = roundTo15(std::fabs(value));
    const int exponent = d.exponent;
    char out[48];
    std::size_t n = 0;
    auto put = [&](char ch) { out[n++] = ch; };
    auto putDigits = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) put(d.digits[i]);
    };
    if (value < 0) put('-');
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            put('0');
            put(separator);
            for (int i = 0; i < -exponent - 1; ++i) put('0');
            putDigits(0, d.count);
        } else {
            const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
            if (d.count <= intLen) {
                putDigits(0, d.count);
                for (std::size_t i = d.count; i < intLen; ++i) put('0');
            } else {
                putDigits(0, intLen);
                put(separator);
                putDigits(intLen, d.count);
            }
        }
    } else {
        put(d.digits[0]);
        if (d.count > 1) {
            put(separator);
            putDigits(1, d.count);
        }
        put('E');
        n = static_cast<std::size_t>(std::to_chars(out + n, out + sizeof out, exponent).ptr - out);
    }
    return std::string(out, n);
}

std::optional<double> parseDecimal(std::string_view text, char separator) {
    if (text.empty()) return std::nullopt;
    std::uint64_t mantissa = 0;  // the digits as a whole number, while at most 19 of them count
    int significant = 0;
    int fractionDigits = 0;
    bool separatorSeen = false;
    for (const char ch : text) {
        if (ch >= '0' && ch <= '9') {
            if (separatorSeen) ++fractionDigits;
            if (significant > 0 || ch != '0') ++significant;
            if (significant <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(ch - '0');
        } else if (ch == separator && !separatorSeen) {
            separatorSeen = true;
        } else {
            return std::nullopt;
        }
    }
    // Both operands exact, so the one rounding of the division is the correct rounding.
    if (significant <= 15 && fractionDigits < static_cast<int>(std::size(PowersOfTen)))
        return static_cast<double>(mantissa) / PowersOfTen[fractionDigits];

    // The text as from_chars reads it: a leading 0 (so a lone separator reads as 0), the
    // separator as a point, no point at the end.
    std::string plain(1, '0');
    plain.reserve(text.size() + 1);
    for (const char ch : text) plain += ch == separator ? '.' : ch;
    if (plain.back() == '.') plain.pop_back();
    const bool nonZeroInteger = plain.substr(0, plain.find('.')).find_first_not_of('0') != std::string::npos;

    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (nonZeroInteger) return std::nullopt;  // beyond the double range
        return 0.0;                               // too small to hold: underflows to zero
    }
    if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    return value;
}

std::string notANumberText(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

}  // namespace cablecalc
