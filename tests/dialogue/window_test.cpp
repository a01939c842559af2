// The dialogue window as the user meets it: opened by About with Option
// held, on data windows opened from files, sentences typed into it.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/reach.h"
#include "window_support.h"

using namespace TestDriver;
using namespace DialogueTests;

namespace window_test {

// Many named rows over twenty categorical variables of a few levels: a data
// set whose rebuild spends its time drawing subset conjectures.
String ManyNamedRows(int rows) {
  String text = "Name";
  for (int c = 1; c <= 20; ++c) text += ",c" + std::to_string(c);
  text += "\n";
  for (int r = 1; r <= rows; ++r) {
    text += "P" + std::to_string(r);
    for (int c = 1; c <= 20; ++c) text += ",L" + std::to_string((r * (c + 2) + r / 7) % (c % 4 + 2));
    text += "\n";
  }
  return text;
}

// The work's clock as these tests hold it: it counts the steps taken on the
// main thread and in jobs, and stops a job's work at one step until the test
// lets it go (or, held until cancelled, until the job is cancelled).
class StepClock {
 public:
  enum class Until { Released, Cancelled };
  StepClock() {
    SetStepWatcher([this](const ReasonerWork& work) { Stepped(work); });
  }
  ~StepClock() {
    Release();
    // A test that failed before cancelling a job held until cancelled:
    // closing the windows cancels it.
    if (waitingForCancel_.load()) CloseAllWindows();
    Platform::Background::WaitForAll();
    SetStepWatcher(nullptr);
  }
  StepClock(const StepClock&) = delete;
  StepClock& operator=(const StepClock&) = delete;

  // The job step numbered `step` (counted from the first step of any job)
  // waits until released or its job is cancelled.
  void HoldAt(Integer step, Until until) {
    std::lock_guard<std::mutex> lock(mutex_);
    holdAt_ = step;
    until_ = until;
    held_ = false;
  }
  // Until a job's work waits at the hold; false when it never got there.
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kAnswerBound, [this] { return held_; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  Integer MainSteps() const { return mainSteps_.load(); }
  Integer JobSteps() const { return jobSteps_.load(); }
  // Steps that the held job went on to take after it was cancelled, before
  // it halted (the loops it was in step once more on their way out, halted).
  Integer HeldJobStepsAfterCancel() const { return afterCancel_.load(); }

 private:
  void Stepped(const ReasonerWork& work) {
    if (std::this_thread::get_id() == main_) {
      ++mainSteps_;
      return;
    }
    const Integer step = ++jobSteps_;
    std::unique_lock<std::mutex> lock(mutex_);
    if (&work == heldWork_ && work.CancelFlag != nullptr && work.CancelFlag->load() && !work.Halted())
      ++afterCancel_;
    if (step != holdAt_) return;
    held_ = true;
    heldWork_ = &work;
    changed_.notify_all();
    if (until_ == Until::Released) {
      changed_.wait(lock, [this] { return released_; });
    } else if (work.CancelFlag != nullptr) {
      waitingForCancel_ = true;
      lock.unlock();
      work.CancelFlag->wait(false);
      waitingForCancel_ = false;
    }
  }

  const std::thread::id main_ = std::this_thread::get_id();
  std::atomic<Integer> mainSteps_{0};
  std::atomic<Integer> jobSteps_{0};
  std::atomic<Integer> afterCancel_{0};
  std::atomic<bool> waitingForCancel_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  Integer holdAt_ = 0;
  const ReasonerWork* heldWork_ = nullptr;
  Until until_ = Until::Released;
  bool held_ = false;
  bool released_ = false;
};

// Holds a job's work inside one of its long steps: at the look for a stop
// numbered `at` (counted from the first look of any job since it was set)
// the work waits until its job is cancelled; the looks it takes after that
// one before it halts are counted (none when the held look hears the stop).
class InsideHold {
 public:
  InsideHold() {
    SetInsideWatcher([this](const ReasonerWork& work) { Looked(work); });
  }
  ~InsideHold() {
    // A test that failed before cancelling the held job: closing the
    // windows cancels it.
    if (waiting_.load()) CloseAllWindows();
    Platform::Background::WaitForAll();
    SetInsideWatcher(nullptr);
  }
  InsideHold(const InsideHold&) = delete;
  InsideHold& operator=(const InsideHold&) = delete;

