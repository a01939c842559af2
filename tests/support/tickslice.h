#pragma once
// A slice that keeps the ticked values of one variable (letter case
// ignored), as a slice window with those values ticked keeps them.

#include <utility>
#include <vector>

#include "data/datawindow.h"
#include "platform/text.h"

namespace TestSlices {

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

}  // namespace TestSlices
