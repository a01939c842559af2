#pragma once
// Data sets for the analysis tests: a data window made from data text as
// File > Open makes one, and a slice that keeps the ticked values of one
// variable.

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/datasets.h"

namespace AnalysisTest {

inline std::unique_ptr<DataWindow> OpenData(const String& text) {
  return TestDriver::DataSetFromText(text);
}

// A screen of that size in place of the offscreen one, while it lives.
struct PretendedScreen {
  PretendedScreen(double width, double height) { Platform::PretendScreen(Platform::PixelRect{0, 0, width, height}); }
  ~PretendedScreen() { Platform::PretendScreen(std::nullopt); }
  PretendedScreen(const PretendedScreen&) = delete;
  PretendedScreen& operator=(const PretendedScreen&) = delete;
};

class TickSlice : public SliceCondition {
 public:
  TickSlice(String variable, std::vector<String> ticked) : variable_(std::move(variable)), ticked_(std::move(ticked)) {}
  String SliceVariableName() const override { return variable_; }
  bool IncludeCase(const String& value) const override {
    for (const String& t : ticked_)
      if (Platform::SameText(t, value)) return true;
    return false;
  }
  void SetTicked(std::vector<String> ticked) { ticked_ = std::move(ticked); }

 private:
  String variable_;
  std::vector<String> ticked_;
};

}  // namespace AnalysisTest
