// The work of one sentence is bounded by what it does, word by word: a
// sentence on rules that match at many places along long terms ends within
// its budget, however many words each step of the work compares or copies.

#include <gtest/gtest.h>

#include "data/datawindow.h"
#include "dialogue/dialogue.h"
#include "platform/text.h"
#include "support/datasets.h"

namespace sentence_work_test {

// Rules of many "a"s, most of whose words match a long term at every place
// before one does not: each try of a rule compares many words, and each
// rewrite makes a long term. Counted as one look a rule, the work of this
// question would run for seconds before it answered; counted word by word,
// it reaches its budget and the answer is "I don't know".
const char* const kPage =
    "a a = a x\r"
    "a a a a a b a = c x\r"
    "a x c a a a a a a a a a a a = b b\r"
    "a = a x x\r"
    "b a a c a a b a a c a = x c b\r"
    "a a b a a b a a = x a\r"
    "a x a = c x a\r"
    "a a a b a c a a a a a x = b x x\r";
const char* const kQuestion = "a c a b a x a x a a a a a a a a a x a a a b a b c a a a x a a a a = c a a a a?";

TEST(SentenceWork, AQuestionOnLongMatchingRulesEndsWithinItsBudget) {
  auto data = TestDriver::DataSetFromText(
      "Name,sex,eyes,height,age\n"
      "Ann,F,Blue,150,23\nBob,M,Brown,180,35\nCal,M,Brown,175,41\nDee,F,Blue,160,29\nEve,F,Green,165,62\n");
  Dialogue::DialogueSettings settings;
  settings.Page = kPage;
  Dialogue::DialogueJob job;
  job.Rebuild = Dialogue::RebuildCopy{{Dialogue::TakeSnapshot(*data, "people.csv")}, 0, {}};
  job.Sentence = kQuestion;
  const Dialogue::DialogueResult r = Dialogue::Compute(job, settings);
  EXPECT_EQ(r.Stop, Halt::OutOfWork);
  EXPECT_EQ(r.Answer, "I don't know");
  ASSERT_TRUE(r.Output);
  EXPECT_EQ(*r.Output, String(kQuestion) + Platform::LineEnd() + "I don't know");
}

}  // namespace
