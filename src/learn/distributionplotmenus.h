#pragma once
// What the two distribution windows share: the menu commands of a window
// that shows the plot it painted last, and the sliders on their tabs.

#include <memory>

#include "platform/controls.h"
#include "platform/menus.h"
#include "platform/window.h"
#include "plot/plotclass.h"

namespace DistributionPlots {

// File > Close closes the window; Edit > Copy and File > Save take the plot
// painted last (nothing before the first paint).
void BindMenus(Platform::TopWindow& window, const std::unique_ptr<PlotClass>& plot);
// The three items are enabled while the window is in front.
void EnableMenus(Platform::MenuModel& menus);


}  // namespace DistributionPlots
