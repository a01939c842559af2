// The dialogue window's work: how long a sentence may run, how the user sees
// that it runs and stops it, and what the window tells when speech fails.

#include "window_support.h"

using namespace TestDriver;
using namespace DialogueTests;

namespace window_work_test {

const String kWorking = "Working\xE2\x80\xA6 Escape stops it, and so does a new sentence.";

// A word of 40 letters, a and b in turn: with "a b = b a" the ways of
// rewriting it are beyond counting, and its proof grows no belief.
String LongWord() {
  String w;
  for (int i = 0; i < 40; ++i) w += i % 2 == 0 ? "a " : "b ";
  return w;
}

TEST_F(DialogueTest, BeliefsThatACompletionCutShortAreCompletedAgainWithinItsBound) {
  QuorlaneWindow& w = OpenDialogue();
  EXPECT_EQ(Say(w, "c d c = d c d"), "Okay");
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Possibly unbounded"}));
  const String page = w.BasicBeliefsField->Text();
  EXPECT_GT(Platform::FieldCount(page, "\r"), 2) << "the page shows what the completion reached";
  // The activation after the message builds nothing; the next return to the
  // window builds the base from the page, and stops where the first did.
  Reactivate(w);
  EXPECT_TRUE(AlertsShown().empty());
  Reactivate(w);
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Possibly unbounded"}));
  EXPECT_EQ(w.BasicBeliefsField->Text(), page);
  const Exchange cases[] = {
      {"c d c = d c d?", "Yes"},
      {"c = d?", "I don't know"},
      {"What is the c of Ann?", "I don't know."},
      {"Tell me about c?", "I don't know anything about c."},
  };
  ExpectAnswers(w, cases);
}

TEST_F(DialogueTest, NoSentenceWaitsWithoutBound) {
  QuorlaneWindow& w = OpenDialogue();
  TypeOnItsPage(w, "BasicBeliefsField", "a b = b a\r");
  Reactivate(w);
  // A smaller allowance than the program's, so that the test stays quick; a
  // rewriting without end must use it up and stop, not go on.
  w.BasicBeliefs->Work->Budget = 1'000'000;
  EXPECT_EQ(Say(w, LongWord() + "= x?"), "I don't know");
  EXPECT_EQ(AlertsShown(), (std::vector<String>{"Possibly unbounded"}));
  EXPECT_EQ(Say(w, "b a = a b?"), "Yes");
}

TEST_F(DialogueTest, EscapeOrANewSentenceStopsTheWorkAndTheStatusLineSaysSo) {
  QuorlaneWindow& w = OpenOnD();
  EXPECT_EQ(Status(w), "");
  TypeOnItsPage(w, "BasicBeliefsField", "a b = b a\r");
  Reactivate(w);
  const String question = LongWord() + "= x?";
  TypeOnItsPage(w, "InputField", question + "\r");
  ASSERT_EQ(Platform::Background::Running(), 1);
  EXPECT_EQ(Status(w), kWorking);
  EXPECT_EQ(Bars(w.OutputField->Text()), question) << "the question shows while it is worked on";
  EXPECT_TRUE(PressKey(w, "\x1b"));
  EXPECT_EQ(Platform::Background::Running(), 0) << "the work returned at its next step";
  EXPECT_EQ(Bars(w.OutputField->Text()), question + "|Stopped.");
  EXPECT_EQ(Status(w), "Stopped.");
  EXPECT_FALSE(PressKey(w, "\x1b")) << "nothing left to stop";

  // A new sentence stops the one in progress and is answered itself.
  TypeOnItsPage(w, "InputField", question + "\r");
  ASSERT_EQ(Platform::Background::Running(), 1);
  EXPECT_EQ(Say(w, "What eyes is Bob?"), "Bob is brown.");
  EXPECT_EQ(Status(w), "");
  EXPECT_TRUE(AlertsShown().empty()) << "work stopped by the user reports nothing";

  // A rebuild shows too, and stops the same way; the next sentence reads
  // the beliefs and the data itself.
  DeliverFiles({WriteFile("more.csv", String(kD) + "Fay,F,Grey,170,50\n")});
  w.BringToFront();
  ASSERT_EQ(Platform::Background::Running(), 1);
  EXPECT_EQ(Status(w),
            "Reading the beliefs and the data windows\xE2\x80\xA6 Escape stops it, and so does a new sentence.");
  EXPECT_TRUE(PressKey(w, "\x1b"));
  EXPECT_EQ(Platform::Background::Running(), 0);
  EXPECT_EQ(Status(w), "Stopped before the beliefs and the data windows were read; the next sentence reads them.");
  EXPECT_EQ(Say(w, "What eyes is Fay?"), "Fay is grey.");
}

// Records what it is asked to say, and fails as an engine without an audio
// device fails: when asked to speak, or later, from the event loop.
class FailingSpeech : public RecordingSpeech {
 public:
  explicit FailingSpeech(bool atOnce) : atOnce_(atOnce) {}
  void Say(const String& text) override {
    RecordingSpeech::Say(text);
    if (atOnce_) Failed("No audio device specified.");
  }
  void FailNow() { Failed("No audio device specified."); }

 private:
  bool atOnce_;
};

TEST_F(DialogueTest, SpeechThatFailsIsToldOnceInTheWindow) {
  const String told = "Questions are not spoken aloud: No audio device specified.";
  for (bool atOnce : {true, false}) {
    auto failing = std::make_shared<FailingSpeech>(atOnce);
    Platform::Speech::SetEngine(failing);
    QuorlaneWindow& w = OpenOnD();
    EXPECT_EQ(Say(w, "What age is Dee?"), "Dee is very young.");
    if (!atOnce) {
      EXPECT_EQ(Status(w), "");
      failing->FailNow();
    }
    EXPECT_EQ(Status(w), told) << atOnce;
    EXPECT_EQ(Say(w, "What eyes is Bob?"), "Bob is brown.");
    if (!atOnce) failing->FailNow();
    EXPECT_EQ(Status(w), "") << "told once";
    EXPECT_EQ(failing->said, (std::vector<String>{"stop", "say What age is Dee?", "stop", "say What eyes is Bob?"}))
        << "every question is still tried";
    w.Close();
  }
}

}  // namespace
