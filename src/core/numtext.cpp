#include "core/numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace cablecalc {

namespace {

// A decimal: digits[0..count) with no trailing zeros, the first one at 10^exponent.
struct Digits {
    char digits[20];
    std::size_t count = 0;
    int exponent = 0;
};

// Reads the scientific form of to_chars: d[.ddd]e, a sign, two or more digits.
Digits readScientific(const char* p, const char* end) {
    Digits d;
    d.digits[d.count++] = *p++;
    if (*p == '.')
        for (++p; *p != 'e'; ++p) d.digits[d.count++] = *p;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    const bool negative = p[1] == '-';
    for (p += 2; p < end; ++p) d.exponent = d.exponent * 10 + (*p - '0');
    if (negative) d.exponent = -d.exponent;
    return d;
}

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t Digits15 = 100000000000000;  // 10^14: the smallest 15-digit number

constexpr auto WidePowersOfTen = [] {
    std::array<Wide, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

// The 15 digits of 10^14 <= q < 10^15, two at a time from a table.
void writeDigits15(std::uint64_t q, char* digits) {
    static constexpr auto Pairs = [] {
        std::array<char, 200> pairs{};
        for (std::size_t i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char>('0' + i / 10);
            pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
        return pairs;
    }();
    // 7 + 8 digits, each part in narrow arithmetic.
    auto high = static_cast<std::uint32_t>(q / 100000000);
    auto low = static_cast<std::uint32_t>(q % 100000000);
    for (int i = 13; i >= 7; i -= 2, low /= 100) std::memcpy(digits + i, &Pairs[2 * (low % 100)], 2);
    digits[6] = static_cast<char>('0' + high % 10);
    high /= 10;
    for (int i = 4; i >= 0; i -= 2, high /= 100) std::memcpy(digits + i, &Pairs[2 * (high % 100)], 2);
}

// |value| rounded to 15 significant digits, exactly as printf's "%.14e" rounds (ties to even),
// by whole-number arithmetic: magnitude * 10^k = num / den. False when that outgrows 128 bits.
bool roundTo15Exactly(double magnitude, Digits& d) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    if (biased == 0) return false;  // subnormal
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int binary = biased - 1075;  // magnitude = mantissa * 2^binary
    // floor(log10(magnitude)) or near it: corrected below.
    int exponent = ((binary + 52) * 1233) >> 12;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - exponent;
        if (k > 22 || k < -38 || binary > 0 || binary < -126) return false;  // beyond 128 bits
        Wide quotient, remainder, half;
        bool tie;
        if (k >= 0) {  // num = mantissa * 10^k < 2^127, den = 2^-binary
            const Wide num = mantissa * WidePowersOfTen[static_cast<std::size_t>(k)];
            const int shift = -binary;
            quotient = shift ? num >> shift : num;
            remainder = shift ? num & ((Wide{1} << shift) - 1) : 0;
            half = shift ? Wide{1} << (shift - 1) : 0;
            tie = shift && remainder == half;
        } else {  // num = mantissa, den = 10^-k * 2^-binary
            const Wide den = WidePowersOfTen[static_cast<std::size_t>(-k)] << -binary;
            quotient = mantissa / den;
            remainder = mantissa % den;
            half = den / 2;  // den is even
            tie = remainder == half;
        }
        if (quotient >= 10 * Digits15) {
            ++exponent;
            continue;
        }
        if (quotient < Digits15) {
            --exponent;
            continue;
        }
        auto q = static_cast<std::uint64_t>(quotient);
        if (remainder > half || (tie && (q & 1))) ++q;
        if (q == 10 * Digits15) {
            q = Digits15;
            ++exponent;
        }
        writeDigits15(q, d.digits);
        d.count = 15;
        while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
        d.exponent = exponent;
        return true;
    }
    return false;
}

// |value| rounded to 15 significant digits, as printf's "%.14e" rounds it.
Digits roundTo15(double magnitude) {
    Digits d;
    if (roundTo15Exactly(magnitude, d)) return d;
    char buf[40];
    return readScientific(buf, std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14).ptr);
}

// Whole numbers below 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The decimal exponent of the leading significant digit of an unsigned decimal text
// (digits, a point, an exponent) whose digits are not all zero; saturated far beyond
// any double's range.
long leadingExponent(std::string_view text) {
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        for (const char ch : digits)
            if (exponent < 100000) exponent = exponent * 10 + (ch - '0');
        if (negative) exponent = -exponent;
    }
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) return static_cast<long>(whole.size() - firstWhole) - 1 + exponent;
    if (point == std::string_view::npos) return 0;
    const std::size_t firstFraction = mantissa.find_first_not_of('0', point + 1);
    if (firstFraction == std::string_view::npos) return 0;
    return -static_cast<long>(firstFraction - point) + exponent;
}

// An unsigned decimal text read whole by from_chars, with the one rule for what lies outside
// the double range: beyond its top the text is no number, below its bottom it reads as zero.
std::optional<double> convert(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (leadingExponent(text) > 0) return std::nullopt;
        return 0.0;
    }
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