  void HoldAt(Integer at) {
    std::lock_guard<std::mutex> lock(mutex_);
    at_ = at;
    looks_ = 0;
    after_ = 0;
    held_ = nullptr;
  }
  bool WaitUntilHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kAnswerBound, [this] { return held_ != nullptr; });
  }
  Integer LooksAfterCancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    return after_;
  }

 private:
  void Looked(const ReasonerWork& work) {
    if (std::this_thread::get_id() == main_ || work.CancelFlag == nullptr) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (&work == held_) {
      if (work.CancelFlag->load() && !work.Halted()) ++after_;
      return;
    }
    if (held_ != nullptr || ++looks_ != at_) return;
    held_ = &work;
    changed_.notify_all();
    waiting_ = true;
    lock.unlock();
    work.CancelFlag->wait(false);
    waiting_ = false;
  }

  const std::thread::id main_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> waiting_{false};
  Integer at_ = 0;
  Integer looks_ = 0;
  Integer after_ = 0;
  const ReasonerWork* held_ = nullptr;
};

// A step over many persons (a level's persons, the first being drawn
// from) hears Escape inside it: the work returns at its next look,
// so that the window answers at once whatever the data's size.
TEST_F(DialogueTest, EscapeInsideALongStepReturnsAtOnceAndTheNextSentenceIsAnsweredAsAfresh) {
  DeliverFiles({WriteFile("many.csv", ManyNamedRows(1500))});
  Platform::TopWindow* data = Platform::Windows::Front();
  QuorlaneWindow& w = OpenDialogue();
  InsideHold hold;
  // An activation held inside its drawing.
  hold.HoldAt(100);
  data->BringToFront();
  w.BringToFront();
  ASSERT_TRUE(hold.WaitUntilHeld());
  ASSERT_TRUE(PressKey(w, "\x1b"));
  EXPECT_EQ(hold.LooksAfterCancel(), 0) << "the activation returned at the look that was held";
  EXPECT_EQ(Platform::Background::Running(), 0);
  EXPECT_FALSE(w.Working());
  const String notice = "Stopped before the beliefs and the data windows were read; the next sentence reads them.";
  EXPECT_EQ(Status(w), notice);
  // The sentence that follows reads them, and is held the same way.
  const String question = "What is the c3 of P7?";
  hold.HoldAt(100);
  TypeOnItsPage(w, "InputField", question + "\r");
  ASSERT_TRUE(hold.WaitUntilHeld());
  ASSERT_TRUE(PressKey(w, "\x1b"));
  EXPECT_EQ(hold.LooksAfterCancel(), 0) << "the sentence's rebuild returned at the look that was held";
  EXPECT_EQ(Platform::Background::Running(), 0);
  EXPECT_EQ(Bars(w.OutputField->Text()), question + "|Stopped.");
  EXPECT_EQ(Status(w), notice);
  EXPECT_TRUE(AlertsShown().empty()) << "work stopped by the user reports nothing";
  // Unheld, the window answers as a fresh one does, from the same pages.
  hold.HoldAt(0);
  const String answer = Say(w, question);
  const std::vector<String> pages{w.LogField->Text(), w.ConjectureField->Text(), w.LexiconField->Text()};
  QuorlaneWindow& fresh = OpenDialogue();
  EXPECT_EQ(Say(fresh, question), answer);
  EXPECT_EQ((std::vector<String>{fresh.LogField->Text(), fresh.ConjectureField->Text(), fresh.LexiconField->Text()}),
            pages);
  EXPECT_NE(answer.find("P7"), String::npos) << answer;
}

