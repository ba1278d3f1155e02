// Formatting and invariant parsing of numbers.
#include "platform/base/NumberText.h"

#include "platform/base/StringUtil.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform::base {
namespace {

std::string NonFinite(double value) {
  // NaN compares false with everything, so without this test it would come out as "Infinity".
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Lays out shortest round-trip digits in the default form. `plainDigits` is
// the number of digits before the point still written without an exponent.
template <typename T>
std::string FormatDefault(T value, int plainDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Negative zero equals zero as well, so it is written without a sign.
  if (value == 0) return "0";
  std::array<char, 64> buffer;
  // Without a precision, to_chars writes the fewest digits that read back as the same value.
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                 std::chars_format::scientific).ptr;
  const std::string_view sci(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const bool negative = sci.front() == '-';
  const std::size_t ePos = sci.find('e');
  std::string digits;
  // Gathers the digits without sign or point: "-1.25e+02" leaves "125".
  for (char c : sci.substr(0, ePos))
    if (c >= '0' && c <= '9') digits.push_back(c);
  int exponent = 0;
  // from_chars takes a leading minus but not a plus, so only the plus is stepped over.
  std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);

  const int count = static_cast<int>(digits.size());
  const int scale = exponent + 1;  // digits before the point
  std::string out = negative ? "-" : "";
  // An exponent is used when the integer part would be longer than both the limit and the digits
  // at hand, or when more than three zeros would follow the point. With a limit of 7, 1234567
  // stays plain and 10000000 becomes "1E+07"; 0.0001 has scale -3 and stays plain, while 0.00001
  // becomes "1E-05".
  if (scale > std::max(count, plainDigits) || scale < -3) {
    out += digits[0];
    if (count > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 2) out += '0';
    out += e;
  } else if (scale <= 0) {
    out += "0.";
    // For 0.05 the digit is "5" and the scale -1, so one zero goes between the point and the
    // digit.
    out.append(static_cast<std::size_t>(-scale), '0');
    out += digits;
  } else if (scale >= count) {
    out += digits;
    // Fills up the places the shortest digits leave out: 1200 has the digits "12" and scale 4, so
    // two zeros follow.
    out.append(static_cast<std::size_t>(scale - count), '0');
  } else {
    out.append(digits, 0, static_cast<std::size_t>(scale));
    out += '.';
    out.append(digits, static_cast<std::size_t>(scale));
  }
  return out;
}

// Syntax check of a real number after trimming; writes the text from_chars
// takes (no leading "+") and whether its magnitude is at least 1, which
// settles overflow against underflow when the value is out of range.
bool CheckReal(std::string_view s, std::string& clean, bool& atLeastOne, bool& allZero) {
  std::size_t i = 0;
  clean.clear();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') clean.push_back('-');
    ++i;
  }
  bool seenDigit = false, seenNonZero = false, seenPoint = false;
  long long intDigitsAfterNonZero = 0;  // digits before the point from the first non-zero one
  long long leadingFractionZeros = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      seenDigit = true;
      if (c != '0') seenNonZero = true;
      // Leading zeros do not count, but zeros after the first non-zero digit do: "00120" counts 3.
      if (!seenPoint && seenNonZero) ++intDigitsAfterNonZero;
      if (seenPoint && !seenNonZero) ++leadingFractionZeros;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    clean.push_back(c);
  }
  if (!seenDigit) return false;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean.push_back('e');
    ++i;
    bool negExp = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negExp = s[i] == '-';
      if (negExp) clean.push_back('-');
      ++i;
    }
    const std::size_t expStart = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      clean.push_back(s[i]);
      // The cap keeps a very long exponent from overflowing the counter. The text handed to
      // from_chars still has all its digits.
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1'000'000'000LL);
    }
    // An "e" with no digits after it makes the whole text invalid.
    if (i == expStart) return false;
    if (negExp) exponent = -exponent;
  }
  if (i != s.size()) return false;
  // The decimal position of the first non-zero digit: 3 for "250" and -2 for "0.004". Added to the
  // exponent, it is above zero exactly when a non-zero magnitude is at least 1: "0.004e3" gives 1,
  // and "0.004e2", which is 0.4, gives 0.
  const long long scale = intDigitsAfterNonZero > 0 ? intDigitsAfterNonZero : -leadingFractionZeros;
  allZero = !seenNonZero;
  atLeastOne = scale + exponent > 0;
  return true;
}