char* writeGeneral(char* out, double value) {
    auto put = [&](char ch) { *out++ = ch; };
    if (value == 0) {
        put('0');
        return out;
    }
    if (!std::isfinite(value)) {
        const std::string_view text = std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF");
        return std::copy(text.begin(), text.end(), out);
    }

    const Digits d = roundTo15(std::fabs(value));
    const int exponent = d.exponent;
    auto putDigits = [&](std::size_t from, std::size_t to) { out = std::copy(d.digits + from, d.digits + to, out); };
    if (value < 0) put('-');
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            put('0');
            put('.');
            out = std::fill_n(out, -exponent - 1, '0');
            putDigits(0, d.count);
        } else {
            const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
            if (d.count <= intLen) {
                putDigits(0, d.count);
                out = std::fill_n(out, intLen - d.count, '0');
            } else {
                putDigits(0, intLen);
                put('.');
                putDigits(intLen, d.count);
            }
        }
    } else {
        put(d.digits[0]);
        if (d.count > 1) {
            put('.');
            putDigits(1, d.count);
        }
        put('E');
        out = std::to_chars(out, out + 8, exponent).ptr;
    }
    return out;
}

std::string formatGeneral(double value) {
    char text[GeneralRoom];
    return std::string(text, writeGeneral(text, value));
}

std::string formatFixed(double value, int width, int decimals) {
    // to_chars, unlike printf, writes a point whatever the C locale says.
    char digits[400];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    const auto padding = width > static_cast<int>(length) ? static_cast<std::size_t>(width) - length : 0;
    return std::string(padding, ' ') + std::string(digits, length);
}

std::string formatBrief(double value) {
    if (value == 0 || !std::isfinite(value)) return formatGeneral(value);
    const double unit = std::pow(10, std::floor(std::log10(std::fabs(value))) - 3);
    return formatGeneral(std::round(value / unit) * unit);
}

bool isFieldNumberText(std::string_view text) {
    bool pointSeen = false;
    for (const char ch : text) {
        if (ch == '.' && !pointSeen)
            pointSeen = true;
        else if (!isDigit(ch))
            return false;
    }
    return true;
}

std::optional<double> parseFieldNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t mantissa = 0;  // the digits as a whole number: exact while there are at most 19
    int digits = 0;
    int fractionDigits = 0;
    bool pointSeen = false;
    for (const char ch : text) {
        const unsigned digit = static_cast<unsigned char>(ch) - unsigned{'0'};
        if (digit <= 9) {
            mantissa = mantissa * 10 + digit;
            ++digits;
            fractionDigits += pointSeen;
        } else if (ch == '.' && !pointSeen) {
            pointSeen = true;
        } else {
            return std::nullopt;
        }
    }
    // A whole number up to 2^53 and a power of ten up to 10^22 are exact doubles, so the one
    // rounding of the division is the correct rounding of the decimal.
    if (digits <= 19 && mantissa <= (std::uint64_t{1} << 53) &&
        fractionDigits < static_cast<int>(std::size(PowersOfTen)))
        return fractionDigits ? static_cast<double>(mantissa) / PowersOfTen[fractionDigits]
                              : static_cast<double>(mantissa);  // dividing by 1 changes nothing

    // The text as from_chars reads it: a leading 0 (so a lone point reads as 0), no point
    // at the end.
    std::string plain(1, '0');
    plain.reserve(text.size() + 1);
    plain += text;
    if (plain.back() == '.') plain.pop_back();
    return convert(plain);
}

std::optional<double> parseProjectFileNumber(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (digits == 0) return std::nullopt;

    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t expStart = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i == expStart) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const auto value = convert(text.substr(mantissaStart));
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

std::optional<std::int32_t> parseProjectFileInteger(std::string_view text) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int base = 10;
    if (text.substr(i, 1) == "$") {
        base = 16;
        i += 1;
    } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    if (i == text.size()) return std::nullopt;

    const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = base == 16 ? hexValue(text[i]) : (isDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<double> parseResultNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    if (mantissa.empty() || !isFieldNumberText(mantissa)) return std::nullopt;

    std::string plain = "0";  // a lone point reads as 0
    plain += mantissa;
    if (plain.back() == '.') plain.pop_back();
    if (e != std::string_view::npos) {
        std::string_view exponent = text.substr(e + 1);
        const bool negativeExponent = !exponent.empty() && exponent.front() == '-';
        if (negativeExponent) exponent.remove_prefix(1);
        if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        plain += negativeExponent ? "e-" : "e";
        plain += exponent;
    }
    const auto value = convert(plain);
    if (!value) return std::nullopt;
    return negative ? -*value : *value;
}

std::string notANumberText(std::string_view text) {
    constexpr std::string_view Tail = "' is not a valid floating point value";
    std::string message;
    message.reserve(1 + text.size() + Tail.size());
    message.append(1, '\'').append(text).append(Tail);
    return message;
}

}  // namespace cablecalc
