// Calendar time and time spans in 100-nanosecond ticks, with the game's
// invariant text forms, and the local clock (which tests can set).
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::base {

class TimeSpan {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  // Rounded to the nearest tick; NaN gives zero, values beyond the range the
  // largest or smallest span.
  static TimeSpan FromSeconds(double seconds);
  static constexpr TimeSpan FromHms(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    return TimeSpan(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond);
  }

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
  double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }

  // "[-][d.]hh:mm:ss[.fffffff]": days only when there is at least one, the
  // seven fraction digits only when there is a fraction.
  std::string ToString() const;
  // The same form; the fraction may have 1 to 7 digits, white space around is
  // allowed; hours 0-23, minutes and seconds 0-59.
  static std::optional<TimeSpan> Parse(std::string_view text);

  constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  std::int64_t ticks_ = 0;
};

// A local date and time from 01/01/0001 00:00:00 to 12/31/9999 23:59:59.9999999.
class DateTime {
 public:
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

  constexpr DateTime() = default;  // the zero date, 01/01/0001 00:00:00
  // nullopt for a date or time that does not exist.
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0);
  static std::optional<DateTime> FromTicks(std::int64_t ticks);

  // The local time now, or the clock set for tests.
  static DateTime Now();
  // Makes Now() return the given time until cleared with nullopt.
  static void SetNowOverride(std::optional<DateTime> now);

  constexpr std::int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60); }

  std::string ToString() const;       // "MM/dd/yyyy HH:mm:ss", sub-seconds dropped
  std::string ToShortDate() const;    // "MM/dd/yyyy"
  std::string ToShortTime() const;    // "HH:mm"
  // "MM/dd/yyyy HH:mm:ss" (one or two digits for all but the year), white
  // space around allowed; nullopt for anything else or a date that does not exist.
  static std::optional<DateTime> Parse(std::string_view text);

  constexpr TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
  // nullopt when the result leaves the calendar's range.
  std::optional<DateTime> Add(TimeSpan span) const;
  constexpr auto operator<=>(const DateTime&) const = default;

 private:
  constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
  void Civil(int& year, int& month, int& day) const;

  std::int64_t ticks_ = 0;
};

// Sets the test clock for a scope and clears it after.
class ScopedNowOverride {
 public:
  explicit ScopedNowOverride(DateTime now) { DateTime::SetNowOverride(now); }
  ~ScopedNowOverride() { DateTime::SetNowOverride(std::nullopt); }
  ScopedNowOverride(const ScopedNowOverride&) = delete;
  ScopedNowOverride& operator=(const ScopedNowOverride&) = delete;
};

}  // namespace platform::base
