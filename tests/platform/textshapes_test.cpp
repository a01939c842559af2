// The hand-written readers that other tests use to check the shape of a
// text: each accepts what it names and nothing near it.
#include "support/textshapes.h"

#include <gtest/gtest.h>

namespace textshapes_test {

TEST(TextShapes, EachReaderAcceptsItsShapeAndRefusesItsNeighbours) {
  struct Case {
    const char* text;
    bool fixedTwo, zeroOrFour;
  };
  const Case cases[] = {
      {"12.34", true, false}, {"-0.50", true, false}, {"1.5", false, false},   {"1.234", false, false},
      {".25", false, false},  {"-", false, false},    {"12.34x", false, false}, {"", false, false},
      {"0", false, true},     {"0.1234", false, true}, {"0.123456", false, true}, {"0.123", false, false},
      {"1.2345", false, false}, {"0.12a4", false, false}, {"00", false, false}, {"0.12", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextShapes::IsFixedDecimal(c.text, 2), c.fixedTwo) << c.text;
    EXPECT_EQ(TextShapes::IsZeroOrFraction(c.text, 4), c.zeroOrFour) << c.text;
  }
}

TEST(TextShapes, TwoNumbersAreReadAtTheFirstPlaceTheWholeShapeStands) {
  double w = 0, h = 0;
  EXPECT_TRUE(TextShapes::TwoNumbersBetween("<< /MediaBox [0 0 612 792.5] >>", "/MediaBox [0 0 ", "]", w, h));
  EXPECT_EQ(w, 612);
  EXPECT_EQ(h, 792.5);
  // A broken first box is passed over for a whole one further on.
  EXPECT_TRUE(TextShapes::TwoNumbersBetween("/MediaBox [0 0 5] /MediaBox [0 0 30 40]", "/MediaBox [0 0 ", "]", w, h));
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 40);
  for (const char* bad : {"/MediaBox [0 0 612 792", "/MediaBox [0 0 612  792]", "/MediaBox [0 0 a 1]", ""}) {
    EXPECT_FALSE(TextShapes::TwoNumbersBetween(bad, "/MediaBox [0 0 ", "]", w, h)) << bad;
  }
  EXPECT_TRUE(TextShapes::TwoNumbersBetween("<svg viewBox=\"0 0 400 300\">", "viewBox=\"0 0 ", "\"", w, h));
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
}

}  // namespace
