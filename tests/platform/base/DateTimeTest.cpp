// Dates and time spans: text forms both ways at their edges, arithmetic and
// the settable clock.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/DateTime.h"

namespace platform::base {
namespace {

// Checks dates and spans, both held as counts of ticks, through their text forms, their arithmetic
// and a clock that can be fixed. This helper builds the expected dates from parts; parts that form
// no date are reported and give the default DateTime, 01/01/0001. Operations that can leave the
// valid range return an optional, so the tests look for an empty result. The format tables run
// both ways, writing each value as text and parsing that text back.
DateTime Date(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  auto t = DateTime::FromParts(y, mo, d, h, mi, s);
  EXPECT_TRUE(t);
  return t.value_or(DateTime());
}

TEST(DateTime, FormatsTheInvariantForms) {
  const struct {
    DateTime time;
    const char* full;
    const char* shortDate;
    const char* shortTime;
  } cases[] = {
      {DateTime(), "01/01/0001 00:00:00", "01/01/0001", "00:00"},
      {Date(2025, 6, 15, 13, 45, 30), "06/15/2025 13:45:30", "06/15/2025", "13:45"},
      {Date(2024, 2, 29, 23, 59, 59), "02/29/2024 23:59:59", "02/29/2024", "23:59"},
      {Date(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59", "12/31/9999", "23:59"},
      {Date(999, 1, 2, 3, 4, 5), "01/02/0999 03:04:05", "01/02/0999", "03:04"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.time.ToString(), c.full);
    EXPECT_EQ(c.time.ToShortDate(), c.shortDate);
    EXPECT_EQ(c.time.ToShortTime(), c.shortTime);
    // The parsed optional is compared with a plain value; an empty one equals no date, so a failed
    // parse fails here too.
    EXPECT_EQ(DateTime::Parse(c.full), c.time) << c.full;
  }
  // Sub-seconds are dropped when written.
  const auto withFraction = DateTime::FromTicks(Date(2025, 1, 1, 0, 0, 1).Ticks() + 9'999'999);
  ASSERT_TRUE(withFraction);
  EXPECT_EQ(withFraction->ToString(), "01/01/2025 00:00:01");
}

TEST(DateTime, ParsesWithWhiteSpaceAndRejectsWhatIsNotADate) {
  EXPECT_EQ(DateTime::Parse("  06/15/2025 13:45:30"), Date(2025, 6, 15, 13, 45, 30));
  EXPECT_EQ(DateTime::Parse("6/5/2025 1:02:03 \n"), Date(2025, 6, 5, 1, 2, 3));
  // One-digit months, days and hours pass above, but here a three-digit month, a two-digit year,
  // missing seconds and trailing text are refused, as is 24:00:00 for midnight.
  for (const char* bad : {"", "06/15/2025", "13/01/2025 00:00:00", "02/29/2023 00:00:00", "00/10/2025 00:00:00",
                          "01/32/2025 00:00:00", "01/01/2025 24:00:00", "01/01/2025 00:60:00", "01/01/2025 00:00:60",
                          "01/01/25 00:00:00", "01/01/0000 00:00:00", "01-01-2025 00:00:00", "01/01/202500:00:00",
                          "01/01/2025 00:00:00 x", "001/01/2025 00:00:00", "01/01/2025 00:00"})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
  // Century years are leap years only when divisible by 400, so 1900 has no 29 February and 2000
  // has one.
  EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
  EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));
  EXPECT_FALSE(DateTime::FromTicks(-1));
  EXPECT_FALSE(DateTime::FromTicks(DateTime::kMaxTicks + 1));
}

TEST(DateTime, SubtractsToSpansAndAddsThemBack) {
  // Two seconds before midnight and two after it make 4 seconds, across a change of day, month and
  // year.
  const DateTime a = Date(2025, 12, 31, 23, 59, 58), b = Date(2026, 1, 1, 0, 0, 2);
  EXPECT_EQ((b - a).TotalSeconds(), 4.0);
  EXPECT_EQ((a - b).TotalSeconds(), -4.0);
  EXPECT_GT(b - a, TimeSpan::FromSeconds(3));
  EXPECT_EQ(a.Add(b - a), b);
  // The default DateTime is tick 0, so subtracting it gives the date's own tick count.
  EXPECT_EQ(Date(2025, 1, 1) - DateTime(), TimeSpan(Date(2025, 1, 1).Ticks()));
  // 2024 is a leap year, so 29 February lies between the two dates and the span is 2 days, not 1.
  EXPECT_EQ((Date(2024, 3, 1) - Date(2024, 2, 28)).TotalDays(), 2.0);
  EXPECT_FALSE(DateTime().Add(TimeSpan(-1)));
  EXPECT_FALSE(Date(9999, 12, 31, 23, 59, 59).Add(TimeSpan::FromSeconds(1)));
  EXPECT_EQ(Date(2025, 3, 4).Year(), 2025);
  EXPECT_EQ(Date(2025, 3, 4).Month(), 3);
  EXPECT_EQ(Date(2025, 3, 4).Day(), 4);
}

TEST(DateTime, NowFollowsTheTestClock) {
  const DateTime fixed = Date(2030, 7, 8, 9, 10, 11);
  {
    ScopedNowOverride clock(fixed);
    EXPECT_EQ(DateTime::Now(), fixed);
    // This replaces the value set by the scoped object, whose destructor must still bring back the
    // real clock at the end of the block.
    DateTime::SetNowOverride(fixed.Add(TimeSpan::FromSeconds(5)));
    EXPECT_EQ(DateTime::Now() - fixed, TimeSpan::FromSeconds(5));
  }
  const DateTime real = DateTime::Now();
  EXPECT_NE(real, fixed.Add(TimeSpan::FromSeconds(5)));
  EXPECT_GT(real.Year(), 2000);
}

TEST(TimeSpan, FormatsAndParsesBothWays) {
  // Days appear only once the span reaches 24 hours, so 49:30:00 becomes 2.01:30:00. Ticks below a
  // second add a seven-digit fraction, and a negative span has one minus sign in front of the
  // whole text.
  const struct {
    TimeSpan span;
    const char* text;
  } cases[] = {
      {TimeSpan(), "00:00:00"},
      {TimeSpan::FromHms(1, 2, 3), "01:02:03"},
      {TimeSpan::FromHms(23, 59, 59), "23:59:59"},
      {TimeSpan::FromHms(24, 0, 0), "1.00:00:00"},
      {TimeSpan::FromHms(49, 30, 0), "2.01:30:00"},
      {TimeSpan(1), "00:00:00.0000001"},
      {TimeSpan::FromSeconds(3723.5), "01:02:03.5000000"},
      {-TimeSpan::FromSeconds(1.25), "-00:00:01.2500000"},
      {-TimeSpan::FromHms(26, 0, 0), "-1.02:00:00"},
      {TimeSpan(INT64_MAX), "10675199.02:48:05.4775807"},
      {TimeSpan(-INT64_MAX), "-10675199.02:48:05.4775807"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.span.ToString(), c.text);
    EXPECT_EQ(TimeSpan::Parse(c.text), c.span) << c.text;
  }
  // The lowest value has no positive counterpart in 64 bits, so neither writing nor parsing can go
  // through its negation. The same digits without the minus sign are out of range.
  EXPECT_EQ(TimeSpan(INT64_MIN).ToString(), "-10675199.02:48:05.4775808");
  EXPECT_EQ(TimeSpan::Parse("-10675199.02:48:05.4775808"), TimeSpan(INT64_MIN));
  EXPECT_FALSE(TimeSpan::Parse("10675199.02:48:05.4775808"));  // one tick too many
  EXPECT_FALSE(TimeSpan::Parse("99999999.23:59:59"));
}

TEST(TimeSpan, ParsesLooseDigitsAndRejectsBadText) {
  EXPECT_EQ(TimeSpan::Parse(" 1:2:3 "), TimeSpan::FromHms(1, 2, 3));
  // Fraction digits count from the left: .5 is half a second, or 5,000,000 ticks, and not 5 ticks.
  EXPECT_EQ(TimeSpan::Parse("00:00:00.5"), TimeSpan::FromSeconds(0.5));
  EXPECT_EQ(TimeSpan::Parse("-0:00:00"), TimeSpan());
  // A fraction takes one to seven digits, so a bare point and eight digits both fail. Hours stop
  // at 23, and a full day must be written in the days part.
  for (const char* bad : {"", "1", "01:02", "24:00:00", "00:60:00", "00:00:60", "00:00:00.", "00:00:00.12345678",
                          "1.2.03:04:05", "--00:00:01", "00:00:01x", "x00:00:01", "1.:00:00", "123456789.00:00:00",
                          "+00:00:01", "00::01"})
    EXPECT_FALSE(TimeSpan::Parse(bad)) << bad;
}

TEST(TimeSpan, TotalsAndComponents) {
  const TimeSpan span = TimeSpan::Parse("3.04:05:06.7000000").value();
  EXPECT_EQ(span.Days(), 3);
  EXPECT_EQ(span.Hours(), 4);
  EXPECT_EQ(span.Minutes(), 5);
  EXPECT_EQ(span.Seconds(), 6);
  // The components are whole numbers, so Seconds() gives 6, while the total keeps the 0.7.
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 3 * 86400 + 4 * 3600 + 5 * 60 + 6.7);
  EXPECT_DOUBLE_EQ(span.TotalHours(), span.TotalSeconds() / 3600);
  // A value that is not a number becomes the zero span, and values too large for 64-bit ticks stop
  // at the nearest limit.
  EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan());
  EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan(INT64_MAX));
  EXPECT_EQ(TimeSpan::FromSeconds(-1e300), TimeSpan(INT64_MIN));
  // This is half of a 0.0000001 s tick and goes up to 1; cutting off would give 0.
  EXPECT_EQ(TimeSpan::FromSeconds(0.00000005), TimeSpan(1));  // to the nearest tick
}

}  // namespace
}  // namespace platform::base
