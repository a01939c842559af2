#pragma once
// The large pictures a plot window draws beside the main thread
// (BesidePicture), held at their start by a HeldWork on their own seam.

#include <sstream>
#include <thread>

#include "../analysis/analysis_support.h"
#include "plotshapes.h"
#include "plot/besidepicture.h"
#include "support/driver.h"

namespace HeldPicture {

using AnalysisTest::HeldLetGo;

// The window's canvases that hold a drawing: what its close gives up beside
// besides its results.
inline int DrawingsOf(const Platform::TopWindow& window) {
  int drawings = 0;
  for (const auto& control : window.Controls())
    if (const auto* canvas = dynamic_cast<const PlotCanvas*>(control.get()); canvas && canvas->Plot)
      drawings += canvas->Plot->Vectors ? 1 : 0;
  return drawings;
}

// Closes the window as a user does (File > Close), what it gives up beside
// held: the window is gone by the end of the turn that follows, while its
// canvases' drawings and at least `results` results more are held;
// `result`, when alive, is held till the hold ends and then freed.
template <typename Window>
void ExpectClosingGivesUpBeside(Window*& window, const std::weak_ptr<const void>& result = {}, int results = 1) {
  const bool watched = !result.expired();
  const int drawings = DrawingsOf(*window);
  HeldLetGo letGo;
  const std::weak_ptr<Platform::TopWindow> open = window->weak_from_this();
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  window = nullptr;
  TestDriver::Settle();
  EXPECT_TRUE(open.expired());
  EXPECT_GE(drawings, 1);
  EXPECT_TRUE(letGo.Handed(drawings + results));
  if (watched) {
    EXPECT_FALSE(result.expired());
  }
  letGo.released = true;
  Platform::Background::WaitForAll();
  if (watched) {
    EXPECT_TRUE(result.expired());
  }
}

// Till the window's work and its picture are in.
template <typename Window>
void Settled(Window& w) {
  do {
    Platform::Background::WaitForAll();
    TestDriver::Settle();
  } while (w.Computing() || w.Drawing());
}

// The window that open opens on a large data set, its first picture in;
// the pictures after it are held at their start.
// The drawings begun, and stopped, by the time the first picture was in.
inline int gStartedBeforeTheHold = 0, gCancelledBeforeTheHold = 0;

template <typename Window, typename Open>
void OpenAndHoldTheNextPicture(AnalysisTest::HeldWork& drawing, Open open, Window* const& window) {
  drawing.released = true;
  open();
  Settled(*window);
  gStartedBeforeTheHold = drawing.started.load();
  gCancelledBeforeTheHold = drawing.cancelled.load();
  drawing.released = false;
}

// Answers the events until the window's work under way has ended, its end
// shown; then waits until n pictures have reached their hold.
template <typename Window>
bool AnswerTillStarted(Window& w, AnalysisTest::HeldWork& drawing, int n) {
  for (long turn = 0; turn < 100000000 && w.Computing(); ++turn) {
    TestDriver::Settle();
    std::this_thread::yield();
  }
  return !w.Computing() && drawing.Started(n);
}

// A key that draws the window's large coloured picture again, its colours
// taken a hundred at each turn of the event loop: at first no drawing has
// begun and the pointer shows the work (meanwhile checks the rest); once
// the turns are answered the one drawing has run.
template <typename Window, typename Meanwhile>
void ExpectTheColoursTakenInParts(Window& w, AnalysisTest::HeldWork& drawing, const char* key, Meanwhile meanwhile) {
  const int before = drawing.started.load();
  BesidePicture::ColoursAtOnce = 100;
  TestDriver::PressKey(w, key);
  EXPECT_TRUE(w.Drawing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(Platform::Background::Running(), 0);
  EXPECT_EQ(drawing.started.load(), before);
  meanwhile();
  Settled(w);
  BesidePicture::ColoursAtOnce = BesidePicture::kColoursAtOnce;
  EXPECT_EQ(drawing.started.load(), before + 1);
}

// The canvas as a user sees it: its picture to the pixel, with the size of
// the plot drawn and a sample of its marks.
inline String Seen(PlotCanvas& canvas, const PlotClass& plot) {
  const Platform::RasterImage picture = TestDriver::CanvasPicture(canvas);
  std::ostringstream out;
  out << PictureDigest(picture) << " " << plot.Vectors->Width() << "x" << plot.Vectors->Height() << " "
      << plot.SObs.size();
  for (std::size_t i = 1; i < plot.SObs.size(); i += 97) out << " " << plot.SX[i] << "," << plot.SY[i];
  return out.str();
}

// What the canvas shows once the window's work is done on the main thread.
template <typename Window>
String SeenDirectly(Window& w, PlotCanvas& canvas) {
  return AnalysisTest::Directly([&] {
    w.UpdateWindow();
    return Seen(canvas, *w.Plot);
  });
}

// The plot drawn, and the picture the canvas shows, are of the canvas's size.
inline void ExpectThePictureOfItsCanvas(PlotCanvas& canvas, const PlotClass& plot) {
  const auto width = static_cast<Integer>(canvas.Width()), height = static_cast<Integer>(canvas.Height());
  EXPECT_EQ(plot.Vectors->Width(), width);
  EXPECT_EQ(plot.Vectors->Height(), height);
  const Platform::RasterImage picture = TestDriver::CanvasPicture(canvas);
  EXPECT_EQ(picture.Width(), width);
  EXPECT_EQ(picture.Height(), height);
}

// File > Close while the second picture is held: it is stopped, the first
// having been let go, and nothing runs. Every drawing begun after the first
// picture was held, and so stopped: by the close, or by a later drawing
// that took its place (a paint may come between, on a busy machine).
inline void ExpectClosingStopsTheSecondPicture(AnalysisTest::HeldWork& drawing) {
  ASSERT_TRUE(drawing.Started(gStartedBeforeTheHold + 1));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  Platform::Background::WaitForAll();
  const int begun = drawing.started.load() - gStartedBeforeTheHold;
  EXPECT_GE(begun, 1);
  EXPECT_EQ(drawing.cancelled.load() - gCancelledBeforeTheHold, begun);
  EXPECT_EQ(Platform::Background::Running(), 0);
  TestDriver::Settle();
}

}  // namespace HeldPicture
