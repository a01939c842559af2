#pragma once
// Data sets for the analysis tests: a data window made from data text as
// File > Open makes one, and a slice that keeps the ticked values of one
// variable.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/text.h"
#include "support/datasets.h"

namespace AnalysisTest {

inline std::unique_ptr<DataWindow> OpenData(const String& text) {
  return TestDriver::DataSetFromText(text);
}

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

// Colour: Red 30, Green 20, Blue 10; Answer: Yes 21, No 29 (rows 1 to 50,
// empty after); Part: odd and even, 30 each.
inline String ColourData() {
  String text = "Colour,Answer,Part\n";
  for (int i = 1; i <= 60; ++i) {
    const char* colour = i <= 30 ? "Red" : i <= 50 ? "Green" : "Blue";
    const char* answer = i > 50 ? "" : i <= 21 ? "Yes" : "No";
    text += String(colour) + "," + answer + "," + (i % 2 ? "odd" : "even") + "\n";
  }
  return text;
}

}  // namespace AnalysisTest
