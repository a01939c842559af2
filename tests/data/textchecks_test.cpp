#include "data/textchecks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SeparatorCase {
  const char* name;
  std::string text;
  char separator;
};

// A quoted tab or comma is no separator; a quote with no other after it in
// the whole text opens nothing, so what follows it counts, however far the
// next quote would have been looked for.
TEST(DetectSeparator, QuotedSeparatorsDoNotCountAndALoneQuoteOpensNothing) {
  const std::string far(100000, 'x');
  const SeparatorCase cases[] = {
      {"commas", "a,b\n1,2\n", ','},
      {"a tab wins over commas", "a,b\tc\n", '\t'},
      {"a quoted tab", "\"a\tb\",c\n1,2\n", ','},
      {"a quoted comma", "\"a,b\" c\n1 2\n", ' '},
      {"a lone quote opens nothing", "\"a\tb\n1\t2\n", '\t'},
      {"the closing quote far down the file", "\"a\tb,c\n" + far + "\"\n", ' '},
      {"a blank first line", "\n\na;b\n1,2\n", ','},
  };
  for (const SeparatorCase& c : cases)
    EXPECT_EQ(DataFiles::Detail::DetectSeparator(c.text, '\n'), c.separator) << c.name;
}

}  // namespace
