// Ordinal string helpers.
#include "platform/base/StringUtil.h"

#include <algorithm>

namespace platform::base {
namespace {

// Splits, joins, trims, lower-cases and replaces text byte by byte, with no locale involved. The
// trimming functions return views into the caller's text, so a result lives only as long as that
// text does; the functions returning strings hand out copies. The trims without a character set
// pass the one below to the overloads that take a set.
constexpr std::string_view kWhite = " \t\n\v\f\r";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
  return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // find() matches an empty separator at `start` itself, so the loop below would never advance.
  if (separator.empty()) return {std::string(text)};
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
    pieces.emplace_back(text.substr(start, at - start));
  // The tail is added even when empty, so n separators give n + 1 pieces and "a," ends with "".
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  return out;
}

std::string_view TrimStart(std::string_view text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimEnd(std::string_view text, std::string_view chars) {
  const std::size_t last = text.find_last_not_of(chars);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

std::string_view Trim(std::string_view text, std::string_view chars) { return TrimEnd(TrimStart(text, chars), chars); }
std::string_view Trim(std::string_view text) { return Trim(text, kWhite); }
std::string_view TrimStart(std::string_view text) { return TrimStart(text, kWhite); }
std::string_view TrimEnd(std::string_view text) { return TrimEnd(text, kWhite); }

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), LowerAscii);
  return out;
}

bool EqualsIgnoreCaseAscii(std::string_view a, std::string_view b) {
  // The sizes must be compared first: std::equal takes no end for `b` here and would read past it.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  std::size_t start = 0;
  // The search resumes after the match in the source, so inserted text is never searched again:
  // "aaa" with "aa" -> "b" gives "ba".
  for (std::size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
    out.append(text.substr(start, at - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace platform::base
