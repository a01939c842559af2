// The main of every test binary: the GUI framework starts headless first, so
// every test may make windows; numeric tests simply do not.
#include <gtest/gtest.h>

#include "platform/app.h"
#include "support/paintguard_listener.h"

int main(int argc, char** argv) {
  Platform::StartPlatform(argc, argv, true);
  ::testing::InitGoogleTest(&argc, argv);
  TestDriver::WatchPaints();
  const int result = RUN_ALL_TESTS();
  Platform::EndPlatform();
  return result;
}
