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

Platform::SliderBar& PageSlider(Platform::TopWindow& window, Platform::TabStrip& tabs, const char* name,
                                Platform::PixelRect place, Integer minimum, Integer maximum, Integer value,
                                Integer page) {
  auto& slider = window.Add<Platform::SliderBar>(name, place, minimum, maximum, value);
  slider.SetSteps(1, 20);
  slider.PlaceOnPage(tabs, page);
  return slider;
}

}  // namespace DistributionPlots