// Closing the window, and the data window, while a job is held inside a
// long step: the job runs out beside on what it owns and hands nothing to
// the closed window (the sanitizers check the memory it reads).
TEST_F(DialogueTest, ClosingTheWindowsWhileAJobIsInsideALongStepIsSafe) {
  DeliverFiles({WriteFile("many.csv", ManyNamedRows(1500))});
  Platform::TopWindow* data = Platform::Windows::Front();
  QuorlaneWindow& w = OpenDialogue();
  std::weak_ptr<Platform::TopWindow> dialogue = w.weak_from_this();
  InsideHold hold;
  hold.HoldAt(100);
  TypeOnItsPage(w, "BasicBeliefsField", "a = b\r");
  TypeOnItsPage(w, "InputField", "What is the c3 of P7?\r");
  ASSERT_TRUE(hold.WaitUntilHeld());
  data->Close();
  ASSERT_EQ(Platform::Background::Running(), 1) << "the data window's close leaves the job to the dialogue";
  w.Close();
  Platform::Background::WaitForAll();
  Settle();
  EXPECT_EQ(hold.LooksAfterCancel(), 0);
  EXPECT_EQ(Platform::Background::Running(), 0);
  EXPECT_TRUE(dialogue.expired() || dialogue.lock()->IsClosed());
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(DialogueTest, AboutWithOptionOpensANewDialogueEachTime) {
  ASSERT_TRUE(ChooseMenuItem("HelpAbout"));
  EXPECT_EQ(Platform::Windows::Front()->Title(), "About Parvex");
  QuorlaneWindow& first = OpenDialogue();
  QuorlaneWindow& second = OpenDialogue();
  EXPECT_NE(&first, &second);
  EXPECT_EQ(second.Title(), "Quorlane");
  EXPECT_EQ(second.TabPanel1->ShownCaption(), "Dialogue");
  EXPECT_EQ(second.SupportMenu->Text(), "1");
  EXPECT_FALSE(second.TemplatesField->Visible());
  EXPECT_EQ(Platform::FieldCount(second.TemplatesField->Text(), "\r"), 16);
  EXPECT_TRUE(MenuItemEnabled("FileClose"));
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  EXPECT_TRUE(second.IsClosed());
  EXPECT_FALSE(first.IsClosed());
}

TEST_F(DialogueTest, TheWindowMadeAsSmallAsItGoesShowsEveryTabWhole) {
  QuorlaneWindow& w = OpenDialogue();
  w.SetSize(1, 1);
  Settle();
  EXPECT_EQ(Platform::CutTexts(*w.TabPanel1), std::vector<String>{});
}

TEST_F(DialogueTest, AboutChosenFromTheKeyboardWithOptionHeldOpensTheDialogue) {
  ASSERT_TRUE(ChooseMenuItemWithKeys("HelpAbout"));
  EXPECT_EQ(Platform::Windows::Front()->Title(), "About Parvex");
  HoldModifiers(false, true);
  const bool chosen = ChooseMenuItemWithKeys("HelpAbout");
  ReleaseModifiers();
  EXPECT_TRUE(chosen) << "holding Option leaves the menu open for Return";
  auto* w = dynamic_cast<QuorlaneWindow*>(Platform::Windows::Front());
  ASSERT_NE(w, nullptr);
  AwaitWork(*w, "the first build");
  EXPECT_EQ(w->Title(), "Quorlane");
}

TEST_F(DialogueTest, AnswersQuestionsAboutTheData) {
  QuorlaneWindow& w = OpenOnD();
  EXPECT_EQ(Bars(w.LogField->Text()), "Collected data from d.csv|");
  const Exchange cases[] = {
      {"What height is Ann?", "Ann is very short."},
      {"What age is Dee?", "Dee is very young."},
      {"What eyes is Bob?", "Bob is brown."},
      {"what SEX is Cal?", "Cal is m."},
      {"What age is Zed?", "I don't know."},
      {"How tall is Ann?", "???"},
      {"?", "Unknown."},
      {"Tell me about Ann?",
       "I have 4 facts about Ann.|Ann's sex is f.|Ann's eyes is blue.|Ann's height is very short.|"
       "Ann's age is very young.|"},
      {"Tell me about shoes?", "I don't know anything about shoes."},
      // A typed "#" is no slot mark.
      {"Tell me about #9?", "I don't know anything about #9."},
      {"Tell me about height.",
       "I have 5 observations about height.|"
       "Values are split into very short, short, average, tall, and very tall.|"
       "I think that height is very tall when sex is M.|"
       "I think that height is very tall when eyes is brown.|"
       "I think that height is average when eyes is green.|"
       "I think that height is very tall when age is young.|"
       "I think that height is very tall when age is average.|"
       "I think that height is average when age is very old.|"},
      {"Tell me about sex?",
       "I have 5 observations about sex.|"
       "I think that sex is F when eyes is blue.|I think that sex is M when eyes is brown.|"
       "I think that sex is F when eyes is green.|I think that sex is F when height is very short.|"
       "I think that sex is F when height is short.|I think that sex is F when height is average.|"
       "I think that sex is M when height is very tall.|I think that sex is F when age is very young.|"
       "I think that sex is M when age is young.|I think that sex is M when age is average.|"
       "I think that sex is F when age is very old.|"},
  };
  ExpectAnswers(w, cases);
  EXPECT_EQ(w.InputField->Text(), "");
  // The heading as the data set writes it is answered as the variable is.
  const String report = Say(w, "Tell me about height?");
  ASSERT_EQ(report.find("I have 5 observations about height."), 0u);
  EXPECT_EQ(Say(w, "Tell me about Height?"), Platform::ReplaceEvery(report, "height", "Height"));
}

TEST_F(DialogueTest, ProofQuestions) {
  QuorlaneWindow& w = OpenDialogue();
  EXPECT_EQ(Say(w, "a = c?"), "I don't know");
  EXPECT_EQ(Say(w, "c = a?"), "I don't know");
  TypeOnItsPage(w, "BasicBeliefsField", "a = b\rf b = d\r");
  Reactivate(w);
  const Exchange cases[] = {
      {"f a = d?", "Yes"},
      {"a \xE2\x89\xA0 b?", "No"},
      {"a = e.", "Yes, if |e = b|"},
  };
  ExpectAnswers(w, cases);
  // The words of the last question now rank highest.
  ASSERT_TRUE(ClickTab(w, "TabPanel1", "Lexicon"));
  EXPECT_EQ(Bars(w.LexiconField->Text()), "d (1)|f (2)|b (3)|a (4)|e (5)|");
}

TEST_F(DialogueTest, Assertions) {
  QuorlaneWindow& w = OpenOnD();
  const Exchange cases[] = {
      {"hello", "Sentence has no verb"},
      {"", "Sentence has no verb"},
      {"age Ann = VeryYoung", "I already know that."},
      {"age Ann = Old", "I cannot believe that."},
      {"The age of Ann is 23.", "I already know that."},
      {"The age of Ann is 62.", "I cannot believe that."},
      {"Tom = Tom", "I already know that."},
      {"Tom = Bob", "I cannot believe that."},
      {"Tom \xE2\x89\xA0 Tom", "I cannot believe that."},
      {"Ann \xE2\x89\xA0 Bob", "I already know that."},
      {"sex Zed = M", "Okay"},
      {"mother father = grandmother", "Okay"},
  };
  ExpectAnswers(w, cases);
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "mother father = grandmother|sex Zed = M|");
  Reactivate(w);
  EXPECT_EQ(Say(w, "What eyes is Zed?"), "I think that Zed is brown.");
  EXPECT_EQ(Say(w, "What sex is Zed?"), "Zed is m.") << "a value is lowered with the line end after it";
}

