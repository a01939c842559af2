/*
 * Checks proof by refutation: the negated question is worked on together with the beliefs, and a
 * contradiction proves the question. The answer is itself a set of equations. Inconsistent means
 * proved, equations left over are conditions, and an empty, consistent set means refuted. Stopped
 * must be read first, since a halted proof settles nothing.
 */
#include "dialogue/metaroutines.h"

#include <gtest/gtest.h>

#include "support.h"

namespace proof_test {

using namespace ReasonerTest;

// Raises the question's words in the beliefs' own lexicon, so the base passed in is changed.
std::shared_ptr<Equations> Ask(Equations& beliefs, const char* question) {
  auto q = MakeEquation(question);
  beliefs.Lex.HighWordsFromEquation(*q);
  return MetaRoutines::Prove(beliefs, *q, true, true);
}

TEST(Proof, ProvesWhatTheBeliefsRewriteTogether) {
  auto b = Base({"f x = y"});
  b->KnuthBendixAll(false);
  auto r = Ask(*b, "f x = y");
  EXPECT_TRUE(r->Inconsistent);
  EXPECT_EQ(r->Stopped, Halt::None);
}

TEST(Proof, RefutesAClashOfEntities) {
  auto b = Base({"x = Ann"});
  b->KnuthBendixAll(false);
  auto r = Ask(*b, "x = Bob");
  EXPECT_FALSE(r->Inconsistent);
  EXPECT_EQ(r->Number(), 0);

  Equations none;
  auto q = MakeEquation("Ann = Bob");
  auto s = MetaRoutines::Prove(none, *q, true, true);
  EXPECT_FALSE(s->Inconsistent);
  EXPECT_EQ(s->Number(), 0);
}

TEST(Proof, AnInconsistentBaseProvesEverything) {
  auto b = Base({"a = b"});
  b->Inconsistent = true;
  EXPECT_TRUE(Ask(*b, "p = q")->Inconsistent);
}

TEST(Proof, LeavesTheNegatedQuestionAsTheCondition) {
  auto b = Base({"a b = c"});
  b->KnuthBendixAll(false);
  auto r = Ask(*b, "p = q");
  EXPECT_FALSE(r->Inconsistent);
  ASSERT_EQ(r->Number(), 1);
  EXPECT_EQ(r->Eqn[1]->ToString(), "q \xE2\x89\xA0 p");
}

TEST(Proof, AddsNoConditionThatDoesNotFollow) {
  auto b = Base({"f c = b"});
  b->KnuthBendixAll(false);
  auto r = Ask(*b, "a = c");
  EXPECT_FALSE(r->Inconsistent);
  ASSERT_GT(r->Number(), 0);
  for (Integer i = 1; i <= r->Number(); ++i)
    EXPECT_EQ(r->Eqn[i]->ToString().find('f'), String::npos) << r->Eqn[i]->ToString();
}

TEST(Proof, WithoutPruningGivesTheCompletedCopy) {
  auto b = Base({"a b = c"});
  auto q = MakeEquation("a b d = c d");
  auto r = MetaRoutines::Prove(*b, *q, false, false);
  EXPECT_TRUE(r->Inconsistent);
  auto s = MetaRoutines::Prove(*b, *MakeEquation("p = q"), false, false);
  EXPECT_EQ(Lines(*s), "a b = c|q \xE2\x89\xA0 p|");
  // The proof worked on a copy, so the beliefs are unchanged.
  EXPECT_EQ(Lines(*b), "a b = c|");
}

TEST(Proof, AStoppedProofGivesNoAnswer) {
  HaltRecorder recorder;
  auto b = Base({"mother father = grandmother", "father father = grandfather", "mother mother = grandmother"});
  auto r = MetaRoutines::Prove(*b, *MakeEquation("father = mother"), true, true);
  EXPECT_EQ(r->Stopped, Halt::GrowthBound);
  EXPECT_EQ(recorder.halts, std::vector<Halt>{Halt::GrowthBound});

  auto small = Base({"a b = c", "b d = e"});
  small->Work->Budget = 10;
  auto s = Ask(*small, "a b d = a e");
  EXPECT_EQ(s->Stopped, Halt::OutOfWork);
  EXPECT_FALSE(s->Inconsistent);
  EXPECT_EQ(recorder.halts.size(), 2u);
}

TEST(Proof, ReduceDeduceURemovesOnlyProvedInequations) {
  auto b = Base({"x = Ann", "x \xE2\x89\xA0 Bob", "y \xE2\x89\xA0 z"});
  b->Orient();
  b->ReduceDeduceU();
  EXPECT_EQ(Lines(*b), "x = Ann|z \xE2\x89\xA0 y|");
  EXPECT_EQ(b->SkipEquation, 0);
  Equations none;
  none.ReduceDeduceU();
  EXPECT_EQ(none.Number(), 0);
}

}  // namespace
