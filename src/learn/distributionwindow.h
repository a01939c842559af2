#pragma once
// The Continuous Distributions window: a probability field and a statistic
// field above four tabs (normal, t, chi-square, F), each with the density of
// its distribution and the area whose probability the window shows.
//
// Typing a probability shows the statistic and typing a statistic the
// probability. A change of tab, of the normal direction or of a slider
// recomputes in the direction of the field the user edited last
// (StatChange). The window writes the other field itself; IgnoreChange makes
// the one text-change of that write do nothing.
//
// The computations are functions of the texts and the settings, and every
// drawing (ContinuousCharts::Compute) is a function of the canvas size, the
// settings and the statistic's text, so both are testable without a
// window. The shown tab is drawn at every change and resize; a paint shows
// the drawing.
//
// The window belongs to no data set; every choice of its menu item opens a
// new one. It also carries a generator of printed statistical tables
// (distributiontables.cpp), which no menu item or control reaches.

#include <memory>
#include <vector>

#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/surface.h"
#include "platform/types.h"
#include "platform/window.h"
#include "plot/plotcanvas.h"
#include "plot/plotclass.h"

class ProbabilityWindow : public Platform::TopWindow {
 public:
  // What the computations read of the controls.
  struct ProbabilitySettings {
    String Tab = "Normal";        // caption of the shown tab
    String Direction = "Right";   // normal tab only: "Left", "Interval", "Right"
    Integer Df = 10;              // t
    Integer ChiDf = 2;            // chi-square
    Integer NumDf = 2;            // F numerator
    Integer DenDf = 2;            // F denominator
    String Statistic;             // the statistic field's text
  };
  // A computation's answer: the text for the other field, and whether the
  // shown tab's canvas repaints (false for an input that gives no answer).
  // Message says why there is no answer to a text typed (empty for an empty
  // field, which asks nothing).
  struct Answer {
    String Text;
    bool Repaint = false;
    String Message;
  };

  // One tab's plot, drawn for a canvas of that size: the plot object, and
  // the shaded area's point list (from element 1; empty when nothing is
  // shaded).
  struct Drawing {
    std::unique_ptr<PlotClass> Plot;
    std::vector<double> Area;
  };
  // One of seventeen printed statistical tables, selected by its key
  // (ignoring case): the rows of a LaTeX tabular, every line ended by a
  // carriage return; "" for a key that names none.
  static String TableText(const String& key);
  // Puts that table's text on the clipboard (the empty text for an unknown
  // key). No control calls it.
  static void MakeTable(const String& key = "18-1");

  ProbabilityWindow();
  ~ProbabilityWindow() override;

  bool IgnoreChange = false;
  bool StatChange = false;
  // The plot of the shown tab drawn last (the paint shows it, Copy and Save
  // use it) and its area's point list.
  std::unique_ptr<PlotClass> Plot;
  std::vector<double> LastArea;

  // The current control values.
  ProbabilitySettings Settings() const;
  void CalculateStatistic();
  void CalculateProbability();

  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;
  void OnOpened() override { Redraw(); }
  void OnResizeStep() override { Redraw(); }
  void OnResizeDone() override { Redraw(); }

 private:
  void Recompute();
  // Draws the shown tab's plot for its canvas as the controls stand and
  // repaints it: every change of a control, and of the window's size.
  void Redraw();
  void Paint(PlotCanvas& canvas, Platform::Surface& g);
  PlotCanvas* ShownCanvas() const;

  Platform::EntryField* pField_ = nullptr;
  Platform::EntryField* statField_ = nullptr;
  Platform::TabStrip* panel_ = nullptr;
  Platform::ChoiceMenu* direction_ = nullptr;
  Platform::SliderBar* df_ = nullptr;
  Platform::SliderBar* chiDf_ = nullptr;
  Platform::SliderBar* numDf_ = nullptr;
  Platform::SliderBar* denDf_ = nullptr;
  Platform::TextLabel* dfText_ = nullptr;
  Platform::TextLabel* chiDfText_ = nullptr;
  Platform::TextLabel* numDfText_ = nullptr;
  Platform::TextLabel* denDfText_ = nullptr;
  Platform::TextLabel* message_ = nullptr;
  std::vector<PlotCanvas*> canvases_;  // in tab order
  const PlotCanvas* drawnFor_ = nullptr;  // the canvas Plot was drawn for
};

// The window's computations, of the texts and the settings alone.
namespace ContinuousCharts {

// The width of the statistic field: room for a statistic of ten figures
// before the point and three after it.
double StatisticFieldWidth();
// The text of a statistic in a field of that width (room), whole: with the
// decimals given ("+1.645"), fewer where the figures before the point need
// the room ("+3183098861.84"), and past that as a number and a power of ten
// ("+3.183e+13"); "Inf", "-Inf" and "*" as every number text.
String StatisticText(double x, Integer decimals, double room);
// The statistic whose probability (in the direction of the tab) is the
// number in pText, as it shows whole in a statistic field of that width:
// "" for an empty field, and with a message for a text that is not a
// number or a probability outside 0 < p <= 1.
ProbabilityWindow::Answer StatisticFor(const String& pText,
                                       const ProbabilityWindow::ProbabilitySettings& settings,
                                       double room = StatisticFieldWidth());
// The probability of the statistic in sText, four decimals: "" for an
// empty text, and with a message for a text that is not a number (whose
// plot is repainted without a shaded area).
ProbabilityWindow::Answer ProbabilityFor(const String& sText,
                                         const ProbabilityWindow::ProbabilitySettings& settings);
// The number a statistic's text stands for: the window's own "Inf" and
// "-Inf" read back as the infinities, a number too large for a double as
// its infinity, any other number as it reads; NaN for an empty text or
// one that is not a number.
double StatisticValue(const String& sText);
// One tab's plot (settings.Tab), drawn for a canvas of that size with the
// area of the statistic in sText shaded.
ProbabilityWindow::Drawing Compute(const PlotTarget& canvas, const ProbabilityWindow::ProbabilitySettings& settings,
                                   const String& sText);

}  // namespace ContinuousCharts
