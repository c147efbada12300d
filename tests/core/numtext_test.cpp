// Number texts: the forms written and the grammars read.

#include "core/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>

using namespace cablecalc;

// The cases pin the general form: at most 15 significant digits with trailing zeros dropped.
// Decimal exponents from -4 to 14 print plain; others print as a mantissa with an upper case E, so
// 0.00001 gives 1E-5. 999999999999999.9 rounds at 15 digits to 1.00000000000000e15, whose exponent
// 15 leaves the plain range.
TEST(FormatGeneral, Forms) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {180.4272517321016, "180.427251732102"},
        {4.9125, "4.9125"},
        {20, "20"},
        {0.00015, "0.00015"},
        {0.00001, "1E-5"},
        {0.0001, "0.0001"},
        {0, "0"},
        {-0.0, "0"},
        {2.65625, "2.65625"},
        {1e15, "1E15"},
        {999999999999999.0, "999999999999999"},
        {123456789012345678.0, "1.23456789012346E17"},
        {0.000099999999999999999, "0.0001"},  // rounds up into the plain range
        {0.80, "0.8"},
        {7, "7"},
        {-12.5, "-12.5"},
        {0.1 + 0.2, "0.3"},
        {1.5e-300, "1.5E-300"},
        {4.912500000000001, "4.9125"},
        // One step below a power of ten: the rounding carries into a new leading digit.
        {0.9999999999999999, "1"},
        {99.99999999999999, "100"},
        {0.7 + 0.2 + 0.1, "1"},
        {-0.9999999999999999, "-1"},
        {999999999999999.9, "1E15"},  // and out of the plain range
        {9.999999999999999e-5, "0.0001"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

TEST(ParseFieldNumber, DigitsAndOnePoint) {
    // The field grammar takes only digits with at most one point, so a lone point reads as zero;
    // signs, spaces, exponents and commas are refused.
    EXPECT_EQ(parseFieldNumber("12.5"), 12.5);
    EXPECT_EQ(parseFieldNumber("007"), 7.0);
    EXPECT_EQ(parseFieldNumber("."), 0.0);
    EXPECT_EQ(parseFieldNumber(".5"), 0.5);
    EXPECT_EQ(parseFieldNumber("5."), 5.0);
    EXPECT_EQ(parseFieldNumber("0.1"), 0.1);
    for (const char* bad : {"", "1.2.3", "-1", "+1", " 1", "1 ", "1e5", "1,5", "abc"})
        EXPECT_FALSE(parseFieldNumber(bad).has_value()) << '"' << bad << '"';
}

TEST(ParseFieldNumber, BeyondTheDoubleRangeIsNoNumber) {
    // A 401 digit integer overflows a double and is refused, while a value below the smallest
    // subnormal reads as zero rather than failing.
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_FALSE(parseFieldNumber(huge).has_value());
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const auto value = parseFieldNumber(tiny);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
}

TEST(ParseFieldNumber, RoundTripsTheGeneralForm) {
    // Reading the formatted text back must give the same double as std::stod gives for it.
    for (const double v : {180.4272517321016, 0.00015, 4.9125, 123.456, 99999.0})
        EXPECT_EQ(parseFieldNumber(formatGeneral(v)), std::stod(formatGeneral(v)));
}

namespace {

// The general form built on the C library's correctly rounded "%.14e".
std::string referenceGeneral(double value) {
    // Zero returns early, which also maps negative zero to 0 since -0.0 compares equal to 0.
    if (value == 0) return "0";
    char buf[40];
    // The %.14e form has one digit before the point and 14 after, so 180.4272517321016 becomes
    // 1.80427251732102e+02.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string text(buf);
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    // Dropping the point leaves the digit string, 180427251732102 in the example, with exponent 2
    // read by atoi after the e.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        // For 0.00015 the digits are 15 and the exponent -4, giving 0. then three zeros then 15.
        if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        // intLen digits sit before the point: 20 has digits 2 and intLen 2, so it is padded to 20,
        // while 180.427251732102 splits after its third digit.
        const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intLen) return out + digits + std::string(intLen - digits.size(), '0');
        return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
    // std::to_string writes a minus sign but never a plus, so 1e-5 gives 1E-5 and 1e15 gives 1E15.
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exponent);
}

}  // namespace

