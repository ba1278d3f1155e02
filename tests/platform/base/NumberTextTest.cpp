// Number text: the default float form, the fixed forms with their rounding
// rule, and invariant TryParse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/NumberText.h"

namespace platform::base {
namespace {

// Plain or exponent form depends on size and on how many digits the shortest text needs. 1e7f
// needs one digit and becomes 1E+07, yet 16777216 needs all eight of its digits and stays plain.
// 123456789.0f shortens to eight digits but has nine before the point, so it takes an exponent. On
// the small side 0.0001 is still plain and 1e-05 is not. Exponents have at least two digits, and
// both zeros print as "0".
TEST(NumberText, DefaultFloatFormIsShortestRoundTrip) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.0f, "1"},          {0.5f, "0.5"},           {-2.25f, "-2.25"},       {0.37f, "0.37"},
      {0.1f, "0.1"},        {1.0f / 3, "0.33333334"}, {30.0f, "30"},           {-60.0f, "-60"},
      {0.0001f, "0.0001"},  {1e-05f, "1E-05"},       {1.5e-07f, "1.5E-07"},   {1234567.0f, "1234567"},
      {1e7f, "1E+07"},      {16777216.0f, "16777216"}, {1.5e10f, "1.5E+10"},  {123456789.0f, "1.2345679E+08"},
      {3.4028235e38f, "3.4028235E+38"}, {1.401298e-45f, "1E-45"},
      {0.0f, "0"},          {-0.0f, "0"},            {inf, "Infinity"},       {-inf, "-Infinity"},
      {std::nanf(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
}

TEST(NumberText, DefaultFormReadsBackToTheSameFloat) {
  // The hard values are one third, which no float holds exactly, and the two ends of the range.
  // The smallest subnormal prints as just "1E-45", which must still parse to the nearest float,
  // 1.401298e-45.
  for (float v : {0.37f, 1.0f / 3, 123.456f, 1e-05f, 1.5e10f, 3.4028235e38f, 1.401298e-45f, -7.0e-3f}) {
    float back = 0;
    // A failed parse ends the test here, so the comparison below only sees a value that was really
    // read.
    ASSERT_TRUE(TryParseFloat(FormatFloat(v), back)) << FormatFloat(v);
    EXPECT_EQ(back, v) << FormatFloat(v);
  }
}

TEST(NumberText, DefaultDoubleFormSwitchesAfterFifteenDigits) {
  // This has exactly fifteen digits before the point and stays plain; 1e15 on the next line has
  // sixteen and switches.
  EXPECT_EQ(FormatDouble(123456789012345.0), "123456789012345");
  EXPECT_EQ(FormatDouble(1e15), "1E+15");
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(1e-5), "1E-05");
  EXPECT_EQ(FormatDouble(-1.5e300), "-1.5E+300");
}

TEST(NumberText, FixedFormsRoundHalfAwayFromZeroOfTheExactValue) {
  // The pattern's zeros before the point are a minimum width that excludes the sign, so -5 with
  // "00" gives "-05" and 100 is not cut. Rounding looks at the stored double, not the decimal in
  // the source: 1.95 is stored slightly below the tie and gives "1.9", while 1.25 is exact and
  // gives "1.3". A negative value that rounds to zero loses its sign, as -0.4 does with "00".
  const struct {
    double value;
    NumberPattern pattern;
    const char* text;
  } cases[] = {
      {12.5, "0.000", "12.500"},     {-3.0, "0.000", "-3.000"},   {0.0, "0.000", "0.000"},
      {0.125, "0.00", "0.13"},       {-0.125, "0.00", "-0.13"},   {0.375, "0.00", "0.38"},  // exact ties
      {2.5, "0", "3"},               {3.5, "0", "4"},             {-2.5, "0", "-3"},        {0.5, "0", "1"},
      {1.0005, "0.000", "1.000"},    // the double just below the tie
      {0.0005, "0.000", "0.001"},    // the double just above the tie
      {9.9995, "0.000", "9.999"},    {9.99951, "0.000", "10.000"}, {999.5, "000", "1000"},
      {-0.0, "0.000", "0.000"},      {-0.0004, "0.000", "0.000"}, {-0.0005, "0.000", "-0.001"},
      {-0.4, "00", "00"},            {1e-300, "0.000", "0.000"},
      {5.0, "00", "05"},             {100.0, "00", "100"},        {-5.0, "00", "-05"},      {7.6, "000", "008"},
      {4.0, "0.0", "4.0"},           {1.95, "0.0", "1.9"},        {1.25, "0.0", "1.3"},
      {57.25, "00.0", "57.3"},       {3.14159, "00.0", "03.1"},
      {0.123456789, "0.00000", "0.12346"}, {1e20, "0.0", "100000000000000000000.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value;
  // Infinity and NaN give their names whatever the number of decimals asked for.
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 3), "Infinity");
  EXPECT_EQ(FormatFixed(std::nan(""), 3), "NaN");
  // The largest double has 309 digits before the point and all are written out, so the fixed form
  // cannot rely on a short buffer.
  EXPECT_EQ(FormatFixed(1.7976931348623157e308, 0).size(), 309u);
}

TEST(NumberText, FloatArgumentsUseTheFloatsExactValue) {
  // 2.675f is 2.67499995..., below the tie; 0.125f is exact, a tie.
  EXPECT_EQ(FormatNumber(2.675f, "0.00"), "2.67");
  EXPECT_EQ(FormatNumber(0.125f, "0.00"), "0.13");
}

TEST(NumberText, IntegersWithMinimumDigits) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-42), "-42");
  EXPECT_EQ(FormatInt(6, 2), "06");
  // The minimum counts digits only: three digits for -6 make four characters with the sign.
  EXPECT_EQ(FormatInt(-6, 3), "-006");
  // The lowest int64 has no positive counterpart in that type, so negating it before taking its
  // digits would overflow.
  EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
}

