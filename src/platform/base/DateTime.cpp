// Calendar arithmetic (proleptic Gregorian), text forms and the local clock.
#include "platform/base/DateTime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/base/NumberText.h"

namespace platform::base {
namespace {

// Days from 1970-01-01 to the given civil date (Gregorian, any year).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day at the end of the year. January and
  // February therefore belong to the year before.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down. That keeps
  // yoe, the year within the 400-year era, between 0 and 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The fraction yields the days before a month counted from March as 0: April is 1, and (153 + 2)
  // / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For 1970-01-01
  // the era is 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, using the same eras and March-based years.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the era's last day, doe 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // Months 0 to 9 are March to December, while 10 and 11 are January and February, for which the
  // next line moves the year on by one.
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

// This is -719162. Subtracting it turns a day count from 1970 into one from 01/01/0001, where the
// ticks of DateTime start, and adding it goes back.
const std::int64_t kEpochDays = DaysFromCivil(1, 1, 1);

// The month must be 1 to 12, since it indexes the table unchecked.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Negative ticks are outside the calendar and FromTicks refuses them, so -1 cannot be mistaken for
// a set time.
constexpr std::int64_t kNoOverride = -1;
std::atomic<std::int64_t> gNowOverride{kNoOverride};

// A small cursor over text for the two parsers.
struct Reader {
  std::string_view s;
  std::size_t i = 0;

