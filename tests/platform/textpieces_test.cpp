// Text encoded a piece at a time comes out as the whole text does, wherever
// the pieces are cut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

using namespace Platform;

namespace textpieces_test {

using Into = PieceEncoder::Into;

// The text encoded in pieces that end at the cuts; false when it stopped.
bool InPieces(Into into, const std::string& text, const std::vector<std::size_t>& cuts, std::string& out,
              std::string& unwritable) {
  PieceEncoder encoder(into);
  std::size_t from = 0;
  for (std::size_t k = 0; k <= cuts.size(); ++k) {
    const std::size_t to = k < cuts.size() ? cuts[k] : text.size();
    if (!encoder.Add(std::string_view(text).substr(from, to - from), k == cuts.size(), out, unwritable)) return false;
    from = to;
  }
  return true;
}

std::string Whole(Into into, const std::string& text) {
  if (into != Into::Windows1252) return EncodeMarkedUtf16(text, into == Into::Utf16Little);
  std::string bytes, unwritable;
  EXPECT_TRUE(ToWindows1252(text, bytes, unwritable));
  return bytes;
}

// Characters of two, three and four bytes (the last two units in UTF-16),
// bytes that are no character, and a character cut off at the text's end:
// cut once at every byte, and into pieces of one byte each.
TEST(PieceEncoder, EveryCutGivesTheBytesOfTheWholeText) {
  const std::string caf = "caf\xC3\xA9 \xE2\x82\xAC 1\n";
  struct Case {
    const char* what;
    Into into;
    std::string text;
  } cases[] = {
      {"UTF-16, little-endian", Into::Utf16Little,
       "a,\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\n\xF0\x9F\x98\x80" + caf},
      {"UTF-16, big-endian", Into::Utf16Big, "\xF0\x9D\x84\x9E" + caf + "\xE4\xB8\xAD"},
      {"UTF-16, bytes that are no character", Into::Utf16Little, "x\xE2\x82y\x9E\xC3\n\xF0\x9F\x98z\xF0\x9F"},
      {"Windows-1252", Into::Windows1252, caf + "\xE2\x80\x9Cq\xE2\x80\x9D \xC2\xBD\xC3\xBF"},
  };
  for (const Case& c : cases) {
    const std::string whole = Whole(c.into, c.text);
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      std::string out, unwritable;
      ASSERT_TRUE(InPieces(c.into, c.text, {cut}, out, unwritable)) << c.what << ", cut at " << cut;
      EXPECT_EQ(out, whole) << c.what << ", cut at " << cut;
    }
    std::vector<std::size_t> bytes;
    for (std::size_t at = 1; at < c.text.size(); ++at) bytes.push_back(at);
    std::string out, unwritable;
    ASSERT_TRUE(InPieces(c.into, c.text, bytes, out, unwritable)) << c.what;
    EXPECT_EQ(out, whole) << c.what << ", a byte a piece";
  }
}

// A character Windows-1252 lacks stops the encoding and is named whole,
// though its bytes came in two pieces.
TEST(PieceEncoder, ACharacterWindows1252LacksIsNamedWholeThoughItWasCut) {
  const std::string text = "name\r\ncaf\xC3\xA9\r\n\xE4\xB8\xAD\r\n";
  const std::size_t at = text.find('\xE4');
  for (std::size_t cut : {at, at + 1, at + 2}) {
    std::string out, unwritable;
    EXPECT_FALSE(InPieces(Into::Windows1252, text, {cut}, out, unwritable)) << cut;
    EXPECT_EQ(unwritable, "\xE4\xB8\xAD") << cut;
  }
}

}  // namespace textpieces_test
