#pragma once
// What the tests of the Learn windows share: the application, a fixed
// stream of uniform numbers (so every run draws the same), timers stepped by
// hand, and reading a data window's columns back.

#include <gtest/gtest.h>

#include <vector>

#include "app/parvex.h"
#include "data/datawindow.h"
#include "platform/numtext.h"
#include "platform/random.h"
#include "platform/ticker.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"

class LearnTest : public GuiTest {
 protected:
  void SetUp() override {
    App();
    GuiTest::SetUp();
    Platform::SeedUniformDraw(20261217);
    Platform::Ticker::StepsByHand(true);
  }
};

namespace LearnSupport {

inline std::vector<String> Column(const DataWindow& data, Integer column) {
  std::vector<String> cells;
  for (Integer row = 0; row < data.DataBox().RowCount(); ++row) cells.push_back(data.DataBox().Cell(row, column));
  return cells;
}

inline std::vector<double> Numbers(const std::vector<String>& cells) {
  std::vector<double> values;
  for (const String& c : cells) values.push_back(Platform::TextToNumber(c));
  return values;
}

// Pearson's statistic of observed counts against expected shares.
inline double ChiSquare(const std::vector<double>& observed, const std::vector<double>& shares) {
  double total = 0;
  for (double o : observed) total += o;
  double chi = 0;
  for (std::size_t k = 0; k < observed.size(); ++k) {
    const double e = total * shares[k];
    chi += (observed[k] - e) * (observed[k] - e) / e;
  }
  return chi;
}

}  // namespace LearnSupport
