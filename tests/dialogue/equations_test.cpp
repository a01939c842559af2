/*
 * Checks a base of word equations used as rewrite rules, from reading lines of text to completing
 * the rules and deducing facts from data. Lines become beliefs or data facts; Orient turns each
 * equation into a left-to-right rule, the inter-reduction passes shorten rules by one another, and
 * Deduce adds an equation where two rules overlap. KnuthBendixAll carries this through until the
 * base is at rest, inconsistent or halted, and CompleteData fills DeducedData. Reductions draw on
 * the base's Work, which holds the budget and the cancel flag, and they pass over the belief
 * numbered in SkipEquation. Tests that call a single pass must put the base in the needed state
 * themselves.
 */
#include "dialogue/equations.h"

#include <set>

#include <gtest/gtest.h>

#include "support.h"

namespace equations_test {

using namespace ReasonerTest;

// The UTF-8 bytes of the not-equal sign. The case tables hold plain character pointers, so they
// spell the bytes out instead of joining this String.
const String NE = "\xE2\x89\xA0";

TEST(BeliefBase, ReadsOneBeliefPerLineAndHandsBackLinesWithoutASign) {
  Equations b;
  // The empty line between the two returns is dropped, but a line of blanks is handed back with
  // the other refused lines.
  auto refused = b.FromString("a = b\r\rc " + NE + " d\r   \rjust words\rInconsistent\r");
  ASSERT_EQ(b.Number(), 2);
  EXPECT_TRUE(b.Eqn[1]->Equality);
  EXPECT_FALSE(b.Eqn[2]->Equality);
  EXPECT_EQ(refused, (std::vector<String>{"   ", "just words", "Inconsistent"}));

  // Only a carriage return ends a line, so this text counts as one belief. The second call brings
  // the number to 2: reading appends, even a repeated belief, and does not clear the base.
  Equations lf;
  lf.FromString("a = b\nc = d\n");
  EXPECT_EQ(lf.Number(), 1);
  lf.FromString("a = b\nc = d\n");
  EXPECT_EQ(lf.Number(), 2);
}

TEST(BeliefBase, WritesItsBeliefsOrInconsistent) {
  EXPECT_EQ(Equations().ToString(), "");
  auto b = Base({"a b = c"});
  EXPECT_EQ(b->ToString(), "a b = c\r");
  // The flag replaces the belief lines in the text instead of adding to them.
  b->Inconsistent = true;
  EXPECT_EQ(b->ToString(), "Inconsistent\r");
}

// A fact needs an equals sign, a name as argument and a name or number as value. The lower-case x
// makes "mother x = Y" a belief, and so does the not-equal sign in the age line.
TEST(BeliefBase, AddsFactsBeliefsOrRefuses) {
  struct Case {
    String line;
    Equations::Added added;
  } cases[] = {
      {"age A = 30", Equations::Added::Fact},
      {"colour A = Red", Equations::Added::Fact},
      {"mother x = y", Equations::Added::Belief},
      {"mother x = Y ", Equations::Added::Belief},
      {"age A " + NE + " 30", Equations::Added::Belief},
      {"no sign Here", Equations::Added::Refused},
      {"   ", Equations::Added::Refused},
  };
  for (const auto& c : cases) {
    Equations b;
    EXPECT_EQ(b.AddFromString(c.line), c.added) << c.line;
    // Facts go to Data and leave the count of beliefs alone, so exactly one of the two stores
    // grows for an accepted line.
    EXPECT_EQ(b.Number(), c.added == Equations::Added::Belief ? 1 : 0) << c.line;
    EXPECT_EQ(b.Data.NumberOfFunctions(), c.added == Equations::Added::Fact ? 1 : 0) << c.line;
  }
}

TEST(BeliefBase, CopiesAllButTheSkippedBelief) {
  auto b = Base({"a = b", "c = d", "e = f"});
  b->SkipEquation = 2;
  b->Inconsistent = true;
  b->Data.AddFromString("age Tom = Old");
  b->DeducedData = std::make_shared<DataRules>();
  Equations copy;
  copy.Copy(*b);
  // The flag is copied too and hides the beliefs in the text, so it has to be cleared before they
  // can be compared.
  EXPECT_EQ(Lines(copy), "Inconsistent|");
  copy.Inconsistent = false;
  EXPECT_EQ(Lines(copy), "a = b|e = f|");
  EXPECT_EQ(copy.DeducedData, nullptr);
  EXPECT_EQ(copy.Data.StringReduce("age", "Tom"), "Old");
  EXPECT_EQ(copy.Lex.Words, b->Lex.Words);
  // Equations and words count from 1. Changing a word in the copy must leave the source as it was,
  // so terms may not be shared between the two.
  copy.Eqn[1]->LHS->Word[1] = "z";
  EXPECT_EQ(b->Eqn[1]->ToString(), "a = b");
  b->SkipEquation = 0;
  // The copy still holds two beliefs; ending with 3 and not 5 shows that Copy replaces what was
  // there.
  copy.Copy(*b);
  EXPECT_EQ(copy.Number(), 3);
}

// "b = a b" is turned so that the longer side is on the left. "q ≠ q" stays although its sides are
// equal, since it is a contradiction and not an empty statement.
TEST(BeliefBase, OrientDropsEquationsWithEqualSides) {
  auto b = Base({"x = x", "=", "b = a b", "q \xE2\x89\xA0 q"});
  b->Orient();
  EXPECT_EQ(Lines(*b), "a b = b|q " + NE + " q|");
}

// An empty result means that no rule applied, not that the term vanished. With "a = b", "a = c"
// and "b = c", b is not final, so only c is given. In "a b b a" the words become i, which drops
// out of a product and leaves a single i. A "!" brought in by a rule removes itself and what
// follows, so "p m q Z" ends as p.
TEST(Rewriting, FindsEveryNormalForm) {
  struct Case {
    std::initializer_list<const char*> beliefs;
    const char* term;
    const char* forms;
  } cases[] = {
      {{"f x = y"}, "q", ""},
      {{"f x = y", "f x = z"}, "f x", "y|z|"},
      {{"a = b", "a = c", "b = c"}, "a", "c|"},
      {{"a b = c", "c d = e"}, "a b d", "e|"},
      {{"f x " "\xE2\x89\xA0" " y"}, "f x", ""},
      {{"x = x"}, "x", ""},
      {{"="}, "a", ""},
      {{"a = i", "b b = i"}, "a b b a", "i|"},
      {{"m = ! n"}, "p m q Z", "p|"},
  };
  for (const auto& c : cases) {
    auto b = Base(c.beliefs);
    EXPECT_EQ(NormalForms(*b, c.term), c.forms) << c.term;
  }
}

// Skipping a belief allows it to be reduced by the others without rewriting itself: without "b =
// c" the path from a ends at b.
TEST(Rewriting, LeavesOutTheSkippedBelief) {
  auto b = Base({"a = b", "b = c"});
  b->SkipEquation = 2;
  EXPECT_EQ(NormalForms(*b, "a"), "b|");
  b->SkipEquation = 0;
  EXPECT_EQ(NormalForms(*b, "a"), "c|");
}

// A term of a function and a name is looked up in the data before the beliefs, so Young wins over
// the belief Old. Values from predictions or deduced facts come out with a question mark, as in
// "Big?".
TEST(Rewriting, LooksGroundTermsUpFirst) {
  auto b = Base({"age Bob = Old", "size Bob = Tall"});
  b->Data.AddFromString("age Bob = Young");
  b->Data.Predictions = StringVector();
  b->Data.Predictions->Append("size Bob = Big");
  auto age = b->Reduce(*MakeTerm("age Bob"));
  ASSERT_EQ(age.Number(), 1);
  EXPECT_EQ(age.T[1]->ToString(), "Young");
  EXPECT_EQ(NormalForms(*b, "size Bob"), "Big?|");
  b->DeducedData = std::make_shared<DataRules>();
  b->DeducedData->AddFromString("mass Bob = Heavy");
  EXPECT_EQ(NormalForms(*b, "mass Bob"), "Heavy?|");
  // One word is never looked up; an unknown ground term is rewritten.
  b->Data.AddFromString("Bob = X");
  EXPECT_EQ(NormalForms(*b, "Bob"), "");
  EXPECT_EQ(NormalForms(*b, "height Bob"), "");
  // Reductions counts the calls, whether answered by lookup, by rules or not at all: age, size,
  // mass, Bob and height make 5.
  EXPECT_EQ(b->Reductions, 5);
}

TEST(Rewriting, StopsWhenTheWorkRunsOut) {
  HaltRecorder recorder;
  auto b = Base({"a = b c", "b = d d", "c = e e", "d = f f", "e = f"});
  b->Work->Budget = 20;
  // A halted reduction gives back nothing rather than the forms found so far, so callers must ask
  // Work for the reason before reading an empty result as "no rule applies".
  EXPECT_EQ(NormalForms(*b, "a a a a"), "");
  EXPECT_EQ(b->Work->Reason(), Halt::OutOfWork);
  EXPECT_EQ(recorder.halts, std::vector<Halt>{Halt::OutOfWork});
  // The earlier halt does not stick: with the budget restored the next reduction runs again.
  b->Work->Budget = ReasonerWork::DefaultBudget;
  EXPECT_NE(NormalForms(*b, "a"), "");
}

TEST(Rewriting, StopsOnCancel) {
  HaltRecorder recorder;
  std::atomic<bool> cancel{true};
  auto b = Base({"a = b"});
  b->Work->CancelFlag = &cancel;
  EXPECT_EQ(b->KnuthBendixAll(false), Halt::Cancelled);
  EXPECT_EQ(recorder.halts, std::vector<Halt>{Halt::Cancelled});
}

TEST(Rewriting, AFactsRedrawOfTheConjecturesStopsOnCancel) {
  HaltRecorder recorder;
  Equations b;
  for (const char* line : {"mother Ann = Cal", "mother Ben = Cal", "guardian Ann = Cal"}) b.Data.AddFromString(line);
  // With the names set, adding a fact also redraws the conjectures, which is the work being
  // cancelled here.
  b.Data.AllNames = StringVector();
  for (const char* p : {"Ann", "Ben", "Cal"}) b.Data.AllNames->Append(p);
  std::atomic<bool> cancel{true};
  b.Work->CancelFlag = &cancel;
  EXPECT_EQ(b.AddFromString("guardian Cal = Ann"), Equations::Added::Fact);
  EXPECT_EQ(b.Work->Reason(), Halt::Cancelled);
  EXPECT_EQ(b.Work->Used(), 0) << "the redraw stops at its first step";
  EXPECT_EQ(b.Data.Reduce(*MakeTerm("guardian Cal")), "Ann") << "the fact is kept";
  EXPECT_EQ(recorder.halts, std::vector<Halt>{Halt::Cancelled});
  // Work holds a pointer to this flag, so clearing it here is enough for the next redraw to run.
  cancel = false;
  EXPECT_EQ(b.AddFromString("guardian Ben = Cal"), Equations::Added::Fact);
  EXPECT_FALSE(b.Work->Halted());
  // Both functions now give Cal for Ann and for Ben, which supports the conjecture.
  EXPECT_EQ(b.Data.FConjectures->Name[1], "mother = guardian");
}

TEST(InterReduction, EmptyBaseChangesNothing) {
  Equations b;
  EXPECT_FALSE(b.Simplify());
  EXPECT_FALSE(b.Collapse());
  EXPECT_FALSE(b.SimplifyU());
  // The passes must leave this at 0, or later calls to Reduce and Copy would silently leave a
  // belief out.
  EXPECT_EQ(b.SkipEquation, 0);
}

// S rewrites right sides, C left sides and U inequations. Collapse on "x = A" and "x = B" rewrites
// the second x to A and is left with two different names equal, hence inconsistent. "a b d = e"
// goes over "c d" to "e = e" and is removed. "a b c d = e f g" becomes "h d = e f g", which is
// turned round because the longer side belongs on the left. Being inconsistent and being changed
// are separate: "Ann = Bob" is the first without the second.
TEST(InterReduction, Passes) {
  enum Pass { S, C, U };
  struct Case {
    std::initializer_list<const char*> beliefs;
    Pass pass;
    bool changed;
    bool inconsistent;
    const char* after;
  } cases[] = {
      {{"x = A", "x = B"}, S, false, false, "x = A|x = B|"},
      {{"x = A", "x = B"}, C, true, true, "x = A|B = A|"},
      {{"Ann = Bob"}, S, false, true, "Bob = Ann|"},
      {{"x = Bob", "x = BOB"}, C, true, true, "x = Bob|Bob = BOB|"},
      {{"Bob \xE2\x89\xA0 BOB"}, U, false, false, "Bob \xE2\x89\xA0 BOB|"},
      {{"x = A", "x \xE2\x89\xA0 A"}, S, false, false, "x = A|x \xE2\x89\xA0 A|"},
      {{"x = A", "x \xE2\x89\xA0 A"}, C, false, false, "x = A|x \xE2\x89\xA0 A|"},
      {{"x = A", "x \xE2\x89\xA0 A"}, U, true, true, "x = A|A \xE2\x89\xA0 A|"},
      {{"a b = c", "a b = c"}, C, true, false, "a b = c|"},
      {{"a b = c", "c d = e", "a b d = e"}, C, true, false, "a b = c|c d = e|"},
      {{"a b c = d", "a b = e"}, C, true, false, "e c = d|a b = e|"},
      {{"a b c d = e f g", "a b c = h"}, C, true, false, "e f g = h d|a b c = h|"},
      {{"= Ann", "x = y"}, S, false, false, "Ann = |y = x|"},
  };
  for (const auto& c : cases) {
    auto b = Base(c.beliefs);
    b->Orient();
    bool changed = c.pass == S ? b->Simplify() : c.pass == C ? b->Collapse() : b->SimplifyU();
    bool inconsistent = b->Inconsistent;
    // Cleared because the text of an inconsistent base would hide the beliefs compared below.
    b->Inconsistent = false;
    EXPECT_EQ(changed, c.changed) << *c.beliefs.begin();
    EXPECT_EQ(inconsistent, c.inconsistent) << *c.beliefs.begin();
    EXPECT_EQ(Lines(*b), c.after) << *c.beliefs.begin();
    EXPECT_EQ(b->SkipEquation, 0);
  }
}

TEST(InterReduction, CollapseRemovesOneEquationPerCall) {
  auto b = Base({"a b = c", "a b = c"});
  EXPECT_TRUE(b->Collapse());
  EXPECT_FALSE(b->Collapse());
  EXPECT_EQ(Lines(*b), "a b = c|");
}

// Here p has two normal forms, a and b, and both passes settle on a.
TEST(InterReduction, PicksTheLeastOrTheGreatestNormalForm) {
  auto b = Base({"p = a", "p = b", "q r = p", "p \xE2\x89\xA0 c"});
  b->Orient();
  EXPECT_TRUE(b->Simplify());
  EXPECT_EQ(b->Eqn[3]->RHS->ToString(), "a");
  EXPECT_TRUE(b->SimplifyU());
  EXPECT_EQ(b->Eqn[4]->LHS->ToString(), "a");
}

// The data turn "age Bob" into Young. The agreeing belief becomes "Young = Young" and is removed;
// the other equates Young with Old, two different names.
TEST(InterReduction, DataFactsRewriteAndClash) {
  auto agrees = Base({"age Bob = Young"});
  agrees->Data.AddFromString("age Bob = Young");
  EXPECT_TRUE(agrees->Collapse());
  EXPECT_EQ(agrees->Number(), 0);

  auto clashes = Base({"age Bob = Old"});
  clashes->Data.AddFromString("age Bob = Young");
  EXPECT_TRUE(clashes->Collapse());
  EXPECT_TRUE(clashes->Inconsistent);
}

// The belief says Ann and the prediction says Cal. Were the prediction a data fact, the two names
// would clash as in the test before.
TEST(InterReduction, APredictionNeverMakesTheBeliefsInconsistent) {
  auto b = Base({"guardian Ben = Ann"});
  b->Data.Predictions = StringVector();
  b->Data.Predictions->Append("guardian Ben = Cal");
  EXPECT_EQ(b->KnuthBendixAll(false), Halt::None);
  EXPECT_FALSE(b->Inconsistent);
  auto answer = MetaRoutines::Prove(*b, *MakeEquation("guardian Ben = Zed"), true, true);
  EXPECT_FALSE(answer->Inconsistent);
}

// The end of the first term must meet the start of the second, with the shortest overlap first: "a
// a" and "a a b" share one word in "a a a b" and two in "a a b". A term merely contained in the
// other does not count, and letter case matters.
TEST(Deduction, MatchTermsFindsEndToStartOverlaps) {
  struct Case {
    const char* t1;
    const char* t2;
    const char* overlaps;
  } cases[] = {
      {"a a", "a a b", "a a a b|a a b|"}, {"a b", "a b c", "a b c|"}, {"a b c", "a b", ""},
      {"x a b", "a b", "x a b|"},         {"a b", "x a b", ""},       {"p q", "Q r", ""},
      {"a b", "a b", "a b|"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Bars(Equations::MatchTerms(*MakeTerm(c.t1), *MakeTerm(c.t2)).ToString()), c.overlaps)
        << c.t1 << " / " << c.t2;
}

// Pairs are tried in both orders, so "tall height" is joined to "height Bob" though it comes
// second. A rule also overlaps itself, but not over its whole length, and inequations take no
// part.
TEST(Deduction, MatchesPairsAndSelfOverlaps) {
  struct Case {
    std::initializer_list<const char*> beliefs;
    const char* overlaps;
  } cases[] = {
      {{"a a = b"}, "a a a|"},
      {{"a b = c", "b d = e"}, "a b d|"},
      {{"height Bob = Tall", "tall height = x"}, "tall height Bob|"},
      {{"a b = c", "a b = d"}, "a b|"},
      {{"a b \xE2\x89\xA0 c", "b a \xE2\x89\xA0 d"}, ""},
      {{"a b a = c"}, "a b a b a|"},
  };
  for (const auto& c : cases) {
    auto b = Base(c.beliefs);
    EXPECT_EQ(Bars(b->Matches().ToString()), c.overlaps) << *c.beliefs.begin();
  }
}

// "a b d" can be rewritten from either end, to "c d" or to "a e". Equating the two joins the
// paths, so the second call finds nothing to add.
TEST(Deduction, EquatesTheTwoLeastNormalForms) {
  auto b = Base({"a b = c", "b d = e"});
  EXPECT_TRUE(b->Deduce());
  EXPECT_EQ(Lines(*b), "a b = c|b d = e|c d = a e|");
  EXPECT_FALSE(b->Deduce());
  EXPECT_EQ(b->Number(), 3);
}

// "a b" has three normal forms and each call equates only two of them. Marking the overlap as
// tried after the first call would leave the third unjoined.
TEST(Deduction, AThreeWayOverlapStaysOpenUntilJoined) {
  auto b = Base({"a b = c", "a b = d", "a b = e"});
  EXPECT_TRUE(b->Deduce());
  EXPECT_EQ(b->Number(), 4);
  EXPECT_FALSE(b->MatchTried[1]);
  EXPECT_TRUE(b->Deduce());
  EXPECT_EQ(b->Number(), 5);
  EXPECT_TRUE(b->MatchTried[1]);
}

TEST(Completion, EndsAtRestWithTheDeducedFacts) {
  Equations empty;
  EXPECT_EQ(empty.KnuthBendixAll(false), Halt::None);
  // A completion that comes to rest sets DeducedData even when there is nothing in it; a null
  // pointer marks one that was halted or inconsistent.
  ASSERT_NE(empty.DeducedData, nullptr);
  EXPECT_EQ(empty.DeducedData->ToString(), "");
}

TEST(Completion, ReturnsAtOnceForBeliefsThatSayNothing) {
  for (auto lines : {std::initializer_list<const char*>{"x = x"}, std::initializer_list<const char*>{"="},
                     std::initializer_list<const char*>{"dog = dOg", "dOg = dog"}}) {
    auto b = Base(lines);
    EXPECT_EQ(b->KnuthBendixAll(false), Halt::None);
    EXPECT_FALSE(b->Inconsistent);
    EXPECT_LE(b->Number(), 1);
  }
}

TEST(Completion, CompletesOverlappingRules) {
  auto b = Base({"a b = c", "b d = e"});
  EXPECT_EQ(b->KnuthBendixAll(false), Halt::None);
  EXPECT_EQ(Lines(*b), "a b = c|b d = e|c d = a e|");
}

TEST(Completion, SelfOverlapsMakeNormalFormsUnique) {
  auto b = Base({"a a = b"});
  EXPECT_EQ(b->KnuthBendixAll(false), Halt::None);
  EXPECT_EQ(b->Reduce(*MakeTerm("a a a")).Number(), 1);
  // Prove works by refutation: the base it returns is inconsistent when the equation follows. Here
  // "a b" and "b a" are both "a a a".
  EXPECT_TRUE(MetaRoutines::Prove(*b, *MakeEquation("a b = b a"), true, true)->Inconsistent);
}

TEST(Completion, TheSymmetricGroupOfThreeHasSixElements) {
  auto b = Base({"a a = i", "b b b = i", "a b a b = i"});
  ASSERT_EQ(b->KnuthBendixAll(false), Halt::None);
  ASSERT_FALSE(b->Inconsistent);
  // Starting from the empty word, the loop builds each product of a and b of one to six letters, 2
  // + 4 + ... + 64 = 126 words.
  std::vector<String> words{""};
  std::set<String> forms;
  for (int length = 1; length <= 6; ++length) {
    std::vector<String> longer;
    for (const String& w : words)
      for (const char* x : {"a", "b"}) longer.push_back(w.empty() ? String(x) : w + " " + x);
    words = longer;
    for (const String& w : words) {
      Terms nf = b->Reduce(*MakeTerm(w));
      ASSERT_LE(nf.Number(), 1) << w;
      // An irreducible word gives no normal form, so the word itself is counted as its form.
      forms.insert(nf.Number() == 0 ? w : nf.T[1]->ToString());
    }
  }
  EXPECT_EQ(forms.size(), 6u);
}

TEST(Completion, StopsAtTheGrowthBoundAndSaysSo) {
  HaltRecorder recorder;
  auto b = Base({"mother father = grandmother", "father father = grandfather", "mother mother = grandmother"});
  EXPECT_EQ(b->KnuthBendixAll(false), Halt::GrowthBound);
  EXPECT_EQ(b->Stopped, Halt::GrowthBound);
  // Halting says nothing about the truth of the beliefs, so the base must not be marked
  // inconsistent.
  EXPECT_FALSE(b->Inconsistent);
  EXPECT_EQ(b->DeducedData, nullptr);
  EXPECT_EQ(recorder.halts, std::vector<Halt>{Halt::GrowthBound});
}

TEST(Completion, AnInconsistentBaseStopsAfterTheFirstPass) {
  auto b = Base({"a b = c"});
  b->Inconsistent = true;
  // Planted so that the 1 below shows the count starting afresh instead of running on from 7.
  b->Reductions = 7;
  EXPECT_EQ(b->KnuthBendixAll(true), Halt::None);
  EXPECT_EQ(b->Reductions, 1);
  EXPECT_EQ(b->DeducedData, nullptr);
}

// Different names stand for different things, so this inequation holds by itself and can be
// dropped when settling is asked for.
TEST(Completion, SettlesInequationsOnlyWhenAsked) {
  auto asked = Base({"Ann \xE2\x89\xA0 Bob"});
  asked->KnuthBendixAll(true);
  EXPECT_EQ(asked->Number(), 0);
  ASSERT_NE(asked->DeducedData, nullptr);
  auto left = Base({"Ann \xE2\x89\xA0 Bob"});
  left->KnuthBendixAll(false);
  EXPECT_EQ(left->Number(), 1);
}

TEST(DeducedFacts, CarriesFactsAcrossEquations) {
  auto b = Base({"weight = mass", "opposite weight = size"});
  // The order of this list decides which of two single words is the greater, so weight is
  // rewritten to mass. The first entry is blank because words count from 1.
  b->Lex.Words = {"", "mass", "size", "weight", "opposite"};
  for (const char* fact : {"weight Ann = Heavy", "weight Bob = Light", "size Ann = Big"}) b->Data.AddFromString(fact);
  b->Orient();
  b->CompleteData();
  // "opposite weight Ann" becomes "opposite Heavy" and "size Ann" is Big, which gives the last
  // fact. Bob has no size, so nothing of the kind follows for Light.
  EXPECT_EQ(Bars(b->DeducedData->ToString()), "mass Ann = Heavy|mass Bob = Light|opposite Heavy = Big|");
}

// Orient is not called, so the direction as written counts: "weight = mass" yields a fact and
// "mass = weight" does not. "mass ton Ann" has three words and cannot be recorded.
TEST(DeducedFacts, RecordsOnlyTwoWordsAgainstOneWord) {
  struct Case {
    std::initializer_list<const char*> beliefs;
    const char* facts;
  } cases[] = {
      {{"Weight = mass"}, "mass Ann = Heavy|"},
      {{"weight \xE2\x89\xA0 mass"}, ""},
      {{"mass = weight"}, ""},
      {{"weight = weight"}, ""},
      {{"weight = mass ton"}, ""},
  };
  for (const auto& c : cases) {
    auto b = Base(c.beliefs);
    b->Data.AddFromString("weight Ann = Heavy");
    b->CompleteData();
    EXPECT_EQ(Bars(b->DeducedData->ToString()), c.facts) << *c.beliefs.begin();
    EXPECT_FALSE(b->Inconsistent);
  }
}

// Both sides reduce to a value, Heavy and Light, so there is no unknown term to record. Unlike
// Collapse, this step does not judge consistency.
TEST(DeducedFacts, ContradictingDataRecordNothingAndStayConsistent) {
  auto b = Base({"weight = mass"});
  b->Data.AddFromString("weight Ann = Heavy");
  b->Data.AddFromString("mass Ann = Light");
  b->CompleteData();
  EXPECT_EQ(b->DeducedData->ToString(), "");
  EXPECT_FALSE(b->Inconsistent);
}

TEST(DeducedFacts, ConjecturedValuesKeepTheirMark) {
  auto b = Base({"opposite weight = size"});
  b->Data.AddFromString("weight Ann = Heavy");
  b->Data.Predictions = StringVector();
  b->Data.Predictions->Append("opposite Heavy = Light");
  b->CompleteData();
  // The value was reached through a prediction, so the deduced fact must carry the question mark
  // on.
  EXPECT_EQ(Bars(b->DeducedData->ToString()), "size Ann = Light?|");
}



using namespace ReasonerTest;

TEST(Rewriting, ACompletedBaseChangedAfterwardsFollowsEveryPathAgain) {
  auto b = Base({"a b = c", "b d = e"});
  ASSERT_EQ(b->KnuthBendixAll(false), Halt::None);
  EXPECT_EQ(NormalForms(*b, "a b d"), "a e|");
  // A rule added after the completion makes the rules no longer confluent.
  b->AddFromString("a e = q");
  b->AddFromString("c d = r");
  EXPECT_EQ(NormalForms(*b, "a b d"), "r|q|");
  // Removing and adding again brings the number of beliefs back to what it was, so a count alone
  // cannot tell that the rules have changed.
  b->Remove(b->Number());
  b->AddFromString("c d = r");
  EXPECT_EQ(NormalForms(*b, "a b d"), "r|q|");
}


}  // namespace