TEST(FormatGeneral, AgreesWithTheCLibraryRounding) {
    // The fixed seed gives the same 400000 values on each run, and n % 4 cycles through the four
    // kinds of value.
    std::mt19937_64 rng(2026);
    // Any bit pattern, values of everyday size, 16-digit decimals near a rounding tie, exact ties.
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_real_distribution<double> everyday(0, 100000);
    std::uniform_int_distribution<std::int64_t> sixteen(1000000000000000, 9999999999999999);
    std::uniform_int_distribution<int> scale(-30, 30);
    std::uniform_int_distribution<std::int64_t> thirteen(1000000000000, 9999999999999);
    std::uniform_int_distribution<int> eighths(0, 3);
    for (int n = 0; n < 400000; ++n) {
        double v = 0;
        switch (n % 4) {
            // 13 digits and an odd number of eighths: 16 digits ending in 5, an exact tie.
            case 3: v = static_cast<double>(thirteen(rng)) + (2 * eighths(rng) + 1) / 8.0; break;
            // Random bits include infinities and NaNs, which the isfinite check skips, as well as
            // subnormals.
            case 0: v = std::bit_cast<double>(bits(rng)); break;
            case 1: v = everyday(rng); break;
            // Dividing by ten and adding 5 forces a last digit of 5, so 1234567890123456 becomes
            // 1234567890123455, which is near a tie at the 15th digit once scaled.
            case 2: v = static_cast<double>(sixteen(rng) / 10 * 10 + 5) * std::pow(10.0, scale(rng)); break;
        }
        if (!std::isfinite(v)) continue;
        // Hexfloat output shows the exact bits of a failing value, which decimal output could
        // round away.
        ASSERT_EQ(formatGeneral(v), referenceGeneral(v)) << std::hexfloat << v;
    }
}

TEST(FormatFixed, RoundsAndPads) {
    struct Case {
        double value;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {12.3456, 9, "   12.346"}, {0.0005001, 9, "    0.001"},
        {-3.25, 9, "   -3.250"},   {1e20, 9, "100000000000000000000.000"},
        {2.5, 2, "2.500"},         {999.9996, 2, "1000.000"},
    };
    // Three decimals are padded on the left to the width but never cut, so 1e20 runs past width 9
    // and 999.9996 rounds up to 1000.000.
    for (const Case& c : cases) EXPECT_EQ(formatFixed(c.value, c.width, 3), c.text) << c.value;
}

TEST(ParseProjectFileNumber, RealTexts) {
    // The project file grammar adds signs, exponents in either case and a leading or trailing
    // point. It still refuses a lone point, inf, nan, hex, a comma and an exponent as large as
    // 99999999999.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"75", 75},
        {"0.80", 0.8},
        {"007", 7},
        {"+1e3", 1000},
        {"-2.5E-2", -0.025},
        {"5E-5", 0.00005},
        {".5", 0.5},
        {"5.", 5},
        {"1e-400", 0},  // below the double range: zero
        {"1e400", std::nullopt},
        {"123456789e99999999999", std::nullopt},
        {"12,5", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {".", std::nullopt},
        {"--1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseProjectFileNumber(c.text), c.value);
    }
}

TEST(ParseProjectFileInteger, IntegerTexts) {
    // Values must fit 32 bits. Hex follows $ or 0x with any sign before it, so -$80000000 is the
    // minimum but $80000000 is refused. The minimum is written -2147483647 - 1 because 2147483648
    // alone does not fit an int.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$FF", 255},
        {"$7fffffff", 2147483647},
        {"-$80000000", -2147483647 - 1},
        {"$80000000", std::nullopt},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$G", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseProjectFileInteger(c.text), c.value);
    }
}

TEST(ParseResultNumber, PlainAndScientificFormsWithOneOverflowRule) {
    // The result grammar reads only what the general form writes: an upper case E and no plus
    // sign. A lone point still reads as 0, and 5.E2 reads as 500.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"180.427251732102", 180.427251732102},
        {"1.5E-6", 1.5e-6},
        {"1.5E20", 1.5e20},
        {"-12.5", -12.5},
        {"-1E-5", -1e-5},
        {".", 0.0},
        {"5.E2", 500.0},
        {"1E-400", 0.0},          // too small to hold
        {"1E400", std::nullopt},  // beyond the double range
        {"1E", std::nullopt},
        {"E5", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e5", std::nullopt},
        {"1E+5", std::nullopt},
        {"+1", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseResultNumber(c.text), c.value);
    }
}

TEST(NumberGrammars, AgreeOnWhatLiesBeyondTheDoubleRange) {
    // All three number readers refuse the same overflowing text and read the same underflowing
    // text as zero.
    const std::string huge = "1" + std::string(400, '0');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_FALSE(parseFieldNumber(huge).has_value());
    EXPECT_FALSE(parseProjectFileNumber(huge).has_value());
    EXPECT_FALSE(parseResultNumber(huge).has_value());
    EXPECT_EQ(parseFieldNumber(tiny), 0.0);
    EXPECT_EQ(parseProjectFileNumber(tiny), 0.0);
    EXPECT_EQ(parseResultNumber(tiny), 0.0);
}

TEST(IsFieldNumberText, DigitsAndAtMostOnePoint) {
    // Unlike parseFieldNumber, the empty text passes here; the other texts follow the same rule of
    // digits and at most one point.
    for (const char* good : {"", "1", "12.5", ".", ".5", "5.", "007"}) EXPECT_TRUE(isFieldNumberText(good)) << good;
    for (const char* bad : {"1.2.3", "..", "-1", "+1", " 1", "1e5", "1,5", "a"})
        EXPECT_FALSE(isFieldNumberText(bad)) << bad;
}
