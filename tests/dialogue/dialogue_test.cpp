// The dialogue's work without its window: a rebuild from a copied data set,
// then questions and assertions on the base it hands back.

#include <gtest/gtest.h>

#include <atomic>

#include "data/datawindow.h"
#include "dialogue/dialogue.h"
#include "support.h"
#include "support/datasets.h"

namespace dialogue_test {

using ReasonerTest::Bars;
using ReasonerTest::HaltRecorder;

// Ann is the shortest at 150, which is what the answer "very short" rests on. Name supplies the
// persons, so the other four columns are the ones counted as functions.
const char* const kD =
    "Name,sex,eyes,height,age\n"
    "Ann,F,Blue,150,23\nBob,M,Brown,180,35\nCal,M,Brown,175,41\nDee,F,Blue,160,29\nEve,F,Green,165,62\n";

// A rebuild of an empty base from the page and the copied data set.
Dialogue::DialogueResult Rebuilt(const DataWindow& data, const Dialogue::DialogueSettings& settings) {
  Dialogue::DialogueJob job;
  // The name passed with the snapshot comes back in the log, here as "Collected data from d.csv".
  job.Rebuild = Dialogue::RebuildCopy{{Dialogue::TakeSnapshot(data, "d.csv")}, 0, {}};
  return Dialogue::Compute(job, settings);
}

// The sentence on the base and facts of an earlier result.
Dialogue::DialogueResult Said(const Dialogue::DialogueResult& before, const String& sentence,
                              const Dialogue::DialogueSettings& settings) {
  Dialogue::DialogueJob job;
  // The base is handed on as the same pointer and the facts go with it, so calls chained on each
  // other's results act as one conversation, while two calls on one earlier result are separate
  // branches.
  job.Base = before.Base;
  job.Facts = before.Facts;
  job.Sentence = sentence;
  return Dialogue::Compute(job, settings);
}

TEST(Conversation, AnswersAndAssertsOnACopiedDataSetWithoutAWindow) {
  auto data = TestDriver::DataSetFromText(kD);
  // Taken before the rebuild, so that the last check covers the snapshot and every sentence after
  // it.
  const auto version = data->DataBox().Version();
  Dialogue::DialogueSettings settings;
  settings.Page = "mother father = grandmother\r";
  const Dialogue::DialogueResult built = Rebuilt(*data, settings);
  ASSERT_TRUE(built.Rebuilt);
  EXPECT_EQ(built.Stop, Halt::None);
  EXPECT_EQ(built.Log, (std::vector<String>{"Collected data from d.csv"}));
  EXPECT_TRUE(built.NoNames.empty());
  EXPECT_EQ(built.Base->Data.NumberOfFunctions(), 4);
  EXPECT_EQ(Bars(built.Base->ToString()), "mother father = grandmother|");
  EXPECT_FALSE(built.Output) << "a rebuild alone shows no answer";
  EXPECT_FALSE(built.Page) << "nor writes the Beliefs page";

  const Dialogue::DialogueResult asked = Said(built, "  What height is Ann?", settings);
  EXPECT_EQ(asked.Answer, "Ann is very short.");
  // The output echoes the sentence with its leading blanks, then gives the answer on a line of its
  // own.
  EXPECT_EQ(Bars(*asked.Output), "  What height is Ann?|Ann is very short.");
  EXPECT_EQ(asked.Base, built.Base) << "a question works on the base it was given";

  const Dialogue::DialogueResult told = Said(asked, "sex Zed = M", settings);
  EXPECT_EQ(told.Answer, "Okay");
  EXPECT_EQ(told.Facts, (std::vector<String>{"sex Zed = M"}));
  ASSERT_TRUE(told.Page);
  // The page lists the beliefs first and the asserted facts after them.
  EXPECT_EQ(Bars(*told.Page), "mother father = grandmother|sex Zed = M|");
  EXPECT_NE(told.Base, asked.Base) << "an assertion that holds hands over its trial base";
  EXPECT_EQ(Said(told, "What sex is Zed?", settings).Answer, "Zed is m.");
  // Zed already has the value M in this base, so a second value for the same function is refused.
  EXPECT_EQ(Said(told, "sex Zed = F", settings).Answer, "I cannot believe that.");
  EXPECT_EQ(Said(built, "What sex is Zed?", settings).Answer, "I don't know.") << "the base before is unchanged";
  EXPECT_EQ(data->DataBox().Version(), version) << "the data set is only read";
}

TEST(Conversation, AStopIsHandedBackAndNeverReportedByTheWork) {
  HaltRecorder recorder;
  auto data = TestDriver::DataSetFromText(kD);
  Dialogue::DialogueSettings settings;
  settings.Page = "a b = b a\r";
  const Dialogue::DialogueResult built = Rebuilt(*data, settings);
  ASSERT_EQ(built.Stop, Halt::None);
  built.Base->Work->Budget = 1'000'000;
  String word;
  // The term is "a b" twenty times over. The single belief only swaps neighbours, so the words can
  // be rearranged in far more ways than a budget of a million can follow.
  for (int i = 0; i < 40; ++i) word += i % 2 == 0 ? "a " : "b ";
  const Dialogue::DialogueResult spent = Said(built, word + "= x?", settings);
  EXPECT_EQ(spent.Answer, "I don't know");
  EXPECT_EQ(spent.Stop, Halt::OutOfWork);
  EXPECT_TRUE(recorder.halts.empty()) << "the window reports it, once, when the job has ended";
  EXPECT_TRUE(built.Base->Work->ReportHalts) << "the work is the main thread's again";

  // A job cancelled before it begins answers nothing.
  const std::atomic<bool> cancelled{true};
  Dialogue::DialogueJob job;
  job.Rebuild = Dialogue::RebuildCopy{{Dialogue::TakeSnapshot(*data, "d.csv")}, 0, {}};
  // The rebuilt base could answer this question, so the empty answer comes from the flag alone.
  job.Sentence = "What height is Ann?";
  const Dialogue::DialogueResult cut = Dialogue::Compute(job, settings, &cancelled);
  EXPECT_EQ(cut.Stop, Halt::Cancelled);
  EXPECT_EQ(cut.Answer, "");
  EXPECT_FALSE(cut.Output);
  EXPECT_TRUE(recorder.halts.empty());
}

}  // namespace
