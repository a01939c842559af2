// Window timers: steps run the action while the ticker runs and its window
// is open, never after the window closed; on the clock they arrive from the
// event loop.

#include "platform/ticker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "support/driver.h"
#include "support/fixture.h"

namespace {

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

TEST_F(TickerTest, OnTheClockStepsComeFromTheEventLoop) {
  auto w = Platform::Open<TickedWindow>(5);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(w->Steps, 0);  // nothing runs outside the event loop
  TestDriver::Settle();
  EXPECT_GE(w->Steps, 1);
  w->Close();
  const int steps = w->Steps;
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  TestDriver::Settle();
  EXPECT_EQ(w->Steps, steps);
}

}  // namespace
