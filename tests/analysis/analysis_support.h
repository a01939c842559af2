#pragma once
// Data sets for the analysis tests: a data window made from data text as
// File > Open makes one, a slice that keeps the ticked values of one
// variable, and a large data set whose work a test holds beside the main
// thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data/besidework.h"
#include "data/datafile.h"
#include "data/datawindow.h"
#include "platform/background.h"
#include "platform/clipboard.h"
#include "platform/pictures.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/datasets.h"
#include "support/driver.h"
#include "support/tickslice.h"

namespace AnalysisTest {

inline std::unique_ptr<DataWindow> OpenData(const String& text) {
  return TestDriver::DataSetFromText(text);
}

// A screen of that size in place of the offscreen one, while it lives.
struct PretendedScreen {
  PretendedScreen(double width, double height) { Platform::PretendScreen(Platform::PixelRect{0, 0, width, height}); }
  ~PretendedScreen() { Platform::PretendScreen(std::nullopt); }
  PretendedScreen(const PretendedScreen&) = delete;
  PretendedScreen& operator=(const PretendedScreen&) = delete;
};

using TestSlices::TickSlice;

// x runs 0 to 999 with every seventh cell missing, y is 3 + 2x plus a
// wobble of i mod 5, z is i mod 11 and g "p", "q" or "r" (i mod 3):
// kLargeData observations, which the windows work on beside while a
// HeldWork lives.
constexpr Integer kLargeData = 3000;
inline std::unique_ptr<DataWindow> LargeData() {
  String text = "x,y,z,g\n";
  for (Integer i = 1; i <= kLargeData; ++i) {
    const Integer x = i % 1000;
    text += (i % 7 == 3 ? String("*") : std::to_string(x)) + "," + std::to_string(3 + 2 * x + i % 5) + "," +
            std::to_string(i % 11) + "," + (i % 3 == 0 ? "p" : i % 3 == 1 ? "q" : "r") + "\n";
  }
  return OpenData(text);
}

// kLargeData observations whose grouping cells are missing in every way the
// data set knows: y numbers with "*" and empty cells; b "p" or "q" with
// empty cells; g "u", "v" or "w" with empty and "*" cells; h the numbers 1,
// 2, 3 with "*", "none" and empty cells; s "in" or "out", for a slice.
inline std::unique_ptr<DataWindow> LargeGroupedData() {
  String text = "y,b,g,h,s\n";
  for (Integer i = 1; i <= kLargeData; ++i) {
    const String y = i % 13 == 5 ? "*" : i % 17 == 6 ? "" : std::to_string((i * 7) % 23 + (i % 2) * 3 + i % 3);
    const String b = i % 11 == 1 ? "" : i % 2 == 0 ? "p" : "q";
    const String g = i % 7 == 1 ? "" : i % 7 == 2 ? "*" : i % 3 == 0 ? "u" : i % 3 == 1 ? "v" : "w";
    const String h = i % 9 == 1 ? "*" : i % 9 == 2 ? "none" : i % 9 == 3 ? "" : std::to_string(i / 7 % 3 + 1);
    text += y + "," + b + "," + g + "," + h + "," + (i % 5 == 0 ? "out" : "in") + "\n";
  }
  return OpenData(text);
}

// Runs show with the window's work done on the main thread, as on a small
// data set, and gives what it returned.
template <typename Show>
auto Directly(Show show) {
  const Integer from = BesideWork::From;
  BesideWork::From = BesideWork::kFrom;
  auto shown = show();
  BesideWork::From = from;
  return shown;
}

// The window's work beside, with its hold released, shows what the same work
// done on the main thread shows: recompute starts the work, shown reads what
// the window shows. Gives what it showed.
template <typename Window, typename Recompute, typename Shown>
auto ExpectBesideAsDirect(Window& w, Recompute recompute, Shown shown) {
  recompute();
  Platform::Background::WaitForAll();
  TestDriver::Settle();
  EXPECT_FALSE(w.Computing());
  const auto beside = shown();
  EXPECT_EQ(beside, Directly([&] {
              recompute();
              return shown();
            }));
  return beside;
}

// Holds each work beside at its start until released, and counts how the
// holds ended. It lets go by itself after a minute, so that a window that
// never stops its work fails the test rather than hanging it. The seam is
// the one the work runs at its start. While it lives, data sets of
// kLargeData observations are worked on beside.
struct HeldWork {
  using Seam = std::function<void(const std::atomic<bool>& cancelled)>;
  std::atomic<int> started{0}, cancelled{0};
  std::atomic<bool> released{false};
  explicit HeldWork(Seam& seam = BesideWork::Job::AtWorkStart) : seam_(seam) {
    BesideWork::From = kLargeData;
    seam_ = [this](const std::atomic<bool>& stop) {
      ++started;
      const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
      while (!released.load() && !stop.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (stop.load()) ++cancelled;
    };
  }
  // Waits, at most a minute, until n works have reached their hold: a
  // work handed to the background may not have begun on its thread yet.
  bool Started(int n = 1) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (started.load() < n && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return started.load() >= n;
  }
  // Waits, at most a minute, until n holds have seen their work stopped: a
  // stopped work notices at its next look.
  bool Cancelled(int n) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (cancelled.load() < n && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return cancelled.load() >= n;
  }
  ~HeldWork() {
    released = true;
    Platform::Background::WaitForAll();
    seam_ = nullptr;
    BesideWork::From = BesideWork::kFrom;
  }

 private:
  Seam& seam_;
};

// What a window gives up beside (BesideWork::LetGo), however little, held
// at its start as long as this lives: the first one handed over holds the
// letting go thread, and the rest wait for it.
struct HeldLetGo : HeldWork {
  HeldLetGo() : HeldWork(BesideWork::AtLetGoStart) { BesideWork::LetGoFrom = 1; }
  ~HeldLetGo() { BesideWork::LetGoFrom = BesideWork::kLetGoFrom; }
  // Waits, at most a minute, until the first is held and n are handed over
  // and not yet freed.
  bool Handed(Integer n) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((started.load() < 1 || BesideWork::LettingGo() < n) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return started.load() >= 1 && BesideWork::LettingGo() >= n;
  }
};

// A user's click on another window and on w again (TestDriver::ClickAwayAndBack).
inline void ClickAwayAndBack(Platform::TopWindow& w) { ASSERT_TRUE(TestDriver::ClickAwayAndBack(w)); }

// Released, the work of a window that took a new choice while its work
// was held: the held work was dropped, and the window is at rest.
template <typename Window>
void ReleaseAndExpectTheWorkReplaced(Window& w, HeldWork& held) {
  EXPECT_TRUE(w.Computing());
  held.released = true;
  Platform::Background::WaitForAll();
  EXPECT_FALSE(w.Computing());
  EXPECT_FALSE(w.ShowsWorking());
  EXPECT_GE(held.cancelled.load(), 1);
}

// Edit > Copy on a plot window whose work is held, then released: the copy
// waits for the work and takes the picture that a copy made once the work is
// shown takes, pixel for pixel. Gives that picture.
template <typename Window>
Platform::RasterImage ExpectACopyDuringTheWorkWaitsForIt(Window& w, HeldWork& held) {
  EXPECT_TRUE(w.Computing());
  held.released = true;
  EXPECT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  EXPECT_FALSE(w.Computing());
  const std::optional<Platform::RasterImage> during = Platform::ClipboardImage();
  TestDriver::Settle();
  EXPECT_TRUE(TestDriver::ChooseMenuItem("EditCopy"));
  const std::optional<Platform::RasterImage> after = Platform::ClipboardImage();
  if (!during || !after) {
    ADD_FAILURE() << "no picture copied";
    return {};
  }
  EXPECT_EQ(during->Width(), after->Width());
  EXPECT_EQ(during->Height(), after->Height());
  Integer differing = 0;
  for (Integer y = 0; y < after->Height(); ++y)
    for (Integer x = 0; x < after->Width(); ++x) differing += during->PixelAt(x, y) == after->PixelAt(x, y) ? 0 : 1;
  EXPECT_EQ(differing, 0);
  return *after;
}

// The copy of a large data set made a few cells at each turn of the event
// loop, through the window's seam, while this lives.
struct SmallCopySteps {
  SmallCopySteps(Integer& seam, Integer cells) : seam_(seam) { seam_ = cells; }
  ~SmallCopySteps() { seam_ = BesideWork::PartCopy::kCopyStep; }
  SmallCopySteps(const SmallCopySteps&) = delete;
  SmallCopySteps& operator=(const SmallCopySteps&) = delete;

