// Window timers: steps run the action while the ticker runs and its window
// is open, never after the window closed; on the held clock and on the clock
// itself they arrive from the event loop.

#include "platform/ticker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "support/driver.h"
#include "support/fixture.h"

namespace ticker_test {

class TickedWindow : public Platform::TopWindow {
 public:
  explicit TickedWindow(Integer period) : period_(period) {}
  void MakeControls() override { Timer = std::make_unique<Platform::Ticker>(*this, period_, [this] { ++Steps; }); }
  std::unique_ptr<Platform::Ticker> Timer;
  int Steps = 0;

 private:
  Integer period_;
};

class TickerTest : public GuiTest {
 protected:
  void TearDown() override {
    Platform::Ticker::StepsByHand(false);
    GuiTest::TearDown();
  }
};

TEST_F(TickerTest, StepsRunWhileRunningAndNeverAfterTheWindowClosed) {
  Platform::Ticker::StepsByHand(true);
  auto w = Platform::Open<TickedWindow>(80);
  EXPECT_TRUE(w->Timer->Running());
  EXPECT_EQ(w->Timer->Period(), 80);
  w->Timer->Step();
  w->Timer->Step();
  EXPECT_EQ(w->Steps, 2);
  w->Timer->Stop();
  w->Timer->Step();
  EXPECT_EQ(w->Steps, 2);
  w->Timer->Start();
  w->Timer->Step();
  EXPECT_EQ(w->Steps, 3);
  w->Close();
  w->Timer->Step();
  EXPECT_EQ(w->Steps, 3);
  EXPECT_FALSE(w->Timer->Running());
}

TEST_F(TickerTest, DueStepsOfTheHeldClockComeFromTheEventLoopUntilTheWindowCloses) {
  Platform::Ticker::StepsByHand(true);
  auto w = Platform::Open<TickedWindow>(5);
  Platform::Ticker::AdvanceClock(4);
  TestDriver::Settle();
  EXPECT_EQ(w->Steps, 0) << "no period has run out";
  Platform::Ticker::AdvanceClock(8);
  EXPECT_EQ(w->Steps, 0) << "nothing runs outside the event loop";
  TestDriver::Settle();
  EXPECT_EQ(w->Steps, 2) << "12 ms of 5 ms periods";
  // A restart begins a new period.
  w->Timer->Stop();
  Platform::Ticker::AdvanceClock(20);
  w->Timer->Start();
  Platform::Ticker::AdvanceClock(4);
  TestDriver::Settle();
  EXPECT_EQ(w->Steps, 2);
  Platform::Ticker::AdvanceClock(1);
  TestDriver::Settle();
  EXPECT_EQ(w->Steps, 3);
  // Steps already due when the window closes never run.
  Platform::Ticker::AdvanceClock(10);
  w->Close();
  Platform::Ticker::AdvanceClock(10);
  TestDriver::Settle();
  EXPECT_EQ(w->Steps, 3);
}

// On the clock itself a step arrives from the event loop once a period has
// run out: the loop is run until it does (the bound only keeps a timer that
// never fires from hanging the suite).
TEST_F(TickerTest, OnTheClockStepsComeFromTheEventLoop) {
  auto w = Platform::Open<TickedWindow>(5);
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (w->Steps == 0 && std::chrono::steady_clock::now() < bound) TestDriver::Settle();
  EXPECT_GE(w->Steps, 1);
  w->Close();
}

}  // namespace
