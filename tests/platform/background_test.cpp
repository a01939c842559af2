// Background jobs run their work off the main thread and deliver their end
// on it; a cancelled job's end never arrives. Speech with the system engine.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/app.h"
#include "platform/background.h"
#include "platform/speech.h"
#include "support/driver.h"

using namespace Platform;

namespace background_test {

TEST(Background, TheEndArrivesOnTheMainThreadAfterTheWork) {
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id worker;
  std::vector<String> order;
  auto job = BackgroundJob::Start([&](const std::atomic<bool>&) { worker = std::this_thread::get_id(); },
                                  [&] {
                                    order.push_back("end");
                                    EXPECT_EQ(std::this_thread::get_id(), main);
                                  });
  Background::WaitForAll();
  EXPECT_NE(worker, main);
  EXPECT_EQ(order, std::vector<String>{"end"});
  EXPECT_FALSE(job->Running());
  EXPECT_EQ(Background::Running(), 0);
}

TEST(Background, ACancelledJobStopsAndItsEndNeverArrives) {
  std::atomic<bool> started{false};
  bool ended = false;
  auto job = BackgroundJob::Start(
      [&](const std::atomic<bool>& cancelled) {
        started = true;
        started.notify_all();
        // A cancel wakes work that waits on the flag.
        cancelled.wait(false);
      },
      [&] { ended = true; });
  started.wait(false);
  EXPECT_TRUE(job->Running());
  job->Cancel();
  job->Wait();
  Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_FALSE(ended);
}

TEST(Background, AnEndMayStartAnotherJob) {
  std::vector<int> ends;
  BackgroundJob::Start([](const std::atomic<bool>&) {},
                       [&] {
                         ends.push_back(1);
                         BackgroundJob::Start([](const std::atomic<bool>&) {}, [&] { ends.push_back(2); });
                       });
  Background::WaitForAll();
  EXPECT_EQ(ends, (std::vector<int>{1, 2}));
}

// The engine tells how its speaking goes through the event loop, so a Say
// that waited for the words to be spoken would have to run the loop: a task
// posted before it is still waiting when it returns.
TEST(Speech, TheSystemEngineSpeaksWithoutDelayWhereOneLoads) {
  if (!Speech::SystemEngineLoads()) GTEST_SKIP() << "no speech engine loads here";
  TestDriver::Settle();
  bool ran = false;
  AppShell::PostTask([&] { ran = true; });
  Speech::Say("Is the system engine there?");
  EXPECT_FALSE(ran) << "speaking returns at once, without running the event loop";
  Speech::Stop();
  EXPECT_FALSE(ran);
  TestDriver::Settle();
  EXPECT_TRUE(ran);
}

class SilentEngine : public SpeechEngine {
 public:
  void Say(const String& text) override { Failed(text.empty() ? String() : "no audio device for " + text); }
  void Stop() override {}
};

TEST(Speech, AFailureIsKeptAndToldToListenersForAsLongAsTheyListen) {
  Speech::SetEngine(std::make_shared<SilentEngine>());
  EXPECT_EQ(Speech::Failure(), "");
  std::vector<String> told;
  auto listening = Speech::OnFailure([&](const String& why) { told.push_back(why); });
  // Each failed attempt is told, with its reason or a plain one.
  const struct {
    String said, kept;
  } attempts[] = {{"one", "no audio device for one"}, {"", "speaking failed"}, {"two", "no audio device for two"}};
  for (const auto& a : attempts) {
    Speech::Say(a.said);
    EXPECT_EQ(Speech::Failure(), a.kept);
    EXPECT_EQ(told.back(), a.kept);
  }
  EXPECT_EQ(told.size(), 3u);
  listening.reset();
  Speech::Say("three");
  EXPECT_EQ(told.size(), 3u) << "a listener let go is not told";
  EXPECT_EQ(Speech::Failure(), "no audio device for three");
  Speech::SetEngine(nullptr);
  EXPECT_EQ(Speech::Failure(), "") << "another engine starts without a failure";
}

}  // namespace
