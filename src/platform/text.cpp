/*
 * Works on UTF-8 strings by character, although they are stored and searched as bytes. Positions
 * given in characters are turned into byte offsets by walking the lead bytes, and a byte position
 * found by a search is turned back by counting characters. Conversions to UTF-16 and Windows-1252
 * all decode through one visitor, which yields U+FFFD for malformed bytes, so the whole-text and
 * piecewise encoders treat bad input alike. Case-insensitive work stays here while the text is
 * plain ASCII and goes to the Unicode functions otherwise.
 */
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace Platform {

// Unicode case folding is Qt's; these fall back to it for non-ASCII text.
String ToLowerUnicode(const String& s);
int CompareTextUnicode(const String& a, const String& b);

namespace {

// The cast matters where char is signed: a byte of 128 or more would be negative there and pass
// the test.
bool IsAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Byte offset of character number index (0-based); s.size() when beyond.
std::size_t ByteOffset(const String& s, Integer index) {
  std::size_t i = 0;
  Integer seen = 0;
  while (i < s.size() && seen < index) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length; a stray continuation byte or an invalid lead counts as
    // one character, so the walk always advances.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i += len;
    ++seen;
  }
  // A character cut off at the end of s can carry i past the end; the clamp keeps the result valid
  // for substr, which throws beyond size().
  return std::min(i, s.size());
}

}  // namespace

namespace {

// The code point of the character at byte i of s, and its length in bytes;
// an invalid byte is U+FFFD one byte long.
char32_t CodePointAt(std::string_view s, std::size_t i, std::size_t& len) {
  auto c = static_cast<unsigned char>(s[i]);
  len = 1;
  if (c < 0x80) return c;
  if ((c >> 5) == 0x6) len = 2;
  else if ((c >> 4) == 0xE) len = 3;
  else if ((c >> 3) == 0x1E) len = 4;
  else return 0xFFFD;
  // A sequence cut off by the end of the text gives up only its lead byte; the bytes after it are
  // then decoded on their own.
  if (i + len > s.size()) {
    len = 1;
    return 0xFFFD;
  }
  // The lead byte's payload bits come first, then six bits from each continuation byte. For C3 A9:
  // C3 & 1F is 3, and (3 << 6) | 29 gives E9.
  char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 0x2) {
      len = 1;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  return cp;
}

// Calls visit(code point) for each character of s in turn.
template <typename Visit>
void VisitCodePoints(std::string_view s, Visit&& visit) {
  std::size_t len = 1;
  // CodePointAt sets len before the loop adds it, and to at least 1, so the loop ends on malformed
  // text too.
  for (std::size_t i = 0; i < s.size(); i += len) visit(CodePointAt(s, i, len));
}

void AppendUtf8(String& out, char32_t cp) {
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

}  // namespace

std::u32string ToCodePoints(const String& s) {
  std::u32string out;
  out.reserve(s.size());
  VisitCodePoints(s, [&](char32_t cp) { out.push_back(cp); });
  return out;
}

String FromCodePoints(const std::u32string& s) {
  String out;
  out.reserve(s.size());
  for (char32_t cp : s) AppendUtf8(out, cp);
  return out;
}

// Counts the bytes that are not of the form 10xxxxxx, since each well-formed character has exactly
// one of those, its first; nothing is decoded.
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
  // A start below 1 is moved to 1 without shortening count.
  if (start < 1) start = 1;
  std::size_t from = ByteOffset(s, start - 1);
  if (from >= s.size()) return String();
  if (count < 0) return s.substr(from);
  // The second walk starts at from, so its result is relative to it. For characters 3 and 2 on of
  // "naïve", from is 2, the walk over "ïve" gives 3 bytes, and "ïv" is returned.
  std::size_t to = from + ByteOffset(s.substr(from), count);
  return s.substr(from, to - from);
}

Integer FindText(const String& s, const String& what, Integer start) {
  if (start < 1) start = 1;
  std::size_t from = ByteOffset(s, start - 1);
  if (from > s.size()) return 0;
  std::size_t at = s.find(what, from);
  if (at == String::npos) return 0;
  // The match is a byte offset; counting the characters before it gives the position. "v" in
  // "naïve" is at byte 4, after 3 characters, so the answer is 4.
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
  // An empty separator would match at the same place for ever in the loop below, so the whole text
  // counts as one field; FieldAt agrees.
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
  // Each pass steps over one separator. For field 3 of "a,,b" begin goes 0, 2, 3, and the rest,
  // "b", is returned; running out of separators means there is no such field.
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
    // The search goes on behind the match in s, so inserted text is never searched again: "aaa"
    // with "aa" replaced by "b" gives "ba".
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
  // Only the first character is decoded. Text that is not empty yields at least one code point,
  // U+FFFD if malformed, so index 0 exists.
  return static_cast<Integer>(ToCodePoints(LeftChars(s, 1))[0]);
}

const String& LineEnd() {
  static const String lineEnd = "\n";
  return lineEnd;
}