TEST_F(DialogueTest, AnAssertionThatContradictsChangesNothing) {
  QuorlaneWindow& w = OpenDialogue();
  TypeOnItsPage(w, "BasicBeliefsField", "f a = Tom\rg a = Bob\r");
  EXPECT_EQ(Say(w, "f = g"), "I cannot believe that.");
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "f a = Tom|g a = Bob|") << "typed lines were taken in first";
  EXPECT_EQ(Say(w, "h = g"), "Okay");
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()).find("f a = Tom|"), 0u);
  EXPECT_EQ(Say(w, "f a = Tom?"), "Yes");
}

TEST_F(DialogueTest, TheSupportMenuRedrawsTheSubsetConjectures) {
  QuorlaneWindow& w = OpenOnD();
  const String all = w.ConjectureField->Text();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\r'), 31) << "31 subset lines, no function conjecture";
  ASSERT_TRUE(PickOnItsPage(w, "SupportMenu", "2"));
  EXPECT_EQ(Bars(w.ConjectureField->Text()),
            "eyes (sex M) = Brown|height (sex M) = VeryTall|sex (eyes Blue) = F|sex (eyes Brown) = M|"
            "height (eyes Brown) = VeryTall|age (eyes Blue) = VeryYoung|sex (height VeryTall) = M|"
            "eyes (height VeryTall) = Brown|sex (age VeryYoung) = F|eyes (age VeryYoung) = Blue|");
  Reactivate(w);
  EXPECT_EQ(w.BasicBeliefs->Data.Support, 2);
  const String again = w.ConjectureField->Text();
  EXPECT_EQ(std::count(again.begin(), again.end(), '\r'), 10);
}

