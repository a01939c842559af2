#pragma once
// The dialogue window's tests: a data set, the window opened by About with
// Option held, sentences typed and answers read back. Every wait for the
// window's work is bounded: work that is still running after a generous
// time fails the test (and is stopped by closing the window), so that a
// hang fails rather than hangs the suite.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/app_support.h"
#include "dialogue/quorlanewindow.h"
#include "platform/background.h"
#include "platform/speech.h"
#include "support.h"
#include "support/driver.h"
#include "support/useractions.h"

namespace DialogueTests {

using ReasonerTest::Bars;

inline const char* const kD =
    "Name,sex,eyes,height,age\n"
    "Ann,F,Blue,150,23\nBob,M,Brown,180,35\nCal,M,Brown,175,41\nDee,F,Blue,160,29\nEve,F,Green,165,62\n";

// A user's file: headings with units, a comma and an accent, a level of two
// words; and a second data set with the same headings in other letter case
// and other persons.
inline const char* const kClinic =
    "Name,Systolic blood pressure (mmHg),\"Weight, kg\",x,Smoking status\n"
    "Ann,120,60,1,never smoked\n"
    "Bob,140,80,2,current smoker\n"
    "Cal,160,100,3,former smoker\n"
    "J\xC3\xBCrgen,125,65,4,never smoked\n"
    "Eve,155,95,5,current smoker\n";
inline const char* const kWard =
    "NAME,SYSTOLIC BLOOD PRESSURE (MMHG),\"weight, KG\",X\n"
    "Zed,200,50,7\n"
    "Yul,100,120,8\n";

// Speaks nothing; keeps what it was asked to say, with what the output
// field showed at that moment.
class RecordingSpeech : public Platform::SpeechEngine {
 public:
  void Say(const String& text) override {
    said.push_back("say " + text);
    shownWhenSaid.push_back(window && window->OutputField ? window->OutputField->Text() : String());
  }
  void Stop() override { said.push_back("stop"); }
  std::vector<String> said;
  std::vector<String> shownWhenSaid;
  QuorlaneWindow* window = nullptr;
};

// The wait for an answer: longer than any answer takes, short of a hang.
constexpr std::chrono::seconds kAnswerBound{60};

class DialogueTest : public AppTest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    speech = std::make_shared<RecordingSpeech>();
    Platform::Speech::SetEngine(speech);
  }
  void TearDown() override {
    ShellTest::TearDown();
    Platform::Speech::SetEngine(nullptr);
  }
  // Waits for the window's work and takes its end, the events that copy a
  // large data window's parts answered meanwhile; fails the test when the
  // work runs past the bound.
  static void AwaitWork(QuorlaneWindow& w, const String& what) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      if (std::chrono::steady_clock::now() - start > kAnswerBound) {
        w.Close();
        Platform::Background::WaitForAll();
        throw std::runtime_error("no end of the work within the bound: " + what);
      }
      if (Platform::Background::Running() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      Platform::Background::WaitForAll();
      if (w.IsClosed() || !w.Working()) return;
      Platform::AppShell::ProcessPendingEvents();
    }
  }
  QuorlaneWindow& OpenDialogue() {
    TestDriver::HoldModifiers(false, true);
    const bool chosen = TestDriver::ChooseMenuItem("HelpAbout");
    TestDriver::ReleaseModifiers();
    EXPECT_TRUE(chosen);
    auto* w = dynamic_cast<QuorlaneWindow*>(Platform::Windows::Front());
    if (!w) throw std::runtime_error("no dialogue window in front");
    AwaitWork(*w, "the first build");
    speech->window = w;
    return *w;
  }
  QuorlaneWindow& OpenOnD() {
    TestDriver::DeliverFiles({WriteFile("d.csv", kD)});
    return OpenDialogue();
  }
  // Another window comes to the front, then the dialogue again.
  static void Reactivate(QuorlaneWindow& w) {
    ASSERT_TRUE(TestDriver::ClickAwayAndBack(w));
    AwaitWork(w, "a rebuild");
    ASSERT_EQ(Platform::Windows::Front(), &w);
  }
  // Types a sentence and Return; the answer is what follows the sentence's line.
  static String Say(QuorlaneWindow& w, const String& sentence) {
    TestDriver::TypeOnItsPage(w, "InputField", sentence + "\r");
    AwaitWork(w, sentence);
    const String shown = w.OutputField->Text();
    const std::size_t cr = shown.find('\r');
    return cr == String::npos ? String() : shown.substr(cr + 1);
  }
  // Each sentence typed in turn, its answer shown with "|" for the line ends.
  struct Exchange {
    const char* sentence;
    const char* answer;
  };
  template <std::size_t N>
  static void ExpectAnswers(QuorlaneWindow& w, const Exchange (&cases)[N]) {
    for (const Exchange& c : cases) EXPECT_EQ(Bars(Say(w, c.sentence)), c.answer) << c.sentence;
  }
  static String Status(QuorlaneWindow& w) { return TestDriver::LabelText(w, "StatusText"); }
  std::shared_ptr<RecordingSpeech> speech;
};

}  // namespace DialogueTests
