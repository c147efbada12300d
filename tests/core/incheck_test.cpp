// The three input checks.

#include "core/incheck.h"

#include <gtest/gtest.h>

using namespace cablecalc;

// Pins down the three input checks by example. IsRealText accepts only unsigned digits with at
// most one point, so the empty text and a lone point both pass, while signs, blanks, exponents,
// commas and a second point fail. InRange takes the value, then the upper bound, then the lower
// bound, and both bounds count as inside. IsFilled accepts any non-empty text, blanks included.
TEST(IsRealText, AcceptsDigitsAndOnePoint) {
    for (const char* ok : {"", "0", "123", ".5", "5.", "1.5", ".", "007", "00.100"})
        EXPECT_TRUE(IsRealText(ok)) << '"' << ok << '"';
}

TEST(IsRealText, RejectsEverythingElse) {
    for (const char* bad : {"+1", "-1", " 1", "1 ", "1e5", "1E5", "1,5", "1.2.3", "..", "abc", "1x", "\t1"})
        EXPECT_FALSE(IsRealText(bad)) << '"' << bad << '"';
}

TEST(InRange, BothBoundsBelongToTheRange) {
    EXPECT_TRUE(InRange(0, 1, 0));
    EXPECT_TRUE(InRange(1, 1, 0));
    EXPECT_TRUE(InRange(0.5, 1, 0));
    EXPECT_FALSE(InRange(1.0000001, 1, 0));
    EXPECT_FALSE(InRange(-0.0000001, 1, 0));
    // Value, then the upper bound, then the lower bound.
    EXPECT_FALSE(InRange(0.5, 0, 1));
}

TEST(IsFilled, BlanksCount) {
    EXPECT_TRUE(IsFilled(" "));
    EXPECT_TRUE(IsFilled("report"));
    EXPECT_FALSE(IsFilled(""));
}
