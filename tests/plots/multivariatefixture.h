#pragma once
// The Multivariate Plots window opened on a data set made from text, with
// helpers that tick variables, pick menu rows and tabs, paint canvases and
// read back the shapes the window's plot recorded.
#include <sstream>
#include <vector>

#include "platform/background.h"
#include "platform/checked.h"
#include "platform/onebased.h"
#include "platform/vectorpicture.h"
#include "plots/multivariatewindow.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/useractions.h"

class MultivariateTest : public GuiTest {
 protected:
  void Open(const String& text) {
    data = TestDriver::DataSetFromText(text);
    window = &TestDriver::OpenWindow<StarWindow>("VisualiseStarPlot", data.get());
  }
  void TearDown() override {
    if (data) data->SlicesOff();
    window = nullptr;
    GuiTest::TearDown();
  }
  // A, B and C of kComputedBesideFrom observations, which the window
  // computes beside itself.
  void OpenLarge() {
    std::ostringstream text;
    text << "A\tB\tC\n";
    for (Integer i = 0; i < MultivariatePlots::kComputedBesideFrom; ++i)
      text << i % 97 << "\t" << (i * 7) % 89 << "\t" << i % 5 << "\n";
    Open(text.str());
  }
  // Until the window's work beside is done and shown.
  void SettleBeside() {
    do {
      TestDriver::Settle();
      Platform::Background::WaitForAll();
    } while (window->Computing());
  }
  Integer RowOf(const String& name) {
    for (Integer r = 0; r < window->SelectBox->RowCount(); ++r)
      if (window->SelectBox->CellText(r, 0) == name) return r;
    ADD_FAILURE() << "no row " << name;
    return 0;
  }
  // Ticks or clears the variable with a click on its check box.
  void Tick(const String& name) { TestDriver::ClickListCell(*window->SelectBox, RowOf(name), 0, true); }
  // Picks the row as a user does: on the tab the menu lies on.
  void Pick(const String& menu, const String& row) {
    ASSERT_TRUE(TestDriver::PickOnItsPage(*window, menu, row)) << menu << ": " << row;
  }
  void Tab(const String& caption) { ASSERT_TRUE(TestDriver::ClickTab(*window, "PlotPanel", caption)); }
  // The canvas's picture made as the window makes it, then painted; a
  // canvas painted while it is hidden has its drawing run on its own.
  void Paint(PlotCanvas* canvas) {
    if (canvas->Showing()) {
      canvas->Redraw();
    } else if (canvas->Draw) {
      Platform::RasterImage picture(Platform::TruncToInteger(canvas->Width()), Platform::TruncToInteger(canvas->Height()));
      Platform::Surface g = picture.OpenSurface();
      canvas->Draw(g);
    }
    TestDriver::CanvasPicture(*canvas);
  }
  // The data set of that text with U, V and W ticked and faces shown on the
  // Star tab: the features window they show (null, the failure reported,
  // when none shows).
  ChernoffControlWindow* ShowFaces(const String& text) {
    Open(text);
    for (const char* n : {"U", "V", "W"}) Tick(n);
    Tab("Star");
    Pick("ShapeMenu", "Face");
    if (!window->ChernoffMapWindow) ADD_FAILURE() << "no features window";
    return window->ChernoffMapWindow.get();
  }
  const PlotClass& Plot() { return *window->Plot; }
  template <class T>
  std::vector<const T*> Shapes() {
    std::vector<const T*> out;
    for (const auto& s : *Plot().Vectors)
      if (const T* t = s->template As<T>()) out.push_back(t);
    return out;
  }
  // The one image of the plot, over the plot's whole area pixel for pixel
  // (as a density of many lines is drawn); null, with the failure
  // reported, for another.
  const Platform::ImageShape* DensityImage() {
    const std::vector<const Platform::ImageShape*> images = Shapes<Platform::ImageShape>();
    if (images.size() != 1) {
      ADD_FAILURE() << images.size() << " images";
      return nullptr;
    }
    const Platform::ImageShape& image = *images[0];
    EXPECT_EQ(image.X - image.Width / 2, static_cast<double>(Plot().Left));
    EXPECT_EQ(image.Y - image.Height / 2, static_cast<double>(Plot().Top));
    if (image.Columns != Plot().Width() || image.Rows != Plot().Height()) {
      ADD_FAILURE() << "an image of " << image.Columns << " by " << image.Rows << " over a plot of " << Plot().Width()
                    << " by " << Plot().Height();
      return nullptr;
    }
    return &image;
  }
  std::vector<String> Texts() {
    std::vector<String> out;
    for (const Platform::LabelShape* l : Shapes<Platform::LabelShape>()) out.push_back(l->Text);
    return out;
  }
  // Filled boxes other than the white background.
  std::vector<const Platform::BoxShape*> Shades() {
    std::vector<const Platform::BoxShape*> out;
    for (const Platform::BoxShape* b : Shapes<Platform::BoxShape>())
      if (b->FillOpacity > 0 && b->Width < Plot().SurfaceWidth()) out.push_back(b);
    return out;
  }
  std::unique_ptr<DataWindow> data;
  StarWindow* window = nullptr;
};

