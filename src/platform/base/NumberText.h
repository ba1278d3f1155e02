// Number text in the game's invariant forms: period as decimal separator, no
// group separators, "-" for negatives.
//
// Rounding rule for every fixed form: the exact binary value of the number is
// rounded half away from zero (0.125 -> "0.13", 2.5 -> "3", -2.5 -> "-3").
// A result that rounds to zero is written without a sign (-0.0004 and -0.0
// give "0.000"), so no "-0" ever reaches a screen or a save string.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::base {

// The default form of a float: the shortest text that reads back as the same
// float. Plain digits while the decimal exponent is from -5 up to 7 digits
// before the point (or as many digits as the value has), else scientific
// with "E", a sign and at least two exponent digits: 1 -> "1", 0.5 -> "0.5",
// 0.0001 -> "0.0001", 1e-05 -> "1E-05", 1e7 -> "1E+07", 1.5e10 -> "1.5E+10".
// Negative zero gives "0"; NaN "NaN"; infinities "Infinity" and "-Infinity".
std::string FormatFloat(float value);
// The same form for doubles, plain up to 15 digits before the point.
std::string FormatDouble(double value);

std::string FormatInt(std::int64_t value, int minDigits = 1);

// `decimals` digits after the point (0 to 20; none and no point when 0) and
// at least `minIntegerDigits` before it, zero-padded.
std::string FormatFixed(double value, int decimals, int minIntegerDigits = 1);

// A fixed pattern of zeros with an optional point, checked at compile time:
// "0", "00", "000", "0.0", "00.0", "0.000", ...
class NumberPattern {
 public:
  consteval NumberPattern(const char* pattern) {  // NOLINT: implicit on purpose
    std::size_t i = 0;
    while (pattern[i] == '0') ++intDigits_, ++i;
    if (pattern[i] == '.') {
      ++i;
      while (pattern[i] == '0') ++decimals_, ++i;
      if (decimals_ == 0) throw "a point must be followed by zeros";
    }
    if (pattern[i] != '\0' || intDigits_ == 0) throw "unsupported number pattern";
  }
  constexpr int intDigits() const { return intDigits_; }
  constexpr int decimals() const { return decimals_; }

 private:
  int intDigits_ = 0;
  int decimals_ = 0;
};

inline std::string FormatNumber(double value, NumberPattern pattern) {
  return FormatFixed(value, pattern.decimals(), pattern.intDigits());
}

// TryParse semantics: white space (space, tab to carriage return) around
// the number is allowed, then an optional sign, digits with an optional
// point, an optional exponent; "Infinity" and "NaN" in any letter case.
// Values beyond the range become infinities or zero, correctly rounded
// otherwise. On failure the result is 0 and false is returned.
bool TryParseFloat(std::string_view text, float& result);
bool TryParseDouble(std::string_view text, double& result);

// Optional sign and decimal digits, white space around allowed; a value out
// of range fails.
bool TryParseInt(std::string_view text, int& result);
bool TryParseInt64(std::string_view text, std::int64_t& result);

// "true" or "false" in any letter case, white space around allowed.
bool TryParseBool(std::string_view text, bool& result);

}  // namespace platform::base
