// Number texts: the general real-number form and the locale's decimal conversion.

#include "core/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
