// Widths summed over the pairs of a text's characters, against the font's
// own measure of the whole text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/textroom.h"

namespace pairsums_test {

using Platform::kPairSumMargin;

// Texts over printable ASCII: runs of letters that kern or join in many
// fonts, spaces, digits, ids as a column of a million levels holds them,
// and (with pairs) every pair of characters after a letter.
std::vector<std::string> Texts(bool pairs) {
  std::vector<std::string> texts;
  for (int a = 32; pairs && a < 127; ++a)
    for (int b = 32; b < 127; ++b) texts.push_back(std::string("x") + static_cast<char>(a) + static_cast<char>(b));
  const std::string kerned = "AVTWYLPFoyaefilrt.,;:'\"-/ 0179fi";
  std::uint32_t seed = 11;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (int k = 0; k < 800; ++k) {
    std::string text;
    const std::size_t length = 1 + next() % 24;
    for (std::size_t i = 0; i < length; ++i) {
      const std::uint32_t draw = next();
      text += draw % 3 ? kerned[(draw >> 8) % kerned.size()] : static_cast<char>(32 + (draw >> 8) % 95);
    }
    texts.push_back(text);
  }
  for (int k = 0; k < 200; ++k) texts.push_back("c" + std::to_string(next() % 1000000));
  for (const char* text : {"office affliction", "AVAVAVAV", "To Ty Yo", "T.V. LT", "ffi ffl", "  lead", "trail  "})
    texts.push_back(text);
  return texts;
}

struct Font {
  const char* family;
  double pixels;
  bool bold, italic;
  bool pairs;  // every pair of characters too
};

// The program's fonts, and the machine's families at a small size, bold
// and large italic.
std::vector<Font> Fonts() {
  std::vector<Font> fonts = {{"System", 0, false, false, true},
                             {"System", 0, true, false, false},
                             {"SmallSystem", 0, false, false, false}};
  for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Nimbus Sans", "Nimbus Roman",
                             "URW Gothic", "C059", "P052"}) {
    fonts.push_back({family, 11, true, false, false});
    fonts.push_back({family, 23, false, true, false});
  }
  return fonts;
}

// Every text the sums hold for lies within the margin of its measure, in
// every font the machine has for the program; the sums hold for most texts.
TEST(PairSums, ASumLiesWithinItsMarginOfTheMeasure) {
  for (const Font& font : Fonts()) {
    const std::vector<std::string> texts = Texts(font.pairs);
    std::size_t ids = 0;
    for (const std::string& text : texts) {
      const Platform::PairSumAndMeasure m = Platform::PairSumOf(text, font.family, font.pixels, font.bold, font.italic);
      if (m.Sum < 0) continue;
      ids += text[0] == 'c' && text.find_first_not_of("0123456789", 1) == std::string::npos;
      EXPECT_LE(std::abs(m.Sum - m.Measure), kPairSumMargin)
          << font.family << " " << font.pixels << " \"" << text << "\" " << m.Sum << " " << m.Measure;
    }
    // The program's fonts sum every id.
    if (font.family[0] == 'S') {
      EXPECT_EQ(ids, 200u) << font.family;
    }
  }
}

}  // namespace pairsums_test