  bool AtEnd() const { return i == s.size(); }
  bool Take(char c) {
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  void SkipWhite() {
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  }
  // minDigits to maxDigits decimal digits; `digits` gets how many were read.
  bool Number(int minDigits, int maxDigits, std::int64_t& value, int* digits = nullptr) {
    value = 0;
    int n = 0;
    while (n < maxDigits && i < s.size() && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0'), ++n;
    if (digits != nullptr) *digits = n;
    // A further digit is a failure, so with a maximum of 2 the text "123" is refused and not split
    // into 12 and 3. The cursor stays where it stopped, which suits callers that give up on
    // failure.
    return n >= minDigits && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
  }
};

std::string Two(int v) { return FormatInt(v, 2); }

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  // Converting NaN to an integer is undefined, so it is settled before the cast; the two range
  // checks below do the same for values that are too large.
  if (std::isnan(seconds)) return TimeSpan();
  const double ticks = std::round(seconds * kTicksPerSecond);
  // 2^63 is exact as a double; anything at or above it does not fit.
  if (ticks >= 9223372036854775808.0) return TimeSpan(INT64_MAX);
  if (ticks <= -9223372036854775808.0) return TimeSpan(INT64_MIN);
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

std::string TimeSpan::ToString() const {
  // Negating in unsigned arithmetic also works for the smallest value, whose magnitude of 2^63
  // does not fit a signed 64-bit integer.
  const std::uint64_t m = ticks_ < 0 ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
  const auto perDay = static_cast<std::uint64_t>(kTicksPerDay);
  const std::uint64_t days = m / perDay;
  std::uint64_t rest = m % perDay;
  std::string out = ticks_ < 0 ? "-" : "";
  if (days > 0) {
    out += std::to_string(days);
    out += '.';
  }
  out += Two(static_cast<int>(rest / kTicksPerHour));
  out += ':';
  rest %= kTicksPerHour;
  out += Two(static_cast<int>(rest / kTicksPerMinute));
  out += ':';
  rest %= kTicksPerMinute;
  out += Two(static_cast<int>(rest / kTicksPerSecond));
  rest %= kTicksPerSecond;
  if (rest > 0) {
    out += '.';
    // The rest is below one second and padded to seven digits, so half a second, 5000000 ticks,
    // prints as ".5000000" and a single tick as ".0000001".
    out += FormatInt(static_cast<std::int64_t>(rest), 7);
  }
  return out;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  Reader r{text};
  r.SkipWhite();
  const bool negative = r.Take('-');
  std::int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  // Whether this number means days or hours is known only from the next character. "1.02:03:04"
  // has one day, while in "100:00:00" the 100 is taken as hours and fails the range check below.
  if (!r.Number(1, 8, first)) return std::nullopt;
  if (r.Take('.')) {
    days = first;
    if (!r.Number(1, 2, hours)) return std::nullopt;
  } else {
    hours = first;
  }
  if (!r.Take(':') || !r.Number(1, 2, minutes) || !r.Take(':') || !r.Number(1, 2, seconds)) return std::nullopt;
  if (r.Take('.')) {
    int digits = 0;
    if (!r.Number(1, 7, fraction, &digits)) return std::nullopt;
    // Scales a short fraction up to ticks: ".5" reads as 5 with one digit, and six multiplications
    // make it 5000000.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  r.SkipWhite();
  if (!r.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  // Magnitude in unsigned ticks: 8 digits of days fit, and a negative span
  // may reach one tick further than a positive one.
  const std::uint64_t magnitude = static_cast<std::uint64_t>(days) * kTicksPerDay +
                                  static_cast<std::uint64_t>(FromHms(hours, minutes, seconds).Ticks() + fraction);
  const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0);
  if (magnitude > limit) return std::nullopt;
  return TimeSpan(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  // The month is tested before the day because DaysInMonth indexes its table with it, and the ||
  // stops at the first failure.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
  return DateTime(days * TimeSpan::kTicksPerDay + TimeSpan::FromHms(hour, minute, second).Ticks());
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks) {
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return DateTime(ticks);
}

DateTime DateTime::Now() {
  const std::int64_t fixed = gNowOverride.load();
  if (fixed != kNoOverride) return DateTime(fixed);
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return DateTime();
  // The part of the second that time_t cannot hold. Its nanoseconds divided by 100 are ticks.
  const auto fraction = now - std::chrono::system_clock::from_time_t(seconds);
  const std::int64_t subTicks = std::chrono::duration_cast<std::chrono::nanoseconds>(fraction).count() / 100;
  // The tm fields count years from 1900 and months from 0, unlike FromParts.
  const auto whole = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               std::min(local.tm_sec, 59));  // a leap second reads as :59
  if (!whole) return DateTime();
  // to_time_t may round up instead of truncating, which would make the remainder negative;
  // anything outside one second is dropped.
  return DateTime(whole->ticks_ + (subTicks >= 0 && subTicks < TimeSpan::kTicksPerSecond ? subTicks : 0));
}

void DateTime::SetNowOverride(std::optional<DateTime> now) { gNowOverride.store(now ? now->ticks_ : kNoOverride); }

void DateTime::Civil(int& year, int& month, int& day) const {
  // Ticks are never negative here, so the division gives the whole days since 01/01/0001.
  CivilFromDays(ticks_ / TimeSpan::kTicksPerDay + kEpochDays, year, month, day);
}

int DateTime::Year() const {
  int y, m, d;
  Civil(y, m, d);
  return y;
}

int DateTime::Month() const {
  int y, m, d;
  Civil(y, m, d);
  return m;
}

int DateTime::Day() const {
  int y, m, d;
  Civil(y, m, d);
  return d;
}

std::string DateTime::ToShortDate() const {
  int y, m, d;
  Civil(y, m, d);
  return Two(m) + "/" + Two(d) + "/" + FormatInt(y, 4);
}

std::string DateTime::ToShortTime() const { return Two(Hour()) + ":" + Two(Minute()); }

std::string DateTime::ToString() const { return ToShortDate() + " " + ToShortTime() + ":" + Two(Second()); }

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  Reader r{text};
  r.SkipWhite();
  std::int64_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!r.Number(1, 2, month) || !r.Take('/') || !r.Number(1, 2, day) || !r.Take('/') || !r.Number(4, 4, year))
    return std::nullopt;
  // Number accepts no white space, so the gap is skipped by hand. At least one white-space
  // character must part date and time, and more are allowed.
  const std::size_t beforeGap = r.i;
  r.SkipWhite();
  if (r.i == beforeGap) return std::nullopt;
  if (!r.Number(1, 2, hour) || !r.Take(':') || !r.Number(1, 2, minute) || !r.Take(':') || !r.Number(1, 2, second))
    return std::nullopt;
  r.SkipWhite();
  if (!r.AtEnd()) return std::nullopt;
  // The reads above limit only the number of digits. FromParts judges the values, so "02/30/2024
  // 10:00:00" is refused here.
  return FromParts(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                   static_cast<int>(minute), static_cast<int>(second));
}

std::optional<DateTime> DateTime::Add(TimeSpan span) const {
  std::int64_t ticks = 0;
  // Signed overflow is undefined, so the sum is checked as it is made. A sum that fits 64 bits can
  // still be outside the calendar, which FromTicks then refuses.
  if (__builtin_add_overflow(ticks_, span.Ticks(), &ticks)) return std::nullopt;
  return FromTicks(ticks);
}

}  // namespace platform::base
