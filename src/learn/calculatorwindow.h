#pragma once
// The Calculate Probabilities window: the point and tail probabilities of a
// binomial or a Poisson distribution. Every keystroke in a field recomputes
// its page, and choosing a page recomputes from that page's fields; the
// three lines below the pages show P(X = x), P(X >= x) and P(X <= x) of the
// page computed last, with four decimals (learn/discretecalculator.h), and
// the line below the fields says why a page computes nothing.
//
// The window belongs to no data set and keeps no state beyond its controls.

#include "learn/discretecalculator.h"
#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/types.h"
#include "platform/window.h"

class DiscreteWindow : public Platform::TopWindow {
 public:
  using Results = DiscreteCalculator::Results;

  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnOpened() override { ShowPage(); }
  void OnUpdateMenus(Platform::MenuModel& menus) override;

  // Reads the shown page's fields, computes it and shows the three lines.
  void ShowPage();
  // The fields of the page shown.
  CalculatorSettings Settings() const;

 private:
  void Show(const Results& r);
  Platform::EntryField* field(const char* name) const;
};
