/*
 * Checks the number helpers: the whole-number test, grouping by thousands, and rounding to a fixed
 * number of digits as text or as a value. The tables concentrate on edges where a simple
 * implementation goes wrong, such as the limits of int, values next to a rounding tie, and NaN or
 * infinity.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ui/BMUtils.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(BMUtilsCheckInteger, TrueExactlyForFiniteWholeNumbers) {
    struct Case {
        double n;
        bool whole;
    };
    // 1e300 is whole but fits no integer type, so a cast cannot decide it. 4503599627370495.5 lies
    // just below 2^52, where a double can still hold a half. 0.49999999999999994 is the largest
    // double under 0.5, and adding 0.5 to it rounds up to 1.
    for (Case c : {Case{0.0, true}, Case{-0.0, true}, Case{5, true}, Case{-5, true},
                   Case{1e300, true}, Case{9007199254740991.0, true},
                   Case{4503599627370495.5, false}, Case{0.5, false}, Case{-0.5, false},
                   Case{2.5, false}, Case{0.49999999999999994, false}, Case{1e-300, false},
                   Case{kNaN, false}, Case{kInfinity, false}, Case{-kInfinity, false}}) {
        EXPECT_EQ(BMUtils::checkInteger(c.n), c.whole) << c.n;
    }
}

TEST(BMUtilsCutNumber, GroupsDigitsByThrees) {
    struct Case {
        int n;
        const char* text;
    };
    // The sign is not counted as a digit, so -999 gets no comma. INT_MIN has no positive
    // counterpart in int, so negating it in that type would overflow.
    for (Case c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"},
                   Case{12345, "12,345"}, Case{123456, "123,456"}, Case{1234567, "1,234,567"},
                   Case{-999, "-999"}, Case{-1234567, "-1,234,567"}, Case{INT_MAX, "2,147,483,647"},
                   Case{INT_MIN, "-2,147,483,648"}}) {
        EXPECT_EQ(BMUtils::cutNumber(c.n), c.text) << c.n;
    }
}

// Decimal literals below sit just above or below the tie their text suggests; the exact binary
// value decides.
struct FixedCase {
    double n;
    unsigned digits;
    const char* text;
};

TEST(BMUtilsFixed, RoundsTheExactValueWithHalvesAwayFromZero) {
    // 0.125 is exact in binary, a true tie, and goes up to 0.13. 1.005 is stored slightly below
    // its text and gives 1.00, while 8.345 is stored slightly above and gives 8.35. A negative
    // value that rounds to zero loses its minus sign.
    for (FixedCase c :
         {FixedCase{0, 2, "0.00"}, FixedCase{2.5, 0, "3"}, FixedCase{-2.5, 0, "-3"},
          FixedCase{0.5, 0, "1"}, FixedCase{0.125, 2, "0.13"}, FixedCase{-0.125, 2, "-0.13"},
          FixedCase{1.005, 2, "1.00"}, FixedCase{1.45, 1, "1.4"}, FixedCase{8.345, 2, "8.35"},
          FixedCase{0.045, 2, "0.04"}, FixedCase{9.995, 2, "9.99"}, FixedCase{9.9951, 2, "10.00"},
          FixedCase{99.5, 0, "100"}, FixedCase{-0.001, 2, "0.00"},
          FixedCase{1e21, 2, "1000000000000000000000.00"}, FixedCase{5e-324, 2, "0.00"},
          FixedCase{1.0 / 3.0, 5, "0.33333"}, FixedCase{kNaN, 2, "NaN"},
          FixedCase{-kInfinity, 1, "-Infinity"}}) {
        EXPECT_EQ(BMUtils::toFixed(c.n, c.digits), c.text) << c.n << " with " << c.digits;
    }
}

TEST(BMUtilsFixed, FixNumberReturnsTheRoundedValue) {
    for (FixedCase c : {FixedCase{3.14159, 2, "3.14"}, FixedCase{2.675, 2, "2.67"},
                        FixedCase{0.125, 2, "0.13"}, FixedCase{-1.5, 0, "-2"},
                        FixedCase{123.456, 0, "123"}, FixedCase{1.23456789, 20, "1.23456789"}}) {
        // Exact equality is intended: the result must be the double nearest to the rounded text.
        // Asking for 20 digits leaves 1.23456789 unchanged.
        EXPECT_EQ(BMUtils::fixNumber(c.n, c.digits), std::strtod(c.text, nullptr))
            << c.n << " with " << c.digits;
    }
    EXPECT_EQ(BMUtils::fixNumber(1.005), 1.0);
    EXPECT_TRUE(std::isnan(BMUtils::fixNumber(kNaN)));
    EXPECT_EQ(BMUtils::fixNumber(kInfinity), kInfinity);
}

TEST(BMUtilsFixed, FormatSpacesNumberGroupsTheIntegerPart) {
    // Rounding comes before grouping: 999.96 with one digit becomes 1000.0 and only then gains its
    // space, giving "1 000.0".
    for (FixedCase c : {FixedCase{1234567.891, 2, "1 234 567.89"}, FixedCase{123.45, 1, "123.5"},
                        FixedCase{999.96, 1, "1 000.0"}, FixedCase{1000, 1, "1 000.0"},
                        FixedCase{1234, 0, "1 234"}, FixedCase{0, 1, "0.0"},
                        FixedCase{12.3, 3, "12.300"}, FixedCase{-1234.5, 1, "-1 234.5"},
                        FixedCase{-999.4, 0, "-999"}, FixedCase{123456, 1, "123 456.0"}}) {
        EXPECT_EQ(BMUtils::formatSpacesNumber(c.n, c.digits), c.text)
            << c.n << " with " << c.digits;
    }
    // Without a digit count, one decimal is kept.
    EXPECT_EQ(BMUtils::formatSpacesNumber(1234.56), "1 234.6");
}

}  // namespace
