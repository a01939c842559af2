#include "platform/text.h"

#include <algorithm>

namespace Platform {

// Unicode case folding is Qt's; these fall back to it for non-ASCII text.
String ToLowerUnicode(const String& s);
int CompareTextUnicode(const String& a, const String& b);

namespace {

bool IsAscii(const String& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Byte offset of character number index (0-based); s.size() when beyond.
std::size_t ByteOffset(const String& s, Integer index) {
  std::size_t i = 0;
  Integer seen = 0;
  while (i < s.size() && seen < index) {
    auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i += len;
    ++seen;
  }
  return std::min(i, s.size());
}

}  // namespace

std::u32string ToCodePoints(const String& s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
    } else if ((c >> 4) == 0xE) {
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
    }
    if (len > 1) {
      if (i + len > s.size()) {
        len = 1;
      } else {
        cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
          auto cc = static_cast<unsigned char>(s[i + k]);
          if ((cc >> 6) != 0x2) ok = false;
          cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
          cp = 0xFFFD;
          len = 1;
        }
      }
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

String FromCodePoints(const std::u32string& s) {
  String out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

Integer CharCount(const String& s) {
  Integer n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

String LeftChars(const String& s, Integer count) {
  if (count <= 0) return String();
  return s.substr(0, ByteOffset(s, count));
}

String RightChars(const String& s, Integer count) {
  if (count <= 0) return String();
  Integer total = CharCount(s);
  if (count >= total) return s;
  return s.substr(ByteOffset(s, total - count));
}

String MidChars(const String& s, Integer start, Integer count) {
  if (start < 1) start = 1;
  std::size_t from = ByteOffset(s, start - 1);
  if (from >= s.size()) return String();
  if (count < 0) return s.substr(from);
  std::size_t to = from + ByteOffset(s.substr(from), count);
  return s.substr(from, to - from);
}

Integer FindText(const String& s, const String& what, Integer start) {
  if (start < 1) start = 1;
  std::size_t from = ByteOffset(s, start - 1);
  if (from > s.size()) return 0;
  std::size_t at = s.find(what, from);
  if (at == String::npos) return 0;
  return CharCount(s.substr(0, at)) + 1;
}

String TrimBlanks(const String& s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

String ToLower(const String& s) {
  if (!IsAscii(s)) return ToLowerUnicode(s);
  String out = s;
  for (char& c : out) c = LowerAscii(c);
  return out;
}

Integer FieldCount(const String& s, const String& separator) {
  if (s.empty()) return 0;
  if (separator.empty()) return 1;
  Integer n = 1;
  std::size_t at = 0;
  while ((at = s.find(separator, at)) != String::npos) {
    ++n;
    at += separator.size();
  }
  return n;
}

String FieldAt(const String& s, const String& separator, Integer n) {
  if (n < 1 || s.empty()) return String();
  if (separator.empty()) return n == 1 ? s : String();
  std::size_t begin = 0;
  for (Integer k = 1; k < n; ++k) {
    std::size_t at = s.find(separator, begin);
    if (at == String::npos) return String();
    begin = at + separator.size();
  }
  std::size_t end = s.find(separator, begin);
  return s.substr(begin, end == String::npos ? String::npos : end - begin);
}

String ReplaceEvery(const String& s, const String& what, const String& with) {
  if (what.empty()) return s;
  String out;
  out.reserve(s.size());
  std::size_t begin = 0, at;
  while ((at = s.find(what, begin)) != String::npos) {
    out.append(s, begin, at - begin);
    out += with;
    begin = at + what.size();
  }
  out.append(s, begin, String::npos);
  return out;
}

String CharFromCode(Integer code) {
  if (code < 0 || code > 0x10FFFF) return String();
  return FromCodePoints(std::u32string(1, static_cast<char32_t>(code)));
}

Integer CodeOfFirst(const String& s) {
  if (s.empty()) return 0;
  return static_cast<Integer>(ToCodePoints(LeftChars(s, 1))[0]);
}

const String& LineEnd() {
  static const String lineEnd = "\n";
  return lineEnd;
}

bool SameText(const String& a, const String& b) {
  if (IsAscii(a) && IsAscii(b)) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
  }
  return CompareTextUnicode(a, b) == 0;
}

int CompareText(const String& a, const String& b) {
  if (IsAscii(a) && IsAscii(b)) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
      if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  }
  return CompareTextUnicode(a, b);
}

bool DecodeMarkedUtf16(String& bytes) {
  if (bytes.size() < 2) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  bool little;
  if (byte(0) == 0xFF && byte(1) == 0xFE) little = true;
  else if (byte(0) == 0xFE && byte(1) == 0xFF) little = false;
  else return false;
  const auto unit = [&](std::size_t i) -> char32_t {
    return little ? char32_t(byte(i) | (byte(i + 1) << 8)) : char32_t((byte(i) << 8) | byte(i + 1));
  };
  std::u32string codes;
  codes.reserve(bytes.size() / 2);
  std::size_t i = 2;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        codes.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    codes.push_back(u >= 0xD800 && u <= 0xDFFF ? char32_t(0xFFFD) : u);
  }
  if (i < bytes.size()) codes.push_back(0xFFFD);
  bytes = FromCodePoints(codes);
  return true;
}

}  // namespace Platform
