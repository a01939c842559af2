/*
 * Ties three menu commands to a window and its plot; the handlers hold references, so both must
 * outlive them, and they act on the plot held when the command is chosen.
 */
#include "learn/distributionplotmenus.h"

#include "plot/graphs.h"

namespace DistributionPlots {

void BindMenus(Platform::TopWindow& window, const std::unique_ptr<PlotClass>& plot) {
  window.BindMenuHandler("FileClose", [&window] {
    window.Close();
    return true;
  });
  window.BindMenuHandler("EditCopy", [&plot] {
    if (plot) Graphs::CopyPicture(*plot);
    return true;
  });
  window.BindMenuHandler("FileSave", [&plot] {
    if (plot) Graphs::SavePicture(*plot);
    return true;
  });
}

void EnableMenus(Platform::MenuModel& menus) {
  menus.Enable("FileClose");
  menus.Enable("EditCopy");
  menus.Enable("FileSave");
}

}  // namespace DistributionPlots