 private:
  Integer& seam_;
};

// A window whose copy of a large data set is under way in small steps (its
// work held, SmallCopySteps): a cell edited once the first part is copied
// (edit) is in what the window shows when its work is done, as the same
// work done on the main thread on the data as edited shows it.
template <typename Window, typename Edit, typename Recompute, typename Shown>
void ExpectACellEditedDuringTheCopyInTheResult(Window& w, HeldWork& held, Edit edit, Recompute recompute,
                                               Shown shown) {
  ASSERT_TRUE(w.Computing());
  // Still copying: no work has started.
  ASSERT_EQ(held.started.load(), 0);
  edit();
  held.released = true;
  for (int turn = 0; turn < 100000 && w.Computing(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  TestDriver::Settle();
  ASSERT_FALSE(w.Computing());
  const auto beside = shown();
  EXPECT_EQ(beside, Directly([&] {
              recompute();
              return shown();
            }));
}

// File > Close on the front window while its work is held: every work
// started has stopped, none released.
inline void ExpectClosingStopsTheWork(const HeldWork& held) {
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  Platform::Background::WaitForAll();
  EXPECT_GE(held.started.load(), 1);
  EXPECT_EQ(held.cancelled.load(), held.started.load());
  EXPECT_EQ(Platform::Background::Running(), 0);
  TestDriver::Settle();
}

// A window just opened on a large data set answers before its data are
// copied, at the next turn of the event loop, once for the choices made as
// it opened; then its one work runs beside it.
template <typename Window>
void ExpectTheCopyAtTheNextTurn(Window& w, const HeldWork& held) {
  EXPECT_TRUE(w.Computing());
  EXPECT_TRUE(w.ShowsWorking());
  EXPECT_EQ(Platform::Background::Running(), 0);
  TestDriver::Settle();
  EXPECT_TRUE(held.Started());
  EXPECT_EQ(held.started.load(), 1);
}

// A window that copies its data a cell or two at each turn of the event
// loop, its work released: twenty turns on it is still copying and no work
// has begun; edit then changes a cell copied by then, and the turns that
// follow finish the copy and the work.
template <typename Window, typename Edit>
void EditWhileCopying(Window& w, const HeldWork& held, Edit edit) {
  for (int turn = 0; turn < 20; ++turn) TestDriver::Settle();
  EXPECT_TRUE(w.Computing());
  EXPECT_EQ(held.started.load(), 0);
  edit();
  for (int turn = 0; turn < 20000 && w.Computing(); ++turn) {
    TestDriver::Settle();
    Platform::Background::WaitForAll();
  }
  TestDriver::Settle();
  EXPECT_FALSE(w.Computing());
}

// Colour: Red 30, Green 20, Blue 10; Answer: Yes 21, No 29 (rows 1 to 50,
// empty after); Part: odd and even, 30 each.
inline String ColourData() {
  String text = "Colour,Answer,Part\n";
  for (int i = 1; i <= 60; ++i) {
    const char* colour = i <= 30 ? "Red" : i <= 50 ? "Green" : "Blue";
    const char* answer = i > 50 ? "" : i <= 21 ? "Yes" : "No";
    text += String(colour) + "," + answer + "," + (i % 2 ? "odd" : "even") + "\n";
  }
  return text;
}

}  // namespace AnalysisTest
