// UTF-8 decoding with replacement, UTF-16 conversion, lengths and cuts.
#include "platform/base/Utf.h"

#include <cstdint>
#include <cstring>

namespace platform::base {
namespace {

// Converts between UTF-8 and UTF-16 and measures or cuts UTF-8 text in 16-bit units, putting
// U+FFFD in place of whatever is invalid. One decoder reads a code point at a byte offset and
// reports its value, its byte count and whether it was valid. A visitor loop drives it over a
// whole text for validation, UTF-16 output, lengths and cuts, while DecodeUtf8 calls it directly
// and only for non-ASCII bytes. An invalid sequence counts as one U+FFFD throughout, so lengths
// and cuts agree with the converted text.
struct Decoded {
  char32_t cp;        // the code point, U+FFFD when invalid
  std::size_t used;   // bytes consumed, at least 1
  bool valid;
};

// Decodes one code point at `i`; an invalid one covers a maximal invalid subsequence.
Decoded DecodeOne(ByteView s, std::size_t i) {
  char32_t cp = 0;
  const std::uint8_t b0 = s[i];
  if (b0 < 0x80) {
    return {b0, 1, true};
  }
  std::size_t need = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of ASCII; like a stray
  // continuation byte they end in the last branch.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return {kReplacementChar, 1, false};
  }
  std::size_t used = 1;
  for (std::size_t k = 0; k < need; ++k, ++used) {
    if (i + used >= s.size()) return {kReplacementChar, used, false};
    const std::uint8_t b = s[i + used];
    const std::uint8_t bLo = k == 0 ? lo : 0x80, bHi = k == 0 ? hi : 0xBF;
    // The offending byte is not counted in `used`, so it is decoded afresh: E2 82 41 gives one
    // U+FFFD for two bytes, then "A".
    if (b < bLo || b > bHi) return {kReplacementChar, used, false};
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, used, true};
}

// Does not check for surrogates; Utf16ToUtf8 replaces lone ones before calling.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The visitor gets the decoded code point and its byte offset, and returns false to stop early.
template <typename Visit>
void ForEachCodePoint(std::string_view text, Visit visit) {
  const ByteView s = AsBytes(text);
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeOne(s, i);
    if (!visit(d, i)) return;
    i += d.used;
  }
}

std::size_t Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

}  // namespace

std::string DecodeUtf8(ByteView bytes) {
  // Texts are mostly ASCII: skip it eight bytes at a time and copy every run
  // of valid code points whole, so only invalid bytes cost extra.
  const std::size_t n = bytes.size();
  const char* text = reinterpret_cast<const char*>(bytes.data());
  std::string out;
  out.reserve(n);
  // `run` is the start of the valid bytes not yet copied to `out`; `i` is the read position.
  std::size_t run = 0, i = 0;
  while (i < n) {
    // The mask picks the top bit of each byte, so a zero result means eight ASCII bytes. memcpy
    // allows the read at any alignment.
    std::uint64_t word;
    while (i + 8 <= n && (std::memcpy(&word, text + i, 8), (word & 0x8080808080808080ull) == 0)) i += 8;
    if (i >= n) break;
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const Decoded d = DecodeOne(bytes, i);
    if (!d.valid) {
      out.append(text + run, i - run);
      out += kReplacementUtf8;
      // The next run starts behind the invalid bytes, which keeps them out of the output.
      run = i + d.used;
    }
    i += d.used;
  }
  out.append(text + run, n - run);
  return out;
}

bool IsValidUtf8(std::string_view text) {
  bool valid = true;
  // Assigns and returns the flag at once, so the walk stops at the first invalid sequence.
  ForEachCodePoint(text, [&](const Decoded& d, std::size_t) { return valid = d.valid; });
  return valid;
}

bool ContainsReplacementChar(std::string_view text) {
  return text.find(kReplacementUtf8) != std::string_view::npos;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](const Decoded& d, std::size_t) {
    char32_t cp = d.cp;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here; its upper ten bits give 0xD83D and its lower ten 0xDE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    return true;
  });
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacementChar;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  ForEachCodePoint(text, [&](const Decoded& d, std::size_t) {
    units += Units(d.cp);
    return true;
  });
  return units;
}

std::string Utf16Substring(std::string_view text, std::size_t start, std::size_t length) {
  // Saturates instead of wrapping, since the default length is the largest size value.
  const std::size_t end = length > SIZE_MAX - start ? SIZE_MAX : start + length;
  std::string out;
  std::size_t unit = 0;
  ForEachCodePoint(text, [&](const Decoded& d, std::size_t i) {
    if (unit >= end) return false;
    const std::size_t n = Units(d.cp);
    // For units "a" [0, 1), a pair [1, 3) and "b" [3, 4), a cut from 2 of length 2 skips "a",
    // gives U+FFFD for the split pair and then copies "b".
    const std::size_t first = unit, last = unit + n;  // units [first, last)
    unit = last;
    if (last <= start) return true;
    if (first >= start && last <= end) {
      if (d.valid)
        out.append(text.substr(i, d.used));
      else
        out += kReplacementUtf8;
    } else {
      out += kReplacementUtf8;  // only one half of a surrogate pair is inside the cut
    }
    return true;
  });
  return out;
}

}  // namespace platform::base
