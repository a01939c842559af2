/*
 * Checks how a word list ranks words, how terms and equations are ordered by those ranks, and how
 * equations are read, written, compared and used as rewrite rules. A rank is a word's index in
 * Words, where index 0 is a filler, so listed words count from 1 and an unlisted word has rank 0.
 * The lexicon tests build a list, ask for an order or rearrange the list, and compare the result
 * as comma-separated text.
 */
#include "dialogue/lexicon.h"

#include <gtest/gtest.h>

#include "dialogue/equation.h"
#include "dialogue/term.h"
#include "support.h"

namespace lexicon_test {

Lexicon Listed(std::vector<String> words) {
  Lexicon lex;
  lex.Words = {""};
  lex.Words.insert(lex.Words.end(), words.begin(), words.end());
  return lex;
}

String Listing(const Lexicon& lex) {
  String out;
  for (Integer i = 1; i <= lex.Number(); ++i) out += (i > 1 ? "," : "") + lex.Words[i];
  return out;
}

// Ordered also holds for equal terms, so a strict "greater" needs the reverse call to fail.
bool Greater(const Lexicon& lex, const char* a, const char* b) {
  auto s = MakeTerm(a), t = MakeTerm(b);
  return lex.Ordered(*s, *t) && !lex.Ordered(*t, *s);
}

// The first criterion that differs decides. "a b" beats "z" by length, "uncle" beats "Paris" by
// class although its rank is 0 against 2, and "mother" beats "father" by rank 4 against 3.
TEST(Lexicon, OrdersTermsByLengthThenClassThenRank) {
  Lexicon lex = Listed({"Anna", "Paris", "father", "mother"});
  struct Case {
    const char* greater;
    const char* smaller;
  } cases[] = {
      {"a b", "z"},          {"Anna Anna", "mother"}, {"mother", "father"}, {"father", "Paris"},
      {"Paris", "Anna"},     {"Anna", "Zoe"},         {"uncle", "Paris"},   {"father", "uncle"},
      {"x mother", "x father"},
      // Equal ranks are ordered by the exact text, so the order is total.
      {"uncle", "aunt"},     {"dog", "dOg"},          {"dog", "Dog"},       {"Zoe", "Yan"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Greater(lex, c.greater, c.smaller)) << c.greater << " > " << c.smaller;
    EXPECT_FALSE(Greater(lex, c.smaller, c.greater)) << c.smaller << " > " << c.greater;
  }
  EXPECT_TRUE(lex.Ordered(*MakeTerm("p q"), *MakeTerm("p q")));
}

TEST(Lexicon, OrientingTwoUnlistedWordsIsStable) {
  Lexicon lex;
  Equation e;
  e.FromString("aunt = uncle");
  // Both words have rank 0 here, so the text decides and the greater side goes left. A second call
  // must not swap them back.
  e.Orient(lex);
  EXPECT_EQ(e.ToString(), "uncle = aunt");
  e.Orient(lex);
  EXPECT_EQ(e.ToString(), "uncle = aunt");
}

TEST(Lexicon, TellsEntities) {
  for (const char* w : {"3", "0.5", "X", "Paris", "Zeta9"}) EXPECT_TRUE(Lexicon::Entity(w)) << w;
  // A number counts only in its shortest form, so "3.0" and ".5" fail. A word needs an ASCII
  // capital: the one starting with the UTF-8 bytes C3 89 fails.
  for (const char* w : {"3.0", ".5", "x", "paris", "?", "\xC3\x89lan", ""}) EXPECT_FALSE(Lexicon::Entity(w)) << w;
  EXPECT_EQ(Lexicon::Domain("Paris"), "Ground");
  EXPECT_EQ(Lexicon::Domain("paris"), "\xC3\x9F");
  EXPECT_EQ(Lexicon::Codomain("!"), "Ground");
  EXPECT_EQ(Lexicon::Codomain("Ground"), "\xC3\x9F");
  EXPECT_FALSE(Lexicon::EntityTerm(*MakeTerm("Ann Bob")));
  EXPECT_TRUE(Lexicon::EntityTerm(*MakeTerm("Ann")));
  // The last word decides the domain of a term: "mother Anna" ends in an entity, "Anna mother"
  // does not.
  EXPECT_EQ(Lexicon::DomainTerm(*MakeTerm("mother Anna")), "Ground");
  EXPECT_EQ(Lexicon::DomainTerm(*MakeTerm("Anna mother")), "\xC3\x9F");
  EXPECT_EQ(Lexicon::DomainTerm(Term()), "\xC3\x9F");
}

TEST(Lexicon, RanksIgnoreLetterCase) {
  Lexicon lex = Listed({"dog"});
  EXPECT_EQ(lex.Rank("dOg"), 1);
  EXPECT_EQ(lex.Rank("cat"), 0);
  EXPECT_FALSE(Lexicon::NewWord(lex.Words, "DOG"));
}

TEST(Lexicon, SortsEntitiesFirstThenText) {
  Lexicon lex = Listed({"mother", "10", "Anna", "9", "father"});
  lex.SortWords();
  // Numbers are sorted as text, so "10" comes before "9".
  EXPECT_EQ(Listing(lex), "10,9,Anna,father,mother");
}

TEST(Lexicon, MovesTheWordsOfAQuestionToTheTop) {
  Lexicon lex = Listed({"Anna", "Bob", "Paris", "father", "mother"});
  Equation e;
  e.FromString("father Anna = Paris");
  lex.HighWordsFromEquation(e);
  // The question's words move to the end, where ranks are highest, and both groups keep their
  // inner order. Repeating the call changes nothing.
  EXPECT_EQ(Listing(lex), "Bob,mother,Anna,Paris,father");
  // Anna now has rank 3 and mother rank 2, but class is compared before rank.
  EXPECT_TRUE(Greater(lex, "mother", "Anna"));
  lex.HighWordsFromEquation(e);
  EXPECT_EQ(Listing(lex), "Bob,mother,Anna,Paris,father");
}

TEST(Lexicon, WritesOneLinePerWord) {
  EXPECT_EQ(Listed({"Anna", "father"}).ToString(), "Anna (1)\rfather (2)\r");
  EXPECT_EQ(Lexicon().ToString(), "");
}

TEST(Lexicon, CollectsWordsOfABaseInOrderMet) {
  auto b = ReasonerTest::Base({"b A = c", "C \xE2\x89\xA0 d b"});
  Lexicon lex;
  lex.AddWordsFromEquations(*b);
  // "C" is not added, because "c" is already listed and letter case is ignored.
  EXPECT_EQ(Listing(lex), "b,A,c,d");
}

TEST(Lexicon, OrdersEquationsBySidesInTurn) {
  Lexicon lex = Listed({"a", "b", "c"});
  Equation ab, ac, cb;
  ab.FromString("a = b");
  ac.FromString("a = c");
  cb.FromString("c = b");
  EXPECT_FALSE(lex.OrderedEquations(ab, ac));
  EXPECT_TRUE(lex.OrderedEquations(ac, ab));
  // The left sides differ, a below c, so the right sides are not consulted.
  EXPECT_FALSE(lex.OrderedEquations(ab, cb));
}

// An equals sign is preferred even when an inequality sign stands before it, and among several
// equals signs the first one splits the text. A missing side becomes an empty term.
TEST(Equation, ReadsTheFirstSign) {
  struct Case {
    const char* text;
    const char* lhs;
    const char* rhs;
    bool equality;
  } cases[] = {
      {"x = y", "x", "y", true},
      {"x=y", "x", "y", true},
      {"  x   =  y ", "x", "y", true},
      {"x y \xE2\x89\xA0 z", "x y", "z", false},
      {"x \xE2\x89\xA0 y = z", "x \xE2\x89\xA0 y", "z", true},
      {"x = y = z", "x", "y = z", true},
      {"= y", "", "y", true},
      {"x =", "x", "", true},
  };
  for (const auto& c : cases) {
    Equation e;
    ASSERT_TRUE(e.FromString(c.text)) << c.text;
    EXPECT_EQ(e.LHS->ToString(), c.lhs) << c.text;
    EXPECT_EQ(e.RHS->ToString(), c.rhs) << c.text;
    EXPECT_EQ(e.Equality, c.equality) << c.text;
  }
  Equation none;
  EXPECT_FALSE(none.FromString("x y"));
  EXPECT_FALSE(none.HasSides());
  // Text without a sign gives a null pointer, so a caller must pass a sign or test the result.
  EXPECT_EQ(MakeEquation("Inconsistent"), nullptr);
}

TEST(Equation, WritesComparesAndCopies) {
  auto e = MakeEquation("x y \xE2\x89\xA0 z");
  e->RHS->Conjecture = true;
  EXPECT_EQ(e->ToString(), "x y \xE2\x89\xA0 z?");
  auto xy = MakeEquation("x = y");
  EXPECT_FALSE(xy->Equal(*MakeEquation("y = x")));
  EXPECT_FALSE(xy->Equal(*MakeEquation("x \xE2\x89\xA0 y")));
  auto conj = MakeEquation("x = y");
  conj->LHS->Conjecture = true;
  EXPECT_TRUE(xy->Equal(*conj));
  Equation copy;
  copy.Copy(*xy);
  copy.LHS->Word[1] = "q";
  EXPECT_EQ(xy->ToString(), "x = y");
}

// Each result replaces one occurrence: "a a = b" on "a a a" matches at places 1 and 2 and gives "b
// a" and "a b". Matching respects letter case, an "i" brought in is dropped, and an empty left
// side matches before and after the word.
TEST(Equation, RewritesEveryOccurrenceOnce) {
  struct Case {
    const char* rule;
    const char* term;
    const char* results;
  } cases[] = {
      {"b = x y", "a b c", "a x y c|"},
      {"B = x", "a b c", ""},
      {"a a = b", "a a a", "b a|a b|"},
      {"a b c = d", "a b", ""},
      {"a = i", "a b", "b|"},
      {"= q", "a", "q a|a q|"},
  };
  for (const auto& c : cases) {
    auto e = MakeEquation(c.rule);
    EXPECT_EQ(ReasonerTest::Bars(e->Reduce(*MakeTerm(c.term)).ToString()), c.results) << c.rule;
  }
}

}  // namespace
