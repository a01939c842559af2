#include "data/workers.h"

#include <algorithm>
#include <atomic>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace workers_test {

TEST(Workers, EveryTaskRunsOnceWhateverTheThreadCount) {
  for (int threads : {1, 2, 3, 8, 64}) {
    Workers::SetThreadCount(threads);
    EXPECT_EQ(Workers::ThreadCount(), threads);
    std::vector<std::atomic<int>> runs(37);
    Workers::Run(37, [&](Integer k) { ++runs[static_cast<std::size_t>(k)]; });
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1) << threads;
    Workers::Run(0, [&](Integer) { ADD_FAILURE() << "no task to run"; });
  }
  Workers::SetThreadCount(0);
  EXPECT_FALSE(Workers::ThreadCountSet());
  EXPECT_GE(Workers::ThreadCount(), 1);
}

TEST(Workers, ATasksExceptionComesBackAfterAllHaveRun) {
  for (int threads : {1, 4}) {
    Workers::SetThreadCount(threads);
    std::atomic<int> done{0};
    EXPECT_THROW(Workers::Run(20,
                              [&](Integer k) {
                                ++done;
                                if (k == 5) throw std::runtime_error("task 5");
                              }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 20) << threads;
  }
  Workers::SetThreadCount(0);
}

TEST(Workers, ANudgeIsAnsweredEvenWhenTheTasksEndFirst) {
  Workers::SetThreadCount(3);
  int calls = 0;
  Workers::Run(3, [](Integer k) { if (k == 1) Workers::Nudge(); }, [&] { ++calls; });
  EXPECT_GE(calls, 1);
  Workers::Nudge();  // outside a task: nothing to wake
  Workers::SetThreadCount(0);
}

// An opener's Watch is called while RunOver works (before the work, and
// whenever a task nudges), for as long as the Watch lives and only on the
// thread that made it; inner Watches stand in for outer ones until they end.
TEST(Workers, AWatchIsCalledWhileRunOverWorks) {
  Workers::SetThreadCount(3);
  int outer = 0, inner = 0;
  auto work = [] {
    std::vector<std::atomic<int>> runs(6);
    Workers::RunOver(1000000, 6, [&](Integer k) {
      ++runs[static_cast<std::size_t>(k)];
      if (k == 2) Workers::Nudge();
    });
    for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  };
  {
    Workers::Watch watch([&] { ++outer; });
    work();
    EXPECT_GE(outer, 1);
    {
      Workers::Watch nested([&] { ++inner; });
      const int before = outer;
      work();
      EXPECT_GE(inner, 1);
      EXPECT_EQ(outer, before);
    }
    const int before = outer;
    work();
    EXPECT_GT(outer, before);
  }
  const int before = outer;
  work();
  EXPECT_EQ(outer, before);
  Workers::SetThreadCount(0);
}

// What a Watch's function does (repainting a window that shares out its own
// work) runs without the Watch: the function is never called inside itself.
TEST(Workers, AWatchIsOffWhileItsFunctionRuns) {
  Workers::SetThreadCount(3);
  int depth = 0, deepest = 0, calls = 0;
  auto work = [] { Workers::RunOver(1000000, 6, [](Integer k) { if (k == 2) Workers::Nudge(); }); };
  {
    Workers::Watch watch([&] {
      ++calls;
      deepest = std::max(deepest, ++depth);
      work();
      --depth;
    });
    work();
    work();
  }
  EXPECT_GE(calls, 2);
  EXPECT_EQ(deepest, 1);
  Workers::SetThreadCount(0);
}

// A FirstWait's function is called once, by the first Run of its thread,
// on that thread: beside the tasks where they run on threads of their own
// (it sees one begin), before them where they stay on the calling thread;
// by the FirstWait's end where no Run called it.
TEST(Workers, AFirstWaitIsCalledOnceAsTheWorkStarts) {
  const auto caller = std::this_thread::get_id();
  for (int threads : {1, 4}) {
    Workers::SetThreadCount(threads);
    std::atomic<int> started{0};
    std::latch firstTaskBegun(1);
    auto task = [&](Integer) {
      if (++started == 1) firstTaskBegun.count_down();
    };
    int calls = 0, startedWhenCalled = -1;
    {
      Workers::FirstWait first([&] {
        ++calls;
        EXPECT_EQ(std::this_thread::get_id(), caller);
        // Beside the work, a task starts meanwhile; called before the
        // threads were started, this wait would never end.
        if (threads > 1) firstTaskBegun.wait();
        startedWhenCalled = started;
      });
      Workers::RunOver(1000000, 8, task);
      Workers::RunOver(1000000, 8, task);
    }
    EXPECT_EQ(calls, 1) << threads;
    if (threads == 1) EXPECT_EQ(startedWhenCalled, 0);
    else EXPECT_GE(startedWhenCalled, 1);
    EXPECT_EQ(started.load(), 16);
  }
  Workers::SetThreadCount(0);
  int calls = 0;
  {
    Workers::FirstWait first([&] { ++calls; });
    Workers::RunOver(100, 2, [](Integer) {});  // too few items for the threads: no wait
    EXPECT_EQ(calls, 0);
  }
  EXPECT_EQ(calls, 1);
}

}  // namespace
