// A paint draws the picture its window made before; it has nothing to
// compute with. Every window with a canvas is opened on a small data set
// (coloured by a grouping variable, so that the dots' colours come from the
// data), each page of each tab strip shown in turn, and every canvas that
// shows is painted once as it stands and twice more with the data set
// emptied under it. The three pictures must be the same, the window's
// controls must read as before, and none of the paints may read the data
// set, a control or a computation (the paint guard fails the test for those
// as for any paint, on the paint's worker threads too).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/menutable.h"
#include "app_support.h"
#include "data/datawindow.h"
#include "platform/controls.h"
#include "platform/drawarea.h"
#include "platform/window.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/useractions.h"

namespace paintsonlydraw_test {

using AppTest::ShellTest;

using AppTest::MixedDataText;

// While it lives the data set holds no values, codes, levels, slice or
// records: whatever a paint read of it would draw something else.
class EmptiedData {
 public:
  explicit EmptiedData(DataWindow& data) : data_(data) { Swap(); }
  ~EmptiedData() { Swap(); }
  EmptiedData(const EmptiedData&) = delete;
  EmptiedData& operator=(const EmptiedData&) = delete;

 private:
  void Swap() {
    std::swap(data_.Observations, observations_);
    std::swap(data_.Continuous, continuous_);
    std::swap(data_.Present, present_);
    std::swap(data_.Code, code_);
    std::swap(data_.Sliced, sliced_);
    std::swap(data_.Group, group_);
    std::swap(data_.Groups, groups_);
    std::swap(data_.Observation, records_);
    std::swap(data_.ContinuousVariable, continuousNames_);
    std::swap(data_.CategoricalVariable, categoricalNames_);
  }
  DataWindow& data_;
  Integer observations_ = 0;
  Grid<Double> continuous_;
  FlagGrid present_;
  PackedCodes code_;
  std::vector<bool> sliced_ = std::vector<bool>(1);
  std::vector<StringVector> group_ = std::vector<StringVector>(1);
  std::vector<Integer> groups_ = std::vector<Integer>(1);
  ObservationRecords records_;
  NameList continuousNames_;
  std::vector<String> categoricalNames_ = std::vector<String>(1);
};

// What the window's controls show: a paint must change none of it.
std::vector<String> ControlState(Platform::TopWindow& w) {
  using namespace Platform;
  std::vector<String> state;
  for (const auto& c : w.Controls()) {
    String s = c->Name() + (c->Visible() ? " shown" : " hidden") + (c->Enabled() ? "" : " disabled");
    if (auto* label = dynamic_cast<const TextLabel*>(c.get())) s += " \"" + label->Text() + "\"";
    if (auto* menu = dynamic_cast<const ChoiceMenu*>(c.get())) s += " row " + std::to_string(menu->SelectedIndex());
    if (auto* tick = dynamic_cast<const TickBox*>(c.get())) s += tick->Value() ? " ticked" : " clear";
    if (auto* slider = dynamic_cast<const SliderBar*>(c.get())) s += " at " + std::to_string(slider->Value());
    if (auto* field = dynamic_cast<const EntryField*>(c.get())) s += " \"" + field->Text() + "\"";
    if (auto* strip = dynamic_cast<const TabStrip*>(c.get())) s += " tab " + std::to_string(strip->Value());
    state.push_back(s);
  }
  return state;
}

// The first pixel where the pictures differ, or "" when they are the same.
String Difference(const Platform::RasterImage& a, const Platform::RasterImage& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return std::to_string(a.Width()) + " x " + std::to_string(a.Height()) + " against " + std::to_string(b.Width()) +
           " x " + std::to_string(b.Height());
  for (Integer y = 0; y < a.Height(); ++y)
    for (Integer x = 0; x < a.Width(); ++x)
      if (!(a.PixelAt(x, y) == b.PixelAt(x, y)))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs";
  return "";
}

// Every canvas showing on the page as it stands.
void CheckCanvases(Platform::TopWindow& w, DataWindow& data, const String& where) {
  for (const auto& c : w.Controls()) {
    auto* canvas = dynamic_cast<Platform::DrawArea*>(c.get());
    if (!canvas || !canvas->Showing() || canvas->Width() <= 0 || canvas->Height() <= 0) continue;
    SCOPED_TRACE(where + ", canvas " + canvas->Name());
    const Platform::RasterImage before = TestDriver::CanvasPicture(*canvas);
    const std::vector<String> controls = ControlState(w);
    Platform::RasterImage once, twice;
    {
      const EmptiedData emptied(data);
      once = TestDriver::CanvasPicture(*canvas);
      twice = TestDriver::CanvasPicture(*canvas);
    }
    EXPECT_EQ(Difference(before, once), "") << "the paint drew something else with the data set emptied";
    EXPECT_EQ(Difference(once, twice), "") << "a second paint drew something else";
    EXPECT_EQ(ControlState(w), controls) << "a paint changed the window's controls";
  }
}

// Each page of each tab strip, then the page shown at first again.
void CheckEveryPage(Platform::TopWindow& w, DataWindow& data, const String& name) {
  CheckCanvases(w, data, name + " as opened");
  for (const auto& c : w.Controls()) {
    auto* strip = dynamic_cast<Platform::TabStrip*>(c.get());
    if (!strip || !strip->Showing()) continue;
    const Integer was = strip->Value();
    for (Integer t = 0; t < strip->TabCount(); ++t) {
      if (t == was) continue;
      ASSERT_TRUE(TestDriver::ClickTab(w, strip->Name(), strip->TabCaption(t)));
      TestDriver::Settle();
      CheckCanvases(w, data, name + ", tab \"" + strip->TabCaption(t) + "\"");
    }
    ASSERT_TRUE(TestDriver::ClickTab(w, strip->Name(), strip->TabCaption(was)));
    TestDriver::Settle();
  }
}

// A window, and the rows picked in its menus before its canvases are painted.
struct Case {
  const char* Item;
  std::vector<std::pair<const char*, const char*>> Picks;
};

// The windows whose plots draw fits, bands and densities (the work a paint
// is most tempted to redo), with those options on; every other window as
// it opens.
const std::vector<Case>& Options() {
  static const std::vector<Case> cases = {
      {"VisualiseScatterplot", {{"Curve", "Loess"}}},
      {"VisualiseScatterplot", {{"Curve", "LS Quadratic"}, {"IntervalsMenu", "Confidence"}}},
      {"VisualiseScatterplot", {{"Curve", "LS Linear"}, {"IntervalsMenu", "Prediction"}}},
      {"VisualiseScatterplot", {{"Curve", "LS Power"}, {"IntervalsMenu", "Bootstrap"}}},
      {"VisualiseScatterplot", {{"Curve", "Power"}}},
      {"VisualiseScatterplot", {{"Curve", "Density"}}},
      {"VisualiseScatterplot", {{"Curve", "Median"}}},
  };
  return cases;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const MenuTable::Item& item : MenuTable::Items())
    if (item.Opens && String(item.Name) != "EditSlice") cases.push_back({item.Name, {}});
  for (const Case& c : Options()) cases.push_back(c);
  return cases;
}

TEST_F(ShellTest, EveryPaintDrawsTheSamePictureWithTheDataSetEmptiedAndChangesNothing) {
  for (const Case& c : Cases()) {
    String name = c.Item;
    for (const auto& [menu, row] : c.Picks) name += String(", ") + menu + " " + row;
    SCOPED_TRACE(name);
    auto data = TestDriver::DataSetFromText(MixedDataText());
    data->SetColourVariable(data->VariableID("g"));
    Platform::TopWindow* w = TestDriver::OpenWindowFront(c.Item, data.get());
    ASSERT_NE(w, nullptr);
    TestDriver::Settle();
    for (const auto& [menu, row] : c.Picks) ASSERT_TRUE(TestDriver::PickOnItsPage(*w, menu, row)) << menu << " " << row;
    TestDriver::Settle();
    CheckEveryPage(*w, *data, name);
    TestDriver::CloseAllWindows();
    TestDriver::AlertsShown();
  }
}

}  // namespace
