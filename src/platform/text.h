#pragma once
// Text functions over UTF-8 strings. Lengths and positions count characters
// (code points), not bytes; positions and field numbers start at 1.

#include <string_view>

#include "platform/types.h"

namespace Platform {

Integer CharCount(const String& s);
String LeftChars(const String& s, Integer count);
String RightChars(const String& s, Integer count);
// count < 0: to the end of the text.
String MidChars(const String& s, Integer start, Integer count = -1);
// Position of the first occurrence of what in s at or after character start,
// 0 when there is none.
Integer FindText(const String& s, const String& what, Integer start = 1);
// Without leading and trailing blanks (space, tab, carriage return, line feed).
String TrimBlanks(const String& s);
String ToLower(const String& s);

// Fields of s at a separator of one or more characters: two separators in a
// row enclose an empty field, a leading separator gives an empty first field.
// The empty text has no fields; a field beyond the last is "".
Integer FieldCount(const String& s, const String& separator);
String FieldAt(const String& s, const String& separator, Integer n);

String ReplaceEvery(const String& s, const String& what, const String& with);
String CharFromCode(Integer code);
// Code of the first character, 0 for the empty text.
Integer CodeOfFirst(const String& s);
// The platform's end of line: one character.
const String& LineEnd();

// The program's ordinary comparison of names, captions and commands: it
// ignores letter case and nothing else. (Views, so that a name read in
// place from a packed list is compared without a copy of it.)
bool SameText(std::string_view a, std::string_view b);
// Ordering ignoring letter case: negative, 0 or positive.
int CompareText(const String& a, const String& b);

// Decodes UTF-8 into code points and back (invalid bytes become U+FFFD).
std::u32string ToCodePoints(const String& s);
String FromCodePoints(const std::u32string& s);
// Bytes that begin with a UTF-16 byte-order mark (FF FE or FE FF) are
// replaced by their text in UTF-8, without the mark; true when they were.
// An unpaired surrogate or a lone last byte becomes U+FFFD.
bool DecodeMarkedUtf16(String& bytes);
// UTF-8 text as UTF-16 bytes, little- or big-endian, behind the byte-order mark.
String EncodeMarkedUtf16(const String& text, bool littleEndian);

// Windows-1252 bytes as UTF-8. The five bytes it leaves unassigned (81, 8D,
// 8F, 90, 9D) become the control characters of those codes, so that every
// byte comes back as it was.
String FromWindows1252(std::string_view bytes);
// UTF-8 text as Windows-1252 bytes; false, with the first character it has
// no byte for in `unwritable`, when there is one.
bool ToWindows1252(const String& text, String& bytes, String& unwritable);

// UTF-8 text encoded a piece at a time, into the bytes the whole text
// encodes to: a character whose bytes two pieces share is encoded with the
// second.
class PieceEncoder {
 public:
  enum class Into { Utf16Little, Utf16Big, Windows1252 };
  explicit PieceEncoder(Into into) : into_(into) {}
  // The bytes of the next piece appended to out (UTF-16 behind its
  // byte-order mark), `last` for the text's last piece; false, as
  // ToWindows1252 is, when a character has no Windows-1252 byte.
  bool Add(std::string_view piece, bool last, String& out, String& unwritable);

 private:
  Into into_;
  bool begun_ = false;
  String held_;  // the first bytes of a character the piece before cut off
};

}  // namespace Platform
