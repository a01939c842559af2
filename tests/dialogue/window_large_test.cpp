// The dialogue window on a large data window: its variables are copied a
// part at each turn of the events, so that the window answers meanwhile,
// and the facts are drawn from the copy beside the main thread.

#include <algorithm>

#include "dialogue/collect.h"
#include "platform/text.h"
#include "window_support.h"

using namespace TestDriver;
using namespace DialogueTests;

namespace window_large_test {

const char* const kSentences[] = {
    "What is the Systolic blood pressure (mmHg) of Ann?", "What is the weight, kg of Zed?",
    "Smoking status Bob = current smoker?",               "Tell me about x.",
    "Tell me about J\xC3\xBCrgen.",                        "What is the smoking status of Cal?",
};

// Every data set counts as large, and a step copies one observation, or
// one level name or text before them.
class LargeDialogueTest : public DialogueTest {
 protected:
  void SetUp() override {
    DialogueTest::SetUp();
    BesideWork::From = 1;
    QuorlaneWindow::CopyPart = 1;
    BesideWork::PartCopy::FewestLevels = 1;
  }
  void TearDown() override {
    BesideWork::From = BesideWork::kFrom;
    QuorlaneWindow::CopyPart = BesideWork::PartCopy::kCopyStep;
    BesideWork::PartCopy::FewestLevels = BesideWork::PartCopy::kFewestLevels;
    BesideWork::LetGoFrom = BesideWork::kLetGoFrom;
    BesideWork::AtLetGoStart = nullptr;
    DialogueTest::TearDown();
  }
  // The pages and the answers of a window on the two data sets.
  static std::vector<String> Seen(QuorlaneWindow& w) {
    std::vector<String> seen{w.LogField->Text(), w.ConjectureField->Text()};
    for (const char* s : kSentences) seen.push_back(Say(w, s));
    return seen;
  }
  // A new dialogue window, whose first activation has copied a part.
  static QuorlaneWindow& OpenCopying() {
    TestDriver::HoldModifiers(false, true);
    const bool chosen = TestDriver::ChooseMenuItem("HelpAbout");
    TestDriver::ReleaseModifiers();
    auto* w = dynamic_cast<QuorlaneWindow*>(Platform::Windows::Front());
    if (!chosen || !w) throw std::runtime_error("no dialogue window in front");
    EXPECT_TRUE(w->Working());
    return *w;
  }
  static DataTableWindow* Table(const String& title) {
    for (Integer i = 0; i < Platform::Windows::Count(); ++i)
      if (auto* t = dynamic_cast<DataTableWindow*>(Platform::Windows::At(i)); t && t->Title() == title) return t;
    return nullptr;
  }
};

TEST_F(LargeDialogueTest, WhatIsCopiedAPartAtATimeGivesWhatIsReadAtOnce) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  DeliverFiles({WriteFile("ward.csv", kWard)});
  BesideWork::From = BesideWork::kFrom;
  QuorlaneWindow& first = OpenDialogue();
  const std::vector<String> direct = Seen(first);
  first.Close();
  BesideWork::From = 1;
  QuorlaneWindow& w = OpenDialogue();
  EXPECT_EQ(Seen(w), direct);
  EXPECT_EQ(Bars(direct[0]), "Collected data from ward.csv|Collected data from clinic.csv|");
}

// The Conjectures page is made ready beside the main thread and handed
// over: what shows is every line of the text the build drew, in its order,
// after the first activation and after one that replaces a page shown.
TEST_F(LargeDialogueTest, TheConjecturesPageShowsTheTextTheBuildDrew) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  DeliverFiles({WriteFile("ward.csv", kWard)});
  QuorlaneWindow& w = OpenDialogue();
  for (int activation = 1; activation <= 2; ++activation) {
    const String drawn = Platform::ReplaceEvery(Dialogue::ConjectureText(w.BasicBeliefs->Data, true), "\n", "\r");
    ASSERT_GT(std::count(drawn.begin(), drawn.end(), '\r'), 3) << "a page of several lines";
    EXPECT_EQ(w.ConjectureField->Text(), drawn) << "activation " << activation;
    Reactivate(w);
  }
}

// The dialogue comes to the front again while the data window is open.
void Activate(QuorlaneWindow& w) {
  Platform::TopWindow* other = Platform::Windows::At(1);
  ASSERT_NE(other, nullptr);
  other->BringToFront();
  w.BringToFront();
  ASSERT_EQ(Platform::Windows::Front(), &w);
}

TEST_F(LargeDialogueTest, WhileADataWindowIsCopiedTheWindowSaysSoAndAnswersAfter) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  QuorlaneWindow& w = OpenDialogue();
  Activate(w);
  // One observation is copied; the rest wait for the events to be answered.
  EXPECT_TRUE(w.Working());
  EXPECT_EQ(Platform::Background::Running(), 0) << "no job before the copy is whole";
  EXPECT_EQ(Status(w).substr(0, 43), "Reading the beliefs and the data windows\xE2\x80\xA6");
  // A sentence typed meanwhile stops the copy and is answered from a new one.
  EXPECT_EQ(Say(w, "What is the weight, kg of Eve?"), "Eve is very high.");
  EXPECT_FALSE(w.Working());
  EXPECT_EQ(Status(w), "");
  // Escape stops the copy, and the next sentence reads the data windows.
  Activate(w);
  ASSERT_TRUE(w.Working());
  ASSERT_TRUE(PressKey(w, "\x1b"));
  EXPECT_FALSE(w.Working());
  EXPECT_EQ(Say(w, "What is the weight, kg of Ann?"), "Ann is very low.");
}

TEST_F(LargeDialogueTest, ADataWindowClosedWhileItIsCopiedIsLeftOut) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  DeliverFiles({WriteFile("ward.csv", kWard)});
  QuorlaneWindow& w = OpenCopying();
  DataTableWindow* ward = Table("ward.csv");
  ASSERT_NE(ward, nullptr);
  ward->Close();
  AwaitWork(w, "the copy after the close");
  EXPECT_EQ(Bars(w.LogField->Text()), "Collected data from clinic.csv|");
  const Exchange cases[] = {
      {"What is the weight, kg of Zed?", "I don't know."},
      {"What is the weight, kg of Eve?", "Eve is very high."},
  };
  ExpectAnswers(w, cases);
}

TEST_F(LargeDialogueTest, ClosingTheWindowWhileItCopiesStopsTheCopy) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  std::weak_ptr<Platform::TopWindow> w = OpenCopying().weak_from_this();
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  Platform::AppShell::ProcessPendingEvents();
  Platform::Background::WaitForAll();
  EXPECT_EQ(Platform::Background::Running(), 0) << "no job starts after the close";
  EXPECT_TRUE(w.expired() || w.lock()->IsClosed());
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(LargeDialogueTest, ABaseReplacedIsFreedBesideTheMainThread) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  QuorlaneWindow& w = OpenDialogue();
  // Every base counts as large.
  BesideWork::LetGoFrom = 1;
  std::thread::id freedOn;
  BesideWork::AtLetGoStart = [&freedOn](const std::atomic<bool>&) { freedOn = std::this_thread::get_id(); };
  const std::weak_ptr<Equations> old = w.BasicBeliefs;
  ASSERT_FALSE(old.expired());
  Reactivate(w);
  EXPECT_TRUE(old.expired());
  EXPECT_NE(freedOn, std::thread::id()) << "the base replaced went to the thread that frees";
  EXPECT_NE(freedOn, std::this_thread::get_id());
}

}  // namespace window_large_test
