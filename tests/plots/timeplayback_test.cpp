// Playing a Time Plot series as notes, through a recording note player on a
// clock that jumps ahead as the playback waits: the exact (ms, channel,
// note, velocity) lists.
#include <chrono>
#include <sstream>
#include <thread>

#include "../analysis/analysis_support.h"
#include "platform/fakeplayback.h"
#include "plots/timewindow.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/useractions.h"
#include "support/fixture.h"

namespace timeplayback_test {

using Platform::NoteEvent;

class PlaybackTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    Platform::SetPlaybackClock(&clock);
    Platform::SetNotePlayerMaker([this] { return player; });
  }
  void TearDown() override {
    window = nullptr;
    GuiTest::TearDown();
    Platform::SetNotePlayerMaker(nullptr);
    Platform::SetPlaybackClock(nullptr);
  }
  void Open(const String& text) {
    data = TestDriver::DataSetFromText(text);
    window = &TestDriver::OpenWindow<TimeWindow>("VisualiseTimePlot", data.get());
  }
  void Play() { TestDriver::PressButton(*window, "PlayButton"); }
  // Until the run has ended (at most 5 s).
  void WaitForEnd() {
    for (int i = 0; i < 5000 && window->Music && window->Music->Thread.IsRunning(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(window->Music && window->Music->Thread.IsRunning());
  }
  std::vector<NoteEvent> Events() { return player->Events(); }
  // On and off events of notes played one after another.
  std::vector<NoteEvent> Tune(const std::vector<std::pair<Integer, Integer>>& notesAndLengths, Integer start = 0) {
    std::vector<NoteEvent> out;
    Integer t = start;
    for (const auto& [note, length] : notesAndLengths) {
      out.push_back({t, 0, note, 127});
      t += length;
      out.push_back({t, 0, note, 0});
    }
    return out;
  }

  Platform::FakeClock clock;
  std::shared_ptr<Platform::FakeNotePlayer> player = std::make_shared<Platform::FakeNotePlayer>();
  std::unique_ptr<DataWindow> data;
  TimeWindow* window = nullptr;
};

TEST_F(PlaybackTest, StandardNotesSpreadTheResponsesInTimeOrder) {
  // Responses 10, 20, 15 at times 3, 1, 2: 20, 15, 10 as notes 90, 60, 30.
  Open("Y\tT\n10\t3\n20\t1\n15\t2\n");
  Play();
  EXPECT_EQ(window->PlayButton->Caption(), "Stop");
  WaitForEnd();
  EXPECT_EQ(Events(), Tune({{90, 125}, {60, 125}, {30, 125}}));
  // The caption comes back at the timer's tick.
  window->Timer1->Step();
  EXPECT_EQ(window->PlayButton->Caption(), "Play");
  EXPECT_EQ(window->Timer1->Period(), 1000);
}

TEST_F(PlaybackTest, DurationsAndTempoSetTheLengths) {
  // Standard durations 4, 3, 2 -> 1.05, 0.55, 0.05 s, at Very Slow x 5/3.
  Open("Y\tT\tD\n1\t1\t4\n2\t2\t3\n3\t3\t2\n");
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "DurationMenu", "D"));
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "TempoMenu", "Very Slow"));
  Play();
  WaitForEnd();
  EXPECT_EQ(Events(), Tune({{30, 1750}, {60, 916}, {90, 83}}));
}

TEST_F(PlaybackTest, EachTempoGivesItsConstantLength) {
  const std::vector<std::pair<const char*, Integer>> cases = {
      {"Very Slow", 208}, {"Slow", 166}, {"Moderate", 125}, {"Fast", 83}, {"Very Fast", 41}};
  for (const auto& [tempo, ms] : cases) {
    player = std::make_shared<Platform::FakeNotePlayer>();
    Open("Y\tT\n60.7\t1\n61.2\t2\n");
    TestDriver::MakeTicked(*window, "ScaleBox", false);
    ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "TempoMenu", tempo));
    const Integer start = clock.NowMs();
    Play();
    WaitForEnd();
    // Without standard notes the values are truncated: 60 and 61.
    EXPECT_EQ(Events(), Tune({{60, ms}, {61, ms}}, start)) << tempo;
  }
}

TEST_F(PlaybackTest, ATempoChangeActsAtTheNextNote) {
  Open("Y\tT\n1\t1\n2\t2\n3\t3\n");
  clock.HoldAt(50);
  Play();
  ASSERT_TRUE(clock.WaitUntilHeld());
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "TempoMenu", "Very Fast"));
  clock.HoldAt(-1);
  WaitForEnd();
  EXPECT_EQ(Events(), Tune({{30, 125}, {60, 41}, {90, 41}}));
}

