// Every window the menus open, as a user first sees it: at its default size,
// on a small mixed data set and again with a slice that keeps nothing, each
// page of each tab strip shown in turn and the whole window painted through
// the framework's own paint path. On every page no two showing controls
// overlap (a control over a canvas aside: it is drawn over the plot), none
// lies outside its window, every control of the page shows within its strip,
// every text fits its control in the platform's font, and the window lies
// inside a 1280 x 800 screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "app/menutable.h"
#include "app_support.h"
#include "data/datatablewindow.h"
#include "data/datawindow.h"
#include "edit/slicewindow.h"
#include "platform/drawarea.h"
#include "platform/reach.h"
#include "platform/window.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/textfit.h"

namespace everywindow_test {

using AppTest::EmptyTheSlice;
using AppTest::ShellTest;
using Platform::ControlBase;
using Platform::PixelRect;

using AppTest::MixedDataText;

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Left + inner.Width <= outer.Left + outer.Width &&
         inner.Top + inner.Height <= outer.Top + outer.Height;
}

String RectText(const PixelRect& r) {
  return "{" + std::to_string(int(r.Left)) + ", " + std::to_string(int(r.Top)) + ", " + std::to_string(int(r.Width)) +
         ", " + std::to_string(int(r.Height)) + "}";
}

// What is wrong with the window as it shows now; `where` names the page.
void CheckShownPage(Platform::TopWindow& w, const String& where, std::vector<String>& findings) {
  Platform::PaintWindowNow(w);
  w.Snapshot();
  const PixelRect window{0, 0, double(w.Width()), double(w.Height())};
  std::vector<const ControlBase*> showing;
  for (const auto& c : w.Controls())
    if (c->Showing() && c->Width() > 0 && c->Height() > 0) showing.push_back(c.get());
  auto say = [&](const String& s) { findings.push_back(w.Title() + ": " + s + " (" + where + ")"); };
  for (std::size_t i = 0; i < showing.size(); ++i) {
    const ControlBase& a = *showing[i];
    if (!Inside(a.Rect(), window)) say(a.Name() + " " + RectText(a.Rect()) + " lies outside the window " + RectText(window));
    if (a.Page() && !Inside(a.Rect(), a.Page()->Rect()))
      say(a.Name() + " " + RectText(a.Rect()) + " lies outside its page's strip " + RectText(a.Page()->Rect()));
    for (const String& cut : Platform::CutTexts(a)) say("cut: " + cut);
    if (auto* list = dynamic_cast<const Platform::GridList*>(&a)) {
      for (const String& cut : TextFit::CutTexts(*list))
        if (!list->ScrollsAcross() || cut.find("past the edge") == String::npos) say(a.Name() + " " + cut);
      // A row cut at the list's edge stays unread unless the user can
      // scroll across to the rest of it.
      if (!list->ScrollsAcross())
        for (Integer r = 0; r < list->RowCount(); ++r)
          if (!Platform::CellTextFits(*list, r, 0)) say(a.Name() + " list row: " + list->CellText(r, 0));
    }
    if (dynamic_cast<const Platform::PageHost*>(&a)) continue;
    for (std::size_t j = i + 1; j < showing.size(); ++j) {
      const ControlBase& b = *showing[j];  // built after a: it lies above
      if (dynamic_cast<const Platform::PageHost*>(&b) || !Overlap(a.Rect(), b.Rect())) continue;
      if (dynamic_cast<const Platform::DrawArea*>(&a)) continue;  // drawn over the canvas
      say(a.Name() + " " + RectText(a.Rect()) + " and " + b.Name() + " " + RectText(b.Rect()) + " overlap");
    }
  }
  // Every control of the shown page, unless hidden on purpose, shows.
  for (const auto& c : w.Controls())
    if (c->Page() && c->Visible() && c->Page()->Showing() && c->Page()->ShownPage() == c->PageIndex() && !c->Showing())
      say(c->Name() + " does not show on its page");
}

void CheckWindow(Platform::TopWindow& w, std::vector<String>& findings) {
  const PixelRect place = Platform::ScreenPlace(w);
  if (!Inside(place, PixelRect{0, 0, 1280, 800}))
    findings.push_back(w.Title() + ": opens at " + RectText(place) + ", off a 1280 x 800 screen");
  CheckShownPage(w, "as opened", findings);
  for (const auto& c : w.Controls()) {
    auto* strip = dynamic_cast<Platform::TabStrip*>(c.get());
    if (!strip || !strip->Showing()) continue;
    const Integer was = strip->Value();
    for (Integer t = 0; t < strip->TabCount(); ++t) {
      strip->SetValue(t);
      TestDriver::Settle();
      CheckShownPage(w, "tab \"" + strip->TabCaption(t) + "\"", findings);
    }
    strip->SetValue(was);
  }
}