bool SameText(std::string_view a, std::string_view b) {
  // Different lengths settle the matter only for ASCII, where folding keeps the byte count; one
  // non-ASCII text sends both to the Unicode comparison.
  if (IsAscii(a) && IsAscii(b)) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
  }
  return CompareTextUnicode(String(a), String(b)) == 0;
}

int CompareText(const String& a, const String& b) {
  if (IsAscii(a) && IsAscii(b)) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      // Letters are compared in lower case, which also places them against other characters: "_"
      // (95) comes before "Z", taken as "z" (122). When one text begins the other, the shorter
      // comes first.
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
  String codes;
  codes.reserve(bytes.size() / 2);
  std::size_t i = 2;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t u = unit(i);
    // A high surrogate is joined only with a low one right behind it. D83D DE00 gives 10000 + (3D
    // << 10) + 200 = 1F600 in hexadecimal. If the next unit is no low surrogate, it is left for
    // the next pass to decode by itself.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(codes, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(codes, u >= 0xD800 && u <= 0xDFFF ? char32_t(0xFFFD) : u);
  }
  if (i < bytes.size()) AppendUtf8(codes, 0xFFFD);
  // Replaced only now, because byte and unit read from bytes throughout the loop. When there is no
  // mark, bytes is left as it was.
  bytes = std::move(codes);
  return true;
}

namespace {

// A character as UTF-16 bytes, two or four.
void AppendUtf16(String& out, char32_t cp, bool littleEndian) {
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out.push_back(littleEndian ? low : high);
    out.push_back(littleEndian ? high : low);
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  }
}

}  // namespace

String EncodeMarkedUtf16(const String& text, bool littleEndian) {
  String out;
  // One UTF-8 byte never yields more than two UTF-16 bytes, so this, with two for the mark, is
  // always enough.
  out.reserve(text.size() * 2 + 2);
  AppendUtf16(out, 0xFEFF, littleEndian);
  VisitCodePoints(text, [&](char32_t cp) { AppendUtf16(out, cp, littleEndian); });
  return out;
}

namespace {

// The characters of bytes 80 to 9F; 0 where the byte is unassigned.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

String FromWindows1252(std::string_view bytes) {
  String out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
      continue;
    }
    char32_t cp = c;
    // A zero entry leaves cp as the byte's own value, so 81 becomes U+0081; bytes from A0 up are
    // their own code points already.
    if (c < 0xA0 && kWindows1252High[c - 0x80] != 0) cp = kWindows1252High[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

namespace {

// The Windows-1252 byte of a character; -1 where it has none.
int Windows1252Byte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k)
    if (kWindows1252High[k] != 0 ? kWindows1252High[k] == cp : cp == char32_t(0x80 + k)) return 0x80 + k;
  return -1;
}

// The text's bytes in Windows-1252 appended; false, with the character it
// has no byte for, at the first such.
bool AppendWindows1252(String& bytes, std::string_view text, String& unwritable) {
  bool written = true;
  VisitCodePoints(text, [&](char32_t cp) {
    // The visitor cannot be stopped early, so the remaining characters are passed over. The bytes
    // written before the failure stay in bytes.
    if (!written) return;
    const int byte = Windows1252Byte(cp);
    if (byte < 0) {
      unwritable.clear();
      AppendUtf8(unwritable, cp);
      written = false;
      return;
    }
    bytes.push_back(static_cast<char>(byte));
  });
  return written;
}

}  // namespace

bool ToWindows1252(const String& text, String& bytes, String& unwritable) {
  bytes.clear();
  bytes.reserve(text.size());
  return AppendWindows1252(bytes, text, unwritable);
}

bool PieceEncoder::Add(std::string_view piece, bool last, String& out, String& unwritable) {
  // Declared outside the block because piece becomes a view into it and is used to the end of the
  // method.
  String joined;
  if (!held_.empty()) {
    joined = held_ + String(piece);
    piece = joined;
    held_.clear();
  }
  // A character whose bytes run past the piece's end waits for the next
  // piece, which holds the rest: read whole, the text would have them together.
  std::size_t whole = piece.size();
  if (!last) {
    // Three bytes back is far enough: a character has at most four, so one whose lead is four back
    // is complete. A piece ending in E2 82 finds E2 at back 2 with length 3, and both bytes are
    // held. With last set nothing is held, and a cut-off character is decoded as malformed.
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, piece.size()); ++back) {
      const auto c = static_cast<unsigned char>(piece[piece.size() - back]);
      if ((c >> 6) == 0x2) continue;  // a continuation byte
      const std::size_t length = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
      if (length > back) whole = piece.size() - back;
      break;
    }
  }
  held_.assign(piece.substr(whole));
  piece = piece.substr(0, whole);
  if (into_ == Into::Windows1252) return AppendWindows1252(out, piece, unwritable);
  const bool little = into_ == Into::Utf16Little;
  // The mark is written on the first call even if the piece is empty, so an empty text still gets
  // one. begun_ is never set back, so an encoder serves one text.
  if (!begun_) AppendUtf16(out, 0xFEFF, little);
  begun_ = true;
  VisitCodePoints(piece, [&](char32_t cp) { AppendUtf16(out, cp, little); });
  return true;
}

}  // namespace Platform
