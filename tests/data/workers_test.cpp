#include "data/workers.h"

#include <atomic>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace {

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

}  // namespace