TEST(NumberText, ParsesRealsWithTryParseSemantics) {
  const float inf = std::numeric_limits<float>::infinity();
  // A number out of float range still parses: 1e39 becomes infinity and 1e-50 becomes zero, both
  // reported as success. Outer white space is accepted, inner white space and group commas are
  // not.
  const struct {
    const char* text;
    bool ok;
    float value;
  } cases[] = {
      {"12.500", true, 12.5f},   {" -3.000 ", true, -3.0f},  {"\t0.25\r\n", true, 0.25f}, {"+1", true, 1.0f},
      {".5", true, 0.5f},        {"5.", true, 5.0f},         {"1E-05", true, 1e-05f},     {"1.5e+10", true, 1.5e10f},
      {"-0", true, -0.0f},       {"Infinity", true, inf},    {"-infinity", true, -inf},   {"1e39", true, inf},
      {"-1e39", true, -inf},     {"1e-50", true, 0.0f},      {"0e999999", true, 0.0f},
      {"", false, 0},            {"  ", false, 0},           {"1,5", false, 0},           {"1.2.3", false, 0},
      {"e5", false, 0},          {"1e", false, 0},           {"1e+", false, 0},           {"--1", false, 0},
      {"+-1", false, 0},         {"0x10", false, 0},         {"inf", false, 0},           {"1 2", false, 0},
      {".", false, 0},           {"12abc", false, 0},
  };
  for (const auto& c : cases) {
    // Starting from 99 shows that a failed parse overwrites the output with zero instead of
    // leaving it alone.
    float v = 99;
    EXPECT_EQ(TryParseFloat(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  // NaN compares unequal to itself, so it cannot be a row in the table above.
  float nan = 0;
  EXPECT_TRUE(TryParseFloat("NaN", nan));
  EXPECT_TRUE(std::isnan(nan));
  double d = 0;
  ASSERT_TRUE(TryParseDouble("0.1", d));
  EXPECT_EQ(d, 0.1);
  // The "-0" row cannot prove the sign, because -0.0f == 0.0f. Here z starts positive, so a set
  // sign bit must come from the parse.
  EXPECT_TRUE(std::signbit([] { float z = 1; TryParseFloat("-0.0", z); return z; }()));
}

TEST(NumberText, ParsesIntegersAndBools) {
  const struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"210", true, 210},  {" -1 ", true, -1},  {"+7", true, 7},  {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},  {"2147483648", false, 0},  {"1.0", false, 0},  {"", false, 0},
      {"1 0", false, 0},   {"abc", false, 0},   {"+-1", false, 0}, {"--1", false, 0},
  };
  for (const auto& c : cases) {
    // As with reals, 99 must be replaced by zero when the text is rejected, including 2147483648,
    // one past the largest int.
    int v = 99;
    EXPECT_EQ(TryParseInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  std::int64_t big = 0;
  EXPECT_TRUE(TryParseInt64("9223372036854775807", big));
  EXPECT_EQ(big, INT64_MAX);
  EXPECT_FALSE(TryParseInt64("9223372036854775808", big));

  bool b = false;
  // The left side of && is finished before b is read, so b already holds the parsed value.
  EXPECT_TRUE(TryParseBool(" TRUE ", b) && b);
  EXPECT_TRUE(TryParseBool("False", b) && !b);
  // Set to true first, so the false seen after the rejected "yes" can only have been written by
  // the failed call.
  b = true;
  EXPECT_FALSE(TryParseBool("yes", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(TryParseBool("1", b));
}

}  // namespace
}  // namespace platform::base
