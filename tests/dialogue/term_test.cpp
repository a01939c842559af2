/*
 * Checks terms, which are sequences of words with a conjecture mark, and lists of shared terms.
 * Both count from 1, with a filler at index 0 of a term's words. Terms are mostly built from text,
 * changed by one method and compared as text; where it matters which of several equal terms was
 * kept, pointers are compared instead.
 */
#include "dialogue/term.h"

#include <gtest/gtest.h>

#include "dialogue/lexicon.h"
#include "platform/text.h"

namespace term_test {

std::vector<String> WordsOf(const Term& t) { return {t.Word.begin() + 1, t.Word.end()}; }

// Only spaces separate words, so a tab stays inside its word, and "=" and "?" are ordinary
// characters here.
TEST(Term, ReadsFieldsAtSpacesOnly) {
  struct Case {
    const char* text;
    std::vector<String> words;
  } cases[] = {
      {"x  y ", {"x", "y"}},
      {"x\ty", {"x\ty"}},
      {"", {}},
      {"   ", {}},
      {" a=b? c", {"a=b?", "c"}},
  };
  for (const auto& c : cases) {
    Term t;
    t.FromString(c.text);
    EXPECT_EQ(WordsOf(t), c.words) << c.text;
  }
  Term empty;
  EXPECT_EQ(empty.ToString(), "");
}

TEST(Term, WritesConjectureMark) {
  Term t;
  t.FromString("x y");
  t.Conjecture = true;
  EXPECT_EQ(t.ToString(), "x y?");
  Term none;
  none.Conjecture = true;
  EXPECT_EQ(none.ToString(), "?");
}

TEST(Term, EqualityIsExactAndIgnoresConjecture) {
  auto a = MakeTerm("x Y"), b = MakeTerm("x y"), c = MakeTerm("x y");
  EXPECT_FALSE(a->Equal(*b));
  c->Conjecture = true;
  EXPECT_TRUE(b->Equal(*c));
}

// "i" is dropped in either letter case, but a term made of nothing else keeps one, so "i i" gives
// "i" and not an empty term.
TEST(Term, IdentityRemovesIdentityWords) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"i", "i"}, {"x i", "x"}, {"i x i", "x"}, {"x i i", "x"}, {"I x", "x"}, {"i i", "i"}};
  for (const auto& c : cases) {
    auto t = MakeTerm(c.in);
    t->Identity();
    EXPECT_EQ(t->ToString(), c.out) << c.in;
  }
}

// What follows the first "!" is cut. The mark goes too if the term ends in an entity, as in "x ! y
// Z", and stays otherwise. With nothing after the mark there is no cut and the result is false.
TEST(Term, EraseCutsAtTheFirstMark) {
  Lexicon lex;
  struct Case {
    const char* in;
    bool cut;
    const char* out;
  } cases[] = {{"x ! y Z", true, "x"}, {"x ! y z", true, "x !"}, {"! Z", true, ""},
               {"x !", false, "x !"},  {"x", false, "x"},        {"a ! b ! Z", true, "a"}};
  for (const auto& c : cases) {
    auto t = MakeTerm(c.in);
    EXPECT_EQ(t->Erase(lex), c.cut) << c.in;
    EXPECT_EQ(t->ToString(), c.out) << c.in;
  }
}

TEST(Term, TailCopyAndIndependence) {
  Term none;
  EXPECT_EQ(none.Tail(), "");
  auto a = MakeTerm("p q");
  a->Conjecture = true;
  Term b;
  b.Copy(*a);
  EXPECT_TRUE(b.Conjecture);
  // Writing to the copy must not reach the original, so the words cannot be shared.
  b.Word[1] = "z";
  EXPECT_EQ(a->ToString(), "p q?");
  EXPECT_EQ(b.Tail(), "q");
}

TEST(Terms, UnionKeepsOwnTermsAndAppendsTheOthers) {
  Terms x, y;
  x.Append(MakeTerm("a"));
  x.Append(MakeTerm("b"));
  auto c = MakeTerm("c");
  y.Append(MakeTerm("b"));
  y.Append(c);
  y.Append(MakeTerm("c"));
  x.Union(y);
  ASSERT_EQ(x.Number(), 3);
  // The very object from y is taken over, not a copy. The second "c" is skipped because an equal
  // term is in the list by then.
  EXPECT_EQ(x.T[3], c);
  EXPECT_EQ(x.ToString(), "a" + Platform::LineEnd() + "b" + Platform::LineEnd() + "c" + Platform::LineEnd());
}

TEST(Terms, SortDescendingChoosesTheLastOfEqualTerms) {
  Lexicon lex;
  lex.Words = {"", "r", "p"};
  auto p = MakeTerm("p"), q = MakeTerm("p"), r = MakeTerm("r");
  Terms list;
  list.Append(p);
  list.Append(r);
  list.Append(q);
  // "p" has rank 2 and "r" rank 1. Of the two equal terms the later one, q, comes first, so ties
  // do not keep their order.
  list.SortDescending(lex);
  EXPECT_EQ(list.T[1], q);
  EXPECT_EQ(list.T[2], p);
  EXPECT_EQ(list.T[3], r);
}

TEST(Terms, RemoveDuplicatesKeepsTheFirst) {
  struct Case {
    std::vector<const char*> in;
    const char* out;
  } cases[] = {{{"a", "a", "a"}, "a|"}, {{"x", "a", "a", "a"}, "x|a|"}, {{"a", "b", "a", "b"}, "a|b|"}};
  for (const auto& c : cases) {
    Terms list;
    for (const char* w : c.in) list.Append(MakeTerm(w));
    list.RemoveDuplicates();
    EXPECT_EQ(Platform::ReplaceEvery(list.ToString(), Platform::LineEnd(), "|"), c.out);
  }
  Terms list;
  list.Append(MakeTerm("a"));
  // The second argument limits the search to that many leading terms, so 0 finds nothing.
  EXPECT_FALSE(list.MemberK(*MakeTerm("a"), 0));
  EXPECT_TRUE(list.MemberK(*MakeTerm("a"), 1));
  EXPECT_EQ(Terms().ToString(), "");
}

}  // namespace
