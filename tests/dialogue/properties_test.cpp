// Properties of the reasoner on a few hundred small random systems (two or
// three equations over the words a, b and c, fixed seeds), judged by the
// independent completer of reference_completer.h.

#include <gtest/gtest.h>

#include <cstdint>

#include "reference_completer.h"
#include "support.h"

namespace properties_test {

using namespace ReasonerTest;

class Random {
 public:
  // A state of zero would stay zero under the shifts and xors below. The added constant keeps it
  // nonzero for the small seeds used here, seed 0 included.
  explicit Random(std::uint64_t seed) : state_(seed * 2654435761u + 88172645463325252ULL) {}
  // Gives 0 to n - 1 and advances the state, so the order of calls fixes what a seed produces. n
  // must be positive, as it is the divisor.
  int Below(int n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<int>(state_ % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_;
};

// A word of 1 to 3 letters over a, b, c, as reference text ("abc").
std::string Letters(Random& r, int shortest = 1) {
  std::string s;
  // With shortest = 1 this is 1 + (0 to 2). shortest must stay below 4, or Below would divide by
  // zero.
  int n = shortest + r.Below(4 - shortest);
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + r.Below(3));
  return s;
}

// "abc" as the term text "a b c".
String Spaced(const std::string& letters) {
  String out;
  for (char c : letters) {
    if (!out.empty()) out += ' ';
    out += c;
  }
  return out;
}

// Undoes Spaced. This loses nothing only because each word is a single letter.
std::string Unspaced(const Term& t) {
  std::string out;
  for (Integer i = 1; i <= t.Length(); ++i) out += t.Word[i];
  return out;
}

// One random system in three forms: pairs for the reference, a base for the reasoner, and text for
// failure messages and for rebuilding the base with an equation added.
struct System {
  std::vector<Reference::Rule> equations;
  std::unique_ptr<Equations> base;
  String text;
};

System MakeSystem(int seed) {
  Random r(static_cast<std::uint64_t>(seed));
  System s;
  s.base = std::make_unique<Equations>();
  int n = 2 + r.Below(2);
  for (int i = 0; i < n; ++i) {
    // Declarators are initialized from left to right, so lhs is drawn before rhs with any
    // compiler. As two arguments of one call the order would be open.
    std::string lhs = Letters(r), rhs = Letters(r);
    s.equations.push_back({lhs, rhs});
    s.text += Spaced(lhs) + " = " + Spaced(rhs) + "\r";
  }
  s.base->FromString(s.text);
  // Ranks a, b, c as 1, 2, 3, which agrees with the reference's order on character codes.
  s.base->Lex.Words = {"", "a", "b", "c"};
  return s;
}

// Lists words shortest first, each level extending the one before by a letter. Length 6 gives 3 +
// 9 + 27 + 81 + 243 + 729 = 1092 words; the empty word only seeds the first level.
std::vector<std::string> AllWords(int longest) {
  std::vector<std::string> all, level{""};
  for (int length = 1; length <= longest; ++length) {
    std::vector<std::string> next;
    for (const std::string& w : level)
      for (char c : {'a', 'b', 'c'}) next.push_back(w + c);
    all.insert(all.end(), next.begin(), next.end());
    level = next;
  }
  return all;
}

constexpr int kSystems = 300;
// The check of every word up to length 6 is the costly one.
constexpr int kWordSystems = 200;

TEST(ReasonerProperties, TheTermOrderIsStrictTotalAndCompatible) {
  Lexicon lex;
  // "B" and "b" differ only in case, "A" matches "a", and "c" and "Z" are unlisted, so many
  // comparisons tie on rank and reach the text.
  lex.Words = {"", "a", "B", "b"};
  const char* words[] = {"a", "b", "c", "B", "Z", "A"};
  Random r(7);
  auto term = [&] {
    auto t = std::make_shared<Term>();
    int n = r.Below(4);
    for (int i = 0; i < n; ++i) t->Append(words[r.Below(6)]);
    return t;
  };
  auto greater = [&](const Term& s, const Term& t) { return lex.Ordered(s, t) && !lex.Ordered(t, s); };
  for (int i = 0; i < 3000; ++i) {
    auto s = term(), t = term(), u = term();
    if (s->Equal(*t)) {
      EXPECT_TRUE(lex.Ordered(*s, *t));
      continue;
    }
    // Different terms must be ordered in exactly one direction.
    EXPECT_NE(lex.Ordered(*s, *t), lex.Ordered(*t, *s)) << s->ToString() << " / " << t->ToString();
    if (greater(*s, *t) && greater(*t, *u)) {
      EXPECT_TRUE(greater(*s, *u));
    }
    // Putting the same words around both terms must keep their order. Otherwise rewriting inside a
    // longer term could make it greater, and rewriting might never end.
    if (greater(*s, *t)) {
      Term left, right;
      left.Copy(*u);
      right.Copy(*u);
      // Skips the filler at index 0, which must not land in the middle of a term.
      left.Word.insert(left.Word.end(), s->Word.begin() + 1, s->Word.end());
      right.Word.insert(right.Word.end(), t->Word.begin() + 1, t->Word.end());
      left.Append("a");
      right.Append("a");
      EXPECT_TRUE(greater(left, right)) << left.ToString() << " / " << right.ToString();
    }
  }
}

TEST(ReasonerProperties, CompletedSystemsAgreeWithTheReference) {
  HaltRecorder recorder;
  const std::vector<std::string> words = AllWords(6);
  int atRest = 0, judged = 0;
  for (int seed = 1; seed <= kWordSystems; ++seed) {
    System s = MakeSystem(seed);
    Equations& b = *s.base;
    if (b.KnuthBendixAll(false) != Halt::None) continue;
    // The system holds only equalities between lowercase words, so nothing in it can clash.
    ASSERT_FALSE(b.Inconsistent);
    ++atRest;
    for (Integer i = 1; i <= b.Number(); ++i) {
      const Equation& e = *b.Eqn[i];
      // Each rule must lead to a strictly smaller term, or rewriting could loop.
      EXPECT_TRUE(b.Lex.Ordered(*e.LHS, *e.RHS) && !e.LHS->Equal(*e.RHS)) << s.text << e.ToString();
    }
    // A completed base follows one path of rewriting; the same rules in a
    // base that was never completed follow every path.
    Equations rules;
    rules.FromString(b.ToString());
    rules.Lex = b.Lex;
    Terms overlaps = rules.Matches();
    for (Integer k = 1; k <= overlaps.Number(); ++k)
      EXPECT_LE(rules.Reduce(*overlaps.T[k]).Number(), 1) << s.text << overlaps.T[k]->ToString();
    for (const std::string& w : words) {
      Terms all = rules.Reduce(*MakeTerm(Spaced(w)));
      // Two results would mean that the outcome depends on which rule is tried first. None means
      // that no rule applies to the word.
      ASSERT_LE(all.Number(), 1) << s.text << w;
      Terms one = b.Reduce(*MakeTerm(Spaced(w)));
      ASSERT_EQ(one.Number(), all.Number()) << s.text << w;
      if (one.Number() == 1) {
        ASSERT_TRUE(one.T[1]->Equal(*all.T[1])) << s.text << w;
      }
    }

    Reference::Completer reference;
    if (!reference.Complete(s.equations)) continue;
    ++judged;
    for (Integer i = 1; i <= b.Number(); ++i) {
      const Equation& e = *b.Eqn[i];
      // Soundness: a rule whose sides differ in the reference would not follow from the system.
      EXPECT_EQ(reference.Normal(Unspaced(*e.LHS)), reference.Normal(Unspaced(*e.RHS))) << s.text << e.ToString();
    }
    // Two words with one normal form here have one in the reference too.
    for (std::size_t i = 0; i < 120 && i < words.size(); ++i) {
      Terms nf = b.Reduce(*MakeTerm(Spaced(words[i])));
      std::string mine = nf.Number() == 0 ? words[i] : Unspaced(*nf.T[1]);
      EXPECT_EQ(reference.Normal(mine), reference.Normal(words[i])) << s.text << words[i];
    }
  }
  // Skipped systems check nothing, so over 100 of the 200 must come to rest and over 66 be judged.
  EXPECT_GT(atRest, kWordSystems / 2);
  EXPECT_GT(judged, kWordSystems / 3);
}

TEST(ReasonerProperties, AnswersAgreeWithTheReferenceAndConditionsProve) {
  HaltRecorder recorder;
  int yes = 0, conditional = 0;
  for (int seed = 1; seed <= kSystems; ++seed) {
    System s = MakeSystem(seed);
    Equations& b = *s.base;
    if (b.KnuthBendixAll(false) != Halt::None) continue;
    // The offset keeps the question's seeds, 1001 to 1300, apart from the systems' seeds, 1 to
    // 300.
    Random r(static_cast<std::uint64_t>(seed) + 1000);
    std::string lhs = Letters(r), rhs = Letters(r);
    bool equality = r.Below(4) != 0;
    String sign = equality ? " = " : " \xE2\x89\xA0 ";
    auto question = MakeEquation(Spaced(lhs) + sign + Spaced(rhs));
    auto answer = MetaRoutines::Prove(b, *question, true, true);
    if (answer->Stopped != Halt::None) continue;

    Reference::Completer reference;
    bool judged = reference.Complete(s.equations);
    bool same = judged && reference.Normal(lhs) == reference.Normal(rhs);
    if (answer->Inconsistent) {
      ++yes;
      // Equalities alone never prove an inequality, since they all hold where every word means the
      // same.
      EXPECT_TRUE(equality) << s.text << question->ToString();
      if (judged) {
        EXPECT_TRUE(same) << s.text << question->ToString();
      }
      continue;
    }
    // same is false when the reference gave up, so this fails only on a judged question.
    if (equality && same) ADD_FAILURE() << s.text << question->ToString() << " is not proved";

    for (Integer i = 1; i <= answer->Number(); ++i) {
      Equation condition;
      condition.Copy(*answer->Eqn[i]);
      condition.Equality = !condition.Equality;
      Equations more;
      more.FromString(s.text + condition.ToString() + "\r");
      more.Lex.Words = {"", "a", "b", "c"};
      if (more.KnuthBendixAll(false) != Halt::None) continue;
      auto proved = MetaRoutines::Prove(more, *question, true, true);
      if (proved->Stopped != Halt::None) continue;
      ++conditional;
      EXPECT_TRUE(proved->Inconsistent) << s.text << question->ToString() << " if " << condition.ToString();
    }
  }
  EXPECT_GT(yes, 10);
  EXPECT_GT(conditional, 50);
}

}  // namespace