template <typename T>
bool ParseReal(std::string_view text, T& result) {
  // Set first, so a failed parse leaves zero in the caller's variable.
  result = 0;
  std::string_view s = Trim(text);
  if (s.empty()) return false;
  const bool negative = s.front() == '-';
  const std::string_view word = (s.front() == '-' || s.front() == '+') ? s.substr(1) : s;
  if (EqualsIgnoreCaseAscii(word, "Infinity")) {
    result = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  // This compares the text with its sign, unlike the infinity test, so "-NaN" goes on to CheckReal
  // and is refused for having no digits.
  if (EqualsIgnoreCaseAscii(s, "NaN")) {
    result = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  std::string clean;
  bool atLeastOne = false, allZero = false;
  // Has to come before from_chars, which by itself also accepts words such as "inf".
  if (!CheckReal(s, clean, atLeastOne, allZero)) return false;
  T value = 0;
  const auto [ptr, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
  // from_chars reports overflow and underflow with the same code and leaves the value untouched,
  // so the result and its sign are made here. "-1e999" becomes negative infinity and "-1e-999"
  // negative zero; both count as parsed.
  if (ec == std::errc::result_out_of_range) {
    value = allZero || !atLeastOne ? T(0) : std::numeric_limits<T>::infinity();
    if (negative) value = -value;
  } else if (ec != std::errc() || ptr != clean.data() + clean.size()) {
    return false;
  }
  result = value;
  return true;
}

template <typename T>
bool ParseInteger(std::string_view text, T& result) {
  result = 0;
  std::string_view s = Trim(text);
  // from_chars knows no plus sign, so it is removed. The check after it stops "+-5" from being
  // read as -5.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  T value = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A number out of range fails and is not clamped, and text left over, as in "12a", fails too.
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  result = value;
  return true;
}

}  // namespace

// The limit affects only when an exponent appears; the digits are the shortest for the type in
// either case.
std::string FormatFloat(float value) { return FormatDefault(value, 7); }
std::string FormatDouble(double value) { return FormatDefault(value, 15); }

std::string FormatInt(std::int64_t value, int minDigits) {
  // Magnitude as unsigned so the most negative value has no overflow.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  // The sign is not counted in the width: -5 with two digits gives "-05".
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

std::string FormatFixed(double value, int decimals, int minIntegerDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  // With at most 20 decimals and the size test below, the exact digits of any double fit the
  // 512-character buffer.
  decimals = std::clamp(decimals, 0, 20);
  minIntegerDigits = std::clamp(minIntegerDigits, 1, 64);
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);

  // Exact decimal digits of the magnitude: a double with binary exponent e
  // has at most 53 - e digits after the point. Below a tenth of the last
  // place the result is zero whatever the digits, which bounds the count.
  std::string digits = "0";  // integer part followed by `decimals` fraction digits
  std::size_t intLength = 1;
  if (magnitude >= std::pow(10.0, -(decimals + 1))) {
    int e = 0;
    std::frexp(magnitude, &e);
    // Asks for at least one digit beyond the decimals kept, since the rounding test below reads
    // it.
    const int precision = std::max(decimals + 1, 53 - e);
    std::array<char, 512> buffer;
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::fixed, precision).ptr;
    const std::string_view exact(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t point = exact.find('.');
    intLength = point;
    digits.assign(exact.substr(0, point));
    digits.append(exact.substr(point + 1, static_cast<std::size_t>(decimals)));
    // Half away from zero: the digits are exact, so a 5 or more next means at least half.
    if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
      // Trailing nines turn to zero while the carry moves left. For 9.96875 with one decimal the
      // digits "99" are followed by a 6, so they become "00", a 1 goes in front and the integer
      // part grows to two digits, giving "10.0".
      std::size_t k = digits.size();
      while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
      if (k == 0) {
        digits.insert(0, 1, '1');
        ++intLength;
      } else {
        ++digits[k - 1];
      }
    }
  } else {
    digits.append(static_cast<std::size_t>(decimals), '0');
  }

  std::string out;
  // Tested after rounding, so that -0.04 with one decimal is "0.0" and not "-0.0".
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (negative && !zero) out += '-';
  // Only the integer part is padded, and after the sign: -7 with two integer digits and no
  // decimals is "-07".
  if (static_cast<int>(intLength) < minIntegerDigits) out.append(static_cast<std::size_t>(minIntegerDigits) - intLength, '0');
  out.append(digits, 0, intLength);
  if (decimals > 0) {
    out += '.';
    out.append(digits, intLength);
  }
  return out;
}

bool TryParseFloat(std::string_view text, float& result) { return ParseReal(text, result); }
bool TryParseDouble(std::string_view text, double& result) { return ParseReal(text, result); }
bool TryParseInt(std::string_view text, int& result) { return ParseInteger(text, result); }
bool TryParseInt64(std::string_view text, std::int64_t& result) { return ParseInteger(text, result); }

// The result is false both for the text "false" and for a failure; only the return value tells
// them apart.
bool TryParseBool(std::string_view text, bool& result) {
  result = false;
  const std::string_view s = Trim(text);
  if (EqualsIgnoreCaseAscii(s, "true")) {
    result = true;
    return true;
  }
  return EqualsIgnoreCaseAscii(s, "false");
}

}  // namespace platform::base
