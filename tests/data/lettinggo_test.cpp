// What is given up beside the main thread (BesideWork::LetGo) is freed on
// one thread, in turn: the main thread starts no thread for each block
// while the others hand their pages back.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../analysis/analysis_support.h"
#include "data/besidework.h"
#include "platform/background.h"

namespace lettinggo_test {

using AnalysisTest::HeldLetGo;
using Block = std::shared_ptr<const std::vector<double>>;

Block NewBlock() { return std::make_shared<const std::vector<double>>(1000, 1.5); }

TEST(LettingGo, BlocksGivenUpTogetherAreFreedInTurnOnOneThread) {
  HeldLetGo held;
  std::vector<std::weak_ptr<const std::vector<double>>> watched;
  for (int k = 0; k < 3; ++k) {
    Block block = NewBlock();
    watched.push_back(block);
    BesideWork::LetGo(std::move(block), 1000);
  }
  ASSERT_TRUE(held.Handed(3));
  EXPECT_EQ(Platform::Background::Running(), 1);
  EXPECT_EQ(held.started.load(), 1);
  for (const auto& block : watched) EXPECT_FALSE(block.expired());
  held.released = true;
  Platform::Background::WaitForAll();
  for (const auto& block : watched) EXPECT_TRUE(block.expired());
  EXPECT_EQ(held.started.load(), 3);
  EXPECT_EQ(BesideWork::LettingGo(), 0);
}

// A block given up once the thread has freed the last and ended is freed
// too, by a thread started for it.
TEST(LettingGo, ABlockGivenUpAfterTheThreadEndedIsFreed) {
  HeldLetGo held;
  held.released = true;
  for (int k = 0; k < 3; ++k) {
    Block block = NewBlock();
    const std::weak_ptr<const std::vector<double>> watched = block;
    BesideWork::LetGo(std::move(block), 1000);
    Platform::Background::WaitForAll();
    EXPECT_TRUE(watched.expired()) << k;
    EXPECT_EQ(Platform::Background::Running(), 0);
  }
  EXPECT_EQ(BesideWork::LettingGo(), 0);
}

}  // namespace lettinggo_test
