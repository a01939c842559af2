#pragma once
// The program's one menu bar, as data: every menu, item, internal name,
// caption, shortcut, the rule that enables it and, for the items that open
// a window on the front data set, that window. The application object
// builds the platform's menu bar from this table and opens the windows.
//
// Adding a window on a data set is one row here, naming the window class:
//   {"Analyze", "Continuous", "AnalyseContinuous", "", R::Tac1, OpenDataSetWindow<ContinuousWindow>},
// and a window that needs no data set (a Learn window) names it the same way:
//   {"Learn", "Continuous Distributions", "LearnContinuousDistributions", "", R::Always,
//    OpenWindow<ProbabilityWindow>},

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "data/datasetwindow.h"
#include "platform/types.h"
#include "platform/window.h"

namespace MenuTable {

// How a row names a window that belongs to no data set: OpenWindow<T>. Each
// call opens a new, independent window, registered nowhere; null when it
// could not be made.
using WindowOpener = std::shared_ptr<Platform::TopWindow> (*)();

template <typename T>
std::shared_ptr<Platform::TopWindow> OpenWindow() {
  try {
    return Platform::Open<T>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The window an item opens: on the front data set, or on none.
struct Opener {
  DataSetWindowOpener OnDataSet = nullptr;
  WindowOpener Alone = nullptr;
  Opener() = default;
  Opener(std::nullptr_t) {}
  Opener(DataSetWindowOpener onDataSet) : OnDataSet(onDataSet) {}
  Opener(WindowOpener alone) : Alone(alone) {}
  explicit operator bool() const { return OnDataSet != nullptr || Alone != nullptr; }
};

// When the application enables an item. The counts are those of the front
// data set; with no front data window every data-dependent rule is false.
//  TAC: continuous variables treated as continuous; NonIndex: categorical
//  variables usable for grouping; k: categorical-list entries treated as
//  categorical; l: entries that are possibly continuous; i: numeric variables
//  treated as continuous.
enum class EnableRule {
  Always,
  WindowServed,       // the front window enables it (Close, Save, Copy, ...)
  Observations1,      // Observations >= 1
  Tac1,               // TAC >= 1
  Tac2,               // TAC > 1
  Tac3,               // TAC > 2
  NonIndex1,          // NonIndex > 0
  NonIndex2,          // NonIndex > 1
  Tac1NonIndex1,      // TAC >= 1 and NonIndex >= 1
  Tac1NonIndex2,      // TAC >= 1 and NonIndex >= 2
  K1,                 // k > 0
  L1,                 // l > 0
  I1,                 // i > 0
  I2,                 // i > 1
  DataWindowOpen,     // a front data window exists
  Legend,             // the front data window shows a colour legend
};

struct Item {
  const char* Menu;       // the menu's title as shown
  const char* Caption;    // "" for a separator
  const char* Name;       // internal name, handlers are bound by it
  const char* Shortcut;   // "Cmd+W" style, "" for none
  EnableRule Rule;
  Opener Opens = {};  // the window the item opens (on the front data set, or alone)
  const char* Submenu = "";  // "Colour" or "Confidence" for the two submenus
};

// Menus in their order on the bar.
const std::vector<const char*>& Menus();
// Every item, menu by menu in order.
const std::vector<Item>& Items();
// The item of that internal name (compared ignoring case), or nullptr.
const Item* Find(const String& name);

// The counts of the front data set that the rules read.
struct Counts {
  bool HasFrontDataWindow = false;
  Integer Observations = 0;
  Integer Tac = 0;
  Integer NonIndex = 0;
  Integer K = 0;
  Integer L = 0;
  Integer I = 0;
  bool HasLegend = false;
};

bool Enabled(EnableRule rule, const Counts& counts);

}  // namespace MenuTable
