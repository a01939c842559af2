#pragma once
// The fixture of GUI tests: every test starts with no window open, no
// modifier held and no message box or dialog answer left over.

#include <gtest/gtest.h>

#include "driver.h"

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

 private:
  static void Reset() {
    TestDriver::CloseAllWindows();
    TestDriver::ReleaseModifiers();
    TestDriver::AlertsShown();
  }
};