TEST_F(DialogueTest, QuestionsAreSpokenBeforeTheirAnswersShow) {
  QuorlaneWindow& w = OpenOnD();
  Say(w, "Earlier?");
  speech->said.clear();
  speech->shownWhenSaid.clear();
  Say(w, "  What height is Ann?  ");
  EXPECT_EQ(speech->said, (std::vector<String>{"stop", "say What height is Ann?"}));
  EXPECT_EQ(Bars(speech->shownWhenSaid[0]), "Earlier?|Unknown.") << "the answer was not shown yet";
  EXPECT_EQ(Bars(w.OutputField->Text()), "What height is Ann?|Ann is very short.");
  Say(w, "sex Zed = M");
  Say(w, "");
  EXPECT_EQ(speech->said.size(), 2u) << "statements are not spoken";
  Say(w, "What age is Dee?");
  EXPECT_EQ(speech->said, (std::vector<String>{"stop", "say What height is Ann?", "stop", "say What age is Dee?"}))
      << "a second question cuts off the first";
}

TEST_F(DialogueTest, AStopIsReportedOnceAndItsBoxStartsNoRebuild) {
  QuorlaneWindow& w = OpenDialogue();
  TypeOnItsPage(w, "BasicBeliefsField",
           "mother father = grandmother\rfather father = grandfather\rmother mother = grandmother\r");
  AlertsShown();
  Reactivate(w);
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Possibly unbounded"}));
  // The activation that follows the box finds nothing changed and builds nothing.
  Reactivate(w);
  EXPECT_TRUE(AlertsShown().empty());
  EXPECT_EQ(Say(w, "father = mother?"), "I don't know");
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Possibly unbounded"})) << "once for the whole question";
  EXPECT_EQ(Say(w, "What is the age of Ann?"), "I don't know.");
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(DialogueTest, TheBeliefsPageAndTheLog) {
  DeliverFiles({WriteFile("plain.csv", "sex,height\nF,150\nM,180\n")});
  QuorlaneWindow& w = OpenDialogue();
  EXPECT_EQ(Bars(w.LogField->Text()), "Collected data from plain.csv|No names in plain.csv|");
  EXPECT_EQ(w.ConjectureField->Text(), "");
  TypeOnItsPage(w, "BasicBeliefsField", "Inconsistent\rx = x\rp q = r\rsize Tom = 30\r");
  Reactivate(w);
  ASSERT_TRUE(ClickTab(w, "TabPanel1", "Lexicon"));
  EXPECT_EQ(Bars(w.LexiconField->Text()), "30 (1)|Tom (2)|p (3)|q (4)|r (5)|size (6)|x (7)|") << "entities first";
  ASSERT_TRUE(ClickTab(w, "TabPanel1", "Dialogue"));
  EXPECT_EQ(Bars(w.LogField->Text()),
            "Skipped a belief without = or \xE2\x89\xA0: Inconsistent|Collected data from plain.csv|"
            "No names in plain.csv|");
  EXPECT_EQ(Say(w, "x = x?"), "Yes");
  EXPECT_EQ(Say(w, "p q?"), "r\r");
}

TEST_F(DialogueTest, NoDataWindowLeavesTheLogEmpty) {
  QuorlaneWindow& w = OpenDialogue();
  EXPECT_EQ(w.LogField->Text(), "");
  EXPECT_EQ(Say(w, "What age is Ann?"), "I don't know.");
  EXPECT_EQ(Say(w, "Tell me about age?"), "I don't know anything about age.");
}

TEST_F(DialogueTest, CopyDataPutsTheTheoryTextOnTheClipboard) {
  QuorlaneWindow& w = OpenOnD();
  w.CopyData();
  const String text = ClipboardText();
  EXPECT_EQ(text.find("sexMeyesBrown_rule \"(x,M) : sex ==> (x,Brown) : eyes\"\n"), 0u);
  EXPECT_NE(text.find("data person = Ann | Bob | Cal | Dee | Eve \n"), String::npos);
}

TEST_F(DialogueTest, ClosingTheWindowCancelsItsJob) {
  QuorlaneWindow& w = OpenOnD();
  TypeOnItsPage(w, "BasicBeliefsField", "mother father = grandmother\rfather father = grandfather\r");
  TypeOnItsPage(w, "InputField", "father = mother?\r");
  ASSERT_TRUE(ChooseMenuItem("FileClose"));
  Platform::Background::WaitForAll();
  Settle();
  EXPECT_EQ(Platform::Background::Running(), 0);
  EXPECT_TRUE(AlertsShown().empty()) << "a cancelled job reports nothing";
}

TEST_F(DialogueTest, AnActivationCollectsAndDrawsInItsJob) {
  QuorlaneWindow& w = OpenOnD();
  const String log = w.LogField->Text();
  const String conjectures = w.ConjectureField->Text();
  DeliverFiles({WriteFile("many.csv", ManyNamedRows(1500))});
  ASSERT_NE(Platform::Windows::Front(), &w);
  StepClock clock;
  clock.HoldAt(1, StepClock::Until::Released);
  w.BringToFront();
  EXPECT_EQ(clock.MainSteps(), 0) << "the main thread only copies the data";
  ASSERT_TRUE(clock.WaitUntilHeld());
  ASSERT_EQ(Platform::Background::Running(), 1);
  // Until the job ends the window shows the last build.
  EXPECT_EQ(w.LogField->Text(), log);
  EXPECT_EQ(w.ConjectureField->Text(), conjectures);
  clock.Release();
  Platform::Background::WaitForAll();
  EXPECT_EQ(clock.MainSteps(), 0);
  EXPECT_GT(clock.JobSteps(), 1000);
  EXPECT_EQ(Bars(w.LogField->Text()), "Collected data from many.csv|Collected data from d.csv|");
  EXPECT_NE(w.ConjectureField->Text(), conjectures);
  EXPECT_EQ(w.BasicBeliefs->Data.NumberOfFunctions(), 24);
}

TEST_F(DialogueTest, ANewSentenceCutsOffALongRebuildWhoseBaseIsNeverTaken) {
  QuorlaneWindow& w = OpenOnD();
  DeliverFiles({WriteFile("many.csv", ManyNamedRows(1500))});
  Platform::TopWindow* data = Platform::Windows::Front();
  StepClock clock;
  w.BringToFront();
  Platform::Background::WaitForAll();
  const Integer whole = clock.JobSteps();
  const std::shared_ptr<Equations> built = w.BasicBeliefs;
  const String log = w.LogField->Text();
  const String conjectures = w.ConjectureField->Text();
  // The next activation's job is halfway through its steps when the sentence comes.
  clock.HoldAt(whole + whole / 2, StepClock::Until::Cancelled);
  data->BringToFront();
  w.BringToFront();
  ASSERT_TRUE(clock.WaitUntilHeld());
  ASSERT_EQ(Platform::Background::Running(), 1);
  TypeOnItsPage(w, "InputField", "What eyes is Bob?\r");
  EXPECT_EQ(clock.HeldJobStepsAfterCancel(), 0) << "the cut-off job returned at its next step";
  EXPECT_EQ(w.BasicBeliefs, built);
  EXPECT_EQ(w.BasicBeliefs->Data.NumberOfFunctions(), 24);
  EXPECT_EQ(w.LogField->Text(), log);
  EXPECT_EQ(w.ConjectureField->Text(), conjectures);
  Platform::Background::WaitForAll();
  EXPECT_EQ(Bars(w.OutputField->Text()), "What eyes is Bob?|Bob is brown.");
  EXPECT_NE(w.BasicBeliefs, built) << "the sentence's own job rebuilt the base";
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(DialogueTest, AnAssertionWithoutChecks) {
  QuorlaneWindow& w = OpenOnD();
  EXPECT_EQ(w.AssertSentence("hello"), "Sentence has no verb");
  EXPECT_EQ(w.AssertSentence("age Ann = Old"), "Okay");
  EXPECT_EQ(w.AssertSentence("p q = r"), "Okay");
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "p q = r|age Ann = Old|");
  EXPECT_EQ(Say(w, "What age is Ann?"), "Ann is very young.") << "the first fact stays";
}

TEST(DialogueCategory, NearestValueWithTiesToTheLower) {
  EXPECT_EQ(QuorlaneWindow::Category({0, 0, 10}, 5), 1);
  EXPECT_EQ(QuorlaneWindow::Category({0, 7}, 100), 1);
  EXPECT_EQ(QuorlaneWindow::Category({0, 0, 10, 4}, 6), 3);
}

}  // namespace
