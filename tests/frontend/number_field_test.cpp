// Reading typed numbers and offering values in a narrow field.
#include "frontend/number_field.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

TEST(ReadFiniteNumber, AcceptsTheLeadingNumberOnly) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"5abc", 5.0},     {"  -2.5", -2.5},   {"3.14159", 3.14159}, {"1e", 1.0},
      {"-0", -0.0},      {"0x1p3", 8.0},     {"1e-400", 0.0},      {"12 34", 12.0},
      {"-1.23e+100", -1.23e100},
  };
  for (const Case& c : cases) {
    double value = 99.0;
    EXPECT_TRUE(read_finite_number(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
  }
}

TEST(ReadFiniteNumber, RefusesNoNumberAndNonFiniteNumbersLeavingTheValue) {
  const char* refused[] = {"", "   ", "abc", "-", "+", ".", "e5",  "inf",
                           "-inf", "INFINITY", "nan", "NaN(1)", "1e999", "-1e309"};
  for (const char* text : refused) {
    double value = 7.0;
    EXPECT_FALSE(read_finite_number(text, value)) << text;
    EXPECT_EQ(value, 7.0) << text;
  }
}

TEST(FormatOfferedValue, FitsTenCellsWithoutLosingTheExponent) {
  struct Case {
    double value;
    const char* offered;
  } cases[] = {
      {-8.0, "-8"},
      {3.14159, "3.142"},
      {0.75, "0.75"},
      {1.234e100, "1.234e+100"},     // exactly 10: four digits stay
      {-1.234e10, "-1.234e+10"},     // exactly 10
      {-1.234e100, "-1.23e+100"},    // 11 with four digits
      {-4.9406564584124654e-324, "-4.94e-324"},
      {-1.7976931348623157e308, "-1.79e+308"},  // "-1.8e+308" would read back as -inf
  };
  for (const Case& c : cases) {
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    format_offered_value(c.value, 10, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.offered) << c.value;
  }
}

// Whatever the value, the offered text fits the field and reads back within
// rounding to three significant digits, never orders of magnitude away.
TEST(FormatOfferedValue, EveryOfferedTextReadsBackCloseToItsValue) {
  const double values[] = {-1.2345678e-305, -9.9999e-100, -1.23456e123, -5e-324,
                           1e-310,          -123456789.0, 9.99951e99,   -0.000123456,
                           -1e100,          6.02214e23};
  for (double v : values) {
    char buffer[12];
    format_offered_value(v, 10, buffer, sizeof buffer);
    EXPECT_LE(std::strlen(buffer), 10u) << v;
    double back = 0.0;
    ASSERT_TRUE(read_finite_number(buffer, back)) << buffer;
    EXPECT_NEAR(back, v, std::fabs(v) * 5e-3) << buffer;
  }
}

// At the ends of the double range, rounding the shown digits to nearest can
// name a number beyond it, which reads back as an infinity and so could never
// be accepted: those digits are rounded toward zero.
TEST(FormatOfferedValue, ValuesAtTheEndsOfTheRangeReadBackFinite) {
  struct Case {
    double value;
    const char* offered;
  } cases[] = {
      {1.7976931348623157e308, "1.797e+308"},   // the largest double
      {179769e303, "1.797e+308"},
      {179768e303, "1.797e+308"},
      {1.7975e308, "1.797e+308"},
      {1.7974e308, "1.797e+308"},               // rounds down to nearest anyway
      {1.796e308, "1.796e+308"},
      {-1.7976931348623157e308, "-1.79e+308"},
      {-179769e303, "-1.79e+308"},
      {-179768e303, "-1.79e+308"},
      {-1.7951e308, "-1.79e+308"},
      {-1.794e308, "-1.79e+308"},
      {-1.78e308, "-1.78e+308"},
      {4.9406564584124654e-324, "4.941e-324"},  // the smallest denormal, both signs
      {-4.9406564584124654e-324, "-4.94e-324"},
      {2.2250738585072014e-308, "2.225e-308"},
      {-2.2250738585072014e-308, "-2.23e-308"},
  };
  for (const Case& c : cases) {
    char buffer[12];
    format_offered_value(c.value, 10, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.offered) << c.value;
    double back = 0.0;
    ASSERT_TRUE(read_finite_number(buffer, back)) << buffer;
    EXPECT_NEAR(back, c.value, std::fabs(c.value) * 1e-2) << buffer;
    EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << buffer;
  }
}

// The rounding toward zero is confined to the formatting.
TEST(FormatOfferedValue, LeavesTheRoundingDirectionAsItWas) {
  char buffer[12];
  format_offered_value(1.7976931348623157e308, 10, buffer, sizeof buffer);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

}  // namespace
