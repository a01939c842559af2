// Texts packed back to back read as the vector of texts they were made
// from: by index, by iteration and in comparison, whatever they hold.

#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/packedtexts.h"

namespace packedtexts_test {

using Texts = std::vector<String>;

TEST(PackedTexts, ReadEachTextAsTheVectorItWasMadeFromHoldsIt) {
  const Texts cases[] = {
      {},
      {""},
      {"", "", ""},
      {"v1", "v2", "v1000000"},
      {"Height (cm)", "weight of the plant (kg)", "g 2", "N"},
      {"a name longer than a short text's own room, thirty and more", "", "x"},
      {"Gr\xc3\xb6\xc3\x9f" "e (m\xc2\xb2)", "\xe6\xb8\xa9\xe5\xba\xa6", "t,\"quoted\""},
  };
  for (const Texts& texts : cases) {
    const PackedTexts made(texts);
    PackedTexts pushed;
    for (const String& t : texts) pushed.push_back(t);
    const PackedTexts* both[] = {&made, &pushed};
    for (const PackedTexts* p : both) {
      ASSERT_EQ(p->size(), texts.size());
      EXPECT_EQ(p->empty(), texts.empty());
      for (std::size_t k = 0; k < texts.size(); ++k) {
        EXPECT_EQ((*p)[k], texts[k]) << "text " << k;
        EXPECT_EQ(p->View(k), texts[k]) << "text " << k;
      }
      EXPECT_EQ(Texts(p->begin(), p->end()), texts);
      EXPECT_EQ(std::distance(p->begin(), p->end()), static_cast<std::ptrdiff_t>(texts.size()));
      EXPECT_TRUE(*p == texts);
    }
    EXPECT_TRUE(made == pushed);
  }
}

// Texts that join into the same characters are still told apart.
TEST(PackedTexts, TextsOfTheSameCharactersSplitOtherwiseDiffer) {
  EXPECT_FALSE(PackedTexts(Texts{"ab", "c"}) == PackedTexts(Texts{"a", "bc"}));
  EXPECT_FALSE(PackedTexts(Texts{"ab", "c"}) == (Texts{"a", "bc"}));
  EXPECT_FALSE(PackedTexts(Texts{"", "a"}) == (Texts{"a", ""}));
  EXPECT_FALSE(PackedTexts(Texts{"a"}) == (Texts{"a", ""}));
  EXPECT_TRUE(PackedTexts(Texts{"a", ""}) == (Texts{"a", ""}));
}

}  // namespace packedtexts_test