// Opens each window the items that `take` accepts open, on a data set of
// that text (its slice emptied when asked), checks it and closes it: the
// findings, and how many windows opened.
int CheckEachWindow(const String& text, bool emptySlice, const std::function<bool(const MenuTable::Item&)>& take,
                    std::vector<String>& findings) {
  int windows = 0;
  for (const MenuTable::Item& item : MenuTable::Items()) {
    if (!item.Opens || !take(item)) continue;
    SCOPED_TRACE(item.Name);
    auto data = TestDriver::DataSetFromText(text);
    if (emptySlice) EmptyTheSlice(*data);
    Platform::TopWindow* w = TestDriver::OpenWindowFront(item.Name, data.get());
    if (!w) {
      findings.push_back(String(item.Name) + ": nothing opened");
    } else {
      ++windows;
      TestDriver::Settle();
      CheckWindow(*w, findings);
    }
    TestDriver::CloseAllWindows();
    TestDriver::AlertsShown();
  }
  return windows;
}

// A defect shows on every page it lies on: each is said once, with the
// first page it showed on.
String DistinctFindings(const std::vector<String>& findings, std::size_t& count) {
  std::map<String, String> distinct;
  for (const String& f : findings) {
    const auto open = f.rfind(" (");
    distinct.emplace(f.substr(0, open), open == String::npos ? "" : f.substr(open));
  }
  String all;
  for (const auto& [what, where] : distinct) all += what + where + "\n";
  count = distinct.size();
  return all;
}

class EveryWindowTest : public ShellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EveryWindowTest, ShowsEveryControlUncutAndUncoveredOnEveryPage) {
  std::vector<String> findings;
  const int windows = CheckEachWindow(MixedDataText(), GetParam(),
                                      [](const MenuTable::Item& item) { return String(item.Name) != "EditSlice"; },
                                      findings);
  EXPECT_GT(windows, 30);
  std::size_t count = 0;
  const String all = DistinctFindings(findings, count);
  EXPECT_EQ(count, 0u) << count << " findings:\n" << all;
}

// Windows on a data set whose headings are long and carry units: in every
// plot window each pop-up menu shows each of its rows whole, in every
// window each list that cannot scroll across shows each of its rows whole,
// and in no window does a menu widened for its rows (or its caption moved
// along) cover another control or reach past the window.
TEST_F(ShellTest, LongHeadingsShowWholeInThePlotWindowsMenusAndCoverNothing) {
  String text = "Name,Savings ratio (%),Pop under 15 (%),Income per head (USD),Income growth (%),Region\n";
  const char* regions[] = {"Europe", "Americas", "Asia"};
  for (int i = 1; i <= 18; ++i)
    text += "C" + std::to_string(i) + "," + std::to_string(3 + (i * 7) % 13) + "." + std::to_string(i % 10) + "," +
            std::to_string(20 + (i * 5) % 27) + "," + std::to_string(150 + (i * 433) % 2900) + "," +
            std::to_string(1 + (i * 3) % 6) + ".5," + regions[i % 3] + "\n";
  auto kept = [](const std::vector<String>& findings, bool menuRows) {
    std::vector<String> out;
    for (const String& f : findings)
      if ((menuRows && f.find("menu row: ") != String::npos) || f.find(" list row: ") != String::npos ||
          f.find(" overlap") != String::npos || f.find(" outside ") != String::npos)
        out.push_back(f);
    return out;
  };
  std::vector<String> plots, others;
  const int windows = CheckEachWindow(
      text, false, [](const MenuTable::Item& item) { return String(item.Menu) == "Visualize"; }, plots);
  EXPECT_GE(windows, 8);
  CheckEachWindow(
      text, false,
      [](const MenuTable::Item& item) { return String(item.Menu) != "Visualize" && String(item.Name) != "EditSlice"; },
      others);
  std::vector<String> all = kept(plots, true);
  for (const String& f : kept(others, false)) all.push_back(f);
  std::size_t count = 0;
  const String said = DistinctFindings(all, count);
  EXPECT_EQ(count, 0u) << count << " findings:\n" << said;
}

// The windows no data-set item opens: the data window itself, its colour
// legend, the About and licence windows.
TEST_F(ShellTest, TheDataWindowItsLegendAndTheInformationWindowsShowEverything) {
  std::vector<String> findings;
  TestDriver::DeliverFiles({WriteFile("mixed.csv", MixedDataText())});
  DataTableWindow& table = Front();
  CheckWindow(table, findings);
  ASSERT_TRUE(TestDriver::ChooseMenuItem("EditColour6"));  // g, three levels
  TestDriver::Settle();
  ASSERT_NE(table.ColourLabels(), nullptr);
  CheckWindow(*table.ColourLabels(), findings);
  for (const char* item : {"HelpAbout", "HelpLicence"}) {
    Platform::TopWindow* before = Platform::Windows::Front();
    ASSERT_TRUE(TestDriver::ChooseMenuItem(item)) << item;
    Platform::TopWindow* w = Platform::Windows::Front();
    ASSERT_NE(w, before) << item << " opened nothing";
    CheckWindow(*w, findings);
  }
  String all;
  for (const String& f : findings) all += f + "\n";
  EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << all;
  TestDriver::CloseAllWindows();
}

INSTANTIATE_TEST_SUITE_P(WithDataOrAnEmptySlice, EveryWindowTest, ::testing::Bool());

}  // namespace