TEST_F(PlaybackTest, StopCloseOrAMenuChangeInMidNoteReleaseItOnce) {
  const std::vector<const char*> ways = {"Stop", "Duration", "Response", "Close"};
  for (const char* way : ways) {
    player = std::make_shared<Platform::FakeNotePlayer>();
    // A 600 s note must not hold anything up.
    Open("Y\tT\tD\n1\t1\t600\n2\t2\t600\n");
    TestDriver::MakeTicked(*window, "ScaleBox", false);
    ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "DurationMenu", "D"));
    const Integer start = clock.NowMs();
    clock.HoldAt(start + 60);
    Play();
    ASSERT_TRUE(clock.WaitUntilHeld()) << way;
    const String w = way;
    if (w == "Stop") {
      Play();
    } else if (w == "Duration") {
      ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "DurationMenu", "Constant"));
    } else if (w == "Response") {
      ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "ResponseMenu", "D"));
    } else {
      window->Close();
      window = nullptr;
      TestDriver::Settle();
      // Its playback went with it: nothing but the test holds the player,
      // so nothing can play once the clock runs on.
      EXPECT_EQ(player.use_count(), 1) << way;
    }
    if (window) {
      WaitForEnd();
      EXPECT_EQ(window->PlayButton->Caption(), "Play") << way;
    }
    clock.HoldAt(-1);
    const std::vector<NoteEvent> expected = {{start, 0, 1, 127}, {start + 60, 0, 1, 0}};
    EXPECT_EQ(Events(), expected) << way;
  }
}

TEST_F(PlaybackTest, PlayRightAfterStopPlaysTheTuneAgain) {
  Open("Y\tT\n1\t1\n2\t2\n");
  clock.HoldAt(10);
  Play();
  ASSERT_TRUE(clock.WaitUntilHeld());
  Play();  // Stop
  clock.HoldAt(-1);
  Play();  // at once, no tick between
  EXPECT_EQ(window->PlayButton->Caption(), "Stop");
  WaitForEnd();
  std::vector<NoteEvent> expected = {{0, 0, 30, 127}, {10, 0, 30, 0}};
  for (const NoteEvent& e : Tune({{30, 125}, {90, 125}}, 10)) expected.push_back(e);
  EXPECT_EQ(Events(), expected);
}

TEST_F(PlaybackTest, EqualValuesPlayTheMiddleNoteForTheMiddleLength) {
  Open("Y\tT\tD\n5\t1\t2\n5\t2\t2\n");
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "DurationMenu", "D"));
  Play();
  WaitForEnd();
  EXPECT_EQ(Events(), Tune({{60, 550}, {60, 550}}));
}

TEST_F(PlaybackTest, NothingToPlayOrNoSynthesizerPlaysNothing) {
  // A Ln of values <= 0: no series; the button stays "Play".
  Open("Y\tT\n-1\t1\n0\t2\n");
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "YTransformMenu", "Ln"));
  Play();
  EXPECT_EQ(window->PlayButton->Caption(), "Play");
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(TestDriver::AlertsShown().empty());
  // No sound font or device: one message, no notes.
  player = std::make_shared<Platform::FakeNotePlayer>(0, false);
  Open("Y\tT\n1\t1\n2\t2\n");
  Play();
  EXPECT_EQ(TestDriver::AlertsShown().size(), 1u);
  EXPECT_EQ(window->PlayButton->Caption(), "Play");
  EXPECT_TRUE(Events().empty());
}


// A series as large as those whose notes are read beside the window: "Stop"
// shows at once and meanwhile, a press stops the reading at once, and the
// notes then played are those read on the main thread.
TEST_F(PlaybackTest, TheNotesOfALargeSeriesAreReadBesideAndStopStopsThemAtOnce) {
  struct Beside {
    Integer before = TimeWindow::DrawnBesideFrom;
    ~Beside() { TimeWindow::DrawnBesideFrom = before; }
  } beside;
  TimeWindow::DrawnBesideFrom = 3;
  AnalysisTest::HeldWork held;
  held.released = true;
  Open("Y\tT\tD\n1\t1\t4\n2\t2\t3\n3\t3\t2\n");
  ASSERT_TRUE(TestDriver::PickPopUpRow(*window, "DurationMenu", "D"));
  // The picture of the plot is made beside too.
  do {
    Platform::Background::WaitForAll();
    TestDriver::Settle();
  } while (window->Drawing() || window->Computing());
  held.released = false;
  const int before = held.started.load();
  Play();
  EXPECT_EQ(window->PlayButton->Caption(), "Stop");
  EXPECT_TRUE(window->TonesComing());
  EXPECT_TRUE(window->ShowsWorking());
  EXPECT_TRUE(held.Started(before + 1));
  window->Timer1->Step();
  EXPECT_EQ(window->PlayButton->Caption(), "Stop");
  Play();
  EXPECT_FALSE(window->TonesComing());
  EXPECT_FALSE(window->ShowsWorking());
  EXPECT_EQ(window->PlayButton->Caption(), "Play");
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_EQ(held.cancelled.load(), 1);
  EXPECT_TRUE(Events().empty());
  held.released = true;
  const Integer start = clock.NowMs();
  Play();
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_FALSE(window->TonesComing());
  WaitForEnd();
  // Standard durations 4, 3, 2 -> 1.05, 0.55, 0.05 s at the moderate tempo.
  EXPECT_EQ(Events(), Tune({{30, 1050}, {60, 550}, {90, 50}}, start));
}

}  // namespace
