// Number texts: the general real-number form and the locale's decimal conversion.

#include "core/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

using namespace cablecalc;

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
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

TEST(FormatGeneral, UsesTheGivenSeparator) {
    EXPECT_EQ(formatGeneral(180.4272517321016, ','), "180,427251732102");
    EXPECT_EQ(formatGeneral(1.5e20, ','), "1,5E20");
    EXPECT_EQ(formatGeneral(20, ','), "20");
}

TEST(ParseDecimal, PointLocale) {
    EXPECT_EQ(parseDecimal("12.5"), 12.5);
    EXPECT_EQ(parseDecimal("007"), 7.0);
    EXPECT_EQ(parseDecimal("."), 0.0);
    EXPECT_EQ(parseDecimal(".5"), 0.5);
    EXPECT_EQ(parseDecimal("5."), 5.0);
    EXPECT_EQ(parseDecimal("0.1"), 0.1);
    for (const char* bad : {"", "1.2.3", "-1", "+1", " 1", "1 ", "1e5", "1,5", "abc"})
        EXPECT_FALSE(parseDecimal(bad).has_value()) << '"' << bad << '"';
}

TEST(ParseDecimal, CommaLocaleRejectsThePoint) {
    EXPECT_EQ(parseDecimal("12,5", ','), 12.5);
    EXPECT_EQ(parseDecimal(",", ','), 0.0);
    EXPECT_EQ(parseDecimal("400", ','), 400.0);
    EXPECT_FALSE(parseDecimal("12.5", ',').has_value());
    EXPECT_FALSE(parseDecimal(".", ',').has_value());
}

TEST(ParseDecimal, BeyondTheDoubleRangeIsNoNumber) {
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_FALSE(parseDecimal(huge).has_value());
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const auto value = parseDecimal(tiny);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, 0.0);
}

TEST(ParseDecimal, RoundTripsTheGeneralForm) {
    for (const double v : {180.4272517321016, 0.00015, 4.9125, 123.456, 99999.0})
        EXPECT_EQ(parseDecimal(formatGeneral(v)), std::stod(formatGeneral(v)));
}

namespace {

// The general form built on the C library's correctly rounded "%.14e".
std::string referenceGeneral(double value) {
    if (value == 0) return "0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    std::string text(buf);
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intLen) return out + digits + std::string(intLen - digits.size(), '0');
        return out + digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(exponent);
}

}  // namespace

TEST(FormatGeneral, AgreesWithTheCLibraryRounding) {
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
            case 0: v = std::bit_cast<double>(bits(rng)); break;
            case 1: v = everyday(rng); break;
            case 2: v = static_cast<double>(sixteen(rng) / 10 * 10 + 5) * std::pow(10.0, scale(rng)); break;
        }
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(formatGeneral(v), referenceGeneral(v)) << std::hexfloat << v;
    }
}
