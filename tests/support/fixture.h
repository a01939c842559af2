#pragma once
// The fixture of GUI tests: every test starts with no window open, no
// modifier held and no message box or dialog answer left over.

#include <gtest/gtest.h>

#include <memory>

#include "data/datawindow.h"
#include "datasets.h"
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

// The fixture of a test of one window on one data set: the data set made
// from text (or handed over) and the window opened on it by the command of
// its menu item, as a user opens it. At the end the data set's slices are
// taken off and every window closed.
template <typename Window>
class WindowTest : public GuiTest {
 protected:
  void OpenWindowOn(std::unique_ptr<DataWindow> dataSet, const char* command) {
    data = std::move(dataSet);
    window = &TestDriver::OpenWindow<Window>(command, data.get());
  }
  void OpenWindowOn(const String& text, const char* command) {
    OpenWindowOn(TestDriver::DataSetFromText(text), command);
  }
  void TearDown() override {
    if (data) data->SlicesOff();
    window = nullptr;
    GuiTest::TearDown();
  }
  void Pick(const String& menu, const String& row) {
    ASSERT_TRUE(TestDriver::PickPopUpRow(*window, menu, row)) << menu << ": " << row;
  }

  std::unique_ptr<DataWindow> data;
  Window* window = nullptr;
};
