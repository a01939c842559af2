#include "data/labelwindow.h"

#include <algorithm>
#include <cmath>

#include "data/colours.h"
#include "data/datawindow.h"
#include "numerics/axes.h"
#include "platform/controlrows.h"
#include "platform/menus.h"
#include "platform/numtext.h"

namespace {
const char* const kDisc = "\u25CF ";
}

void LabelWindow::BuildForm() {
  Platform::WindowStyle style;
  style.Kind = Platform::WindowKind::Floating;
  style.MinimiseButton = false;
  style.MaximiseButton = false;
  SetStyle(style);
  SetTitle("Colours");
  SetSize(180, 220);
}

void LabelWindow::MakeControls() {
  Platform::AddControls(*this, {{"LegendList", Platform::ControlKind::List, "", {0, 0, 180, 220}, Platform::kAllEdges}});
  LegendList = Platform::Built<Platform::GridList>(*this, "LegendList");
  LegendList->SetHasHeading(false);
  LegendList->SetSelectionMode(Platform::GridSelection::None);
  // Its one column takes the whole width: a level of a few words shows whole.
  LegendList->SetColumnWidths("100%");
  UpdateLegend();
}

// File > Close (Ctrl+W) closes the legend when it has the keys, as its
// close button does: the window manager may give it the keys after another
// window closes, and the keys must not then do nothing.
void LabelWindow::BindMenus() {
  BindMenuHandler("FileClose", [this] {
    Close();
    return true;
  });
}

void LabelWindow::OnUpdateMenus(Platform::MenuModel& menus) { menus.Enable("FileClose"); }

void LabelWindow::UpdateLegend() {
  if (!LegendList) return;
  LegendList->RemoveAllRows();
  std::vector<Platform::Rgb> colours;
  const Integer cv = data_.ColourVariable;
  if (cv > 0 && cv < static_cast<Integer>(data_.Variable.size())) {
    const String& name = data_.Variable[static_cast<std::size_t>(cv)];
    SetTitle(name);
    if (data_.ColouringIsCategorical()) {
      const Integer v = data_.CategoricalID(name);
      for (Integer k = 1; v > 0 && k <= data_.Groups[static_cast<std::size_t>(v)]; ++k) {
        LegendList->AddTextRow(kDisc + data_.Group[static_cast<std::size_t>(v)].Name[static_cast<std::size_t>(k)]);
        colours.push_back(Numerics::GroupColour(k));
      }
    } else {
      // The shade ramp at five points of the range, and the missing colour.
      const Integer c = data_.ContinuousID(name);
      Double lo = 0, hi = 0;
      bool any = false;
      // The colouring has just found the range; a pass of its own is the
      // fallback.
      const bool found = c > 0 && data_.ShadeRange(c, lo, hi, any);
      for (Integer i = 1; !found && c > 0 && i <= data_.Observations; ++i) {
        if (!data_.Present(c, i)) continue;
        const Double x = data_.Continuous(c, i);
        if (!std::isfinite(x)) continue;
        lo = any ? std::min(lo, x) : x;
        hi = any ? std::max(hi, x) : x;
        any = true;
      }
      if (any) {
        for (int step = 4; step >= 0; --step) {
          const Double f = step / 4.0;
          LegendList->AddTextRow(kDisc + Platform::NumberText(lo + f * (hi - lo)));
          colours.push_back(Graphs::ShadeColour(hi > lo ? f : 0));
          if (hi <= lo) break;
        }
      }
      LegendList->AddTextRow(String(kDisc) + "Missing");
      colours.push_back(Graphs::ShadeColour(-1));
    }
  }
  LegendList->OnCellTextColour = [colours](Integer row, Integer) -> std::optional<Platform::Rgb> {
    if (row < 0 || row >= static_cast<Integer>(colours.size())) return std::nullopt;
    return colours[static_cast<std::size_t>(row)];
  };
}

void LabelWindow::CloseQuietly() {
  quiet_ = true;
  Close();
}

void LabelWindow::OnClosing() {
  // The user closed the legend: colouring goes off.
  if (!quiet_ && data_.ColourVariable != 0) {
    quiet_ = true;
    data_.SetColourVariable(0);
  }
}
