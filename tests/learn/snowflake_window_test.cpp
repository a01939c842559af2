// The Snowflake window, opened through the application's command: the
// segments of each depth, their total length, the first level's points and
// the picture's bounds.

#include "learn/snowflakewindow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "learn_support.h"

namespace snowflake_window_test {

// Opens the snowflake window through its menu handler, sets the depth with the slider and compares
// the line segments in the picture it draws. The tests share two steps: one opens the window, the
// other has the canvas painted and collects the segments. Those must be collected again after each
// slider move, because the checks read the last picture.
class SnowflakeTest : public LearnTest {
 protected:
  // A front window of another type throws, since a reference cannot report that there is none.
  KochWindow& Open() {
    EXPECT_TRUE(App().RunMenuHandler("LearnSnowflake"));
    auto* w = dynamic_cast<KochWindow*>(Platform::Windows::Front());
    if (!w) throw std::runtime_error("no snowflake window");
    return *w;
  }
  // Painting comes first so that the last picture matches the slider. Other shapes, such as the
  // background box, are skipped, and the pointers returned still belong to the picture.
  static std::vector<const Platform::SegmentShape*> Segments(KochWindow& w) {
    TestDriver::CanvasPicture(*w.KochCanvas);
    std::vector<const Platform::SegmentShape*> found;
    for (const auto& shape : *w.LastPicture())
      if (const auto* s = shape->As<Platform::SegmentShape>()) found.push_back(s);
    return found;
  }
};

TEST_F(SnowflakeTest, TheCommandOpensTheWindowThatNoMenuItemOffers) {
  EXPECT_EQ(Platform::Menus().Find("LearnSnowflake"), nullptr);
  KochWindow& w = Open();
  EXPECT_EQ(w.Title(), "Snowflake");
  const auto segments = Segments(w);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(w.LastPicture()->Width(), 300);
  EXPECT_EQ(w.LastPicture()->Height(), 340);
  const auto* background = w.LastPicture()->ShapeAt(0).As<Platform::BoxShape>();
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->FillColour, Platform::Rgb(255, 255, 255));
  EXPECT_EQ(background->Width, 400);
  EXPECT_EQ(segments[0]->X, 275);
  EXPECT_EQ(segments[0]->Y2, 42);
}

// 3·4^d segments of total length 749.123·(4/3)^d (the triangle's perimeter
// 250 + 2·sqrt(125^2 + 216^2)), every point within x 25 to 275, y 42 to 330.169.
TEST_F(SnowflakeTest, EachDepthHasFourTimesTheSegmentsAndAThirdMoreLength) {
  KochWindow& w = Open();
  const double perimeter = 250 + 2 * std::sqrt(125.0 * 125.0 + 216.0 * 216.0);
  for (Integer depth = 0; depth <= 5; ++depth) {
    TestDriver::DragSlider(w, "KochSlider", depth);
    const auto segments = Segments(w);
    // Shifting by two bits per depth multiplies by 4: depth 2 gives 3 << 4 = 48.
    ASSERT_EQ(segments.size(), 3u << (2 * depth));
    double length = 0;
    for (const auto* s : segments) {
      length += std::hypot(s->X2 - s->X, s->Y2 - s->Y);
      for (double x : {s->X, s->X2}) ASSERT_TRUE(x >= 25 - 1e-9 && x <= 275 + 1e-9) << x;
      // The lowest point is the tip of the base's bump: 258 + (250 / 3)·sqrt(3)/2 = 330.169. The
      // bound is rounded, hence its wider tolerance.
      for (double y : {s->Y, s->Y2}) ASSERT_TRUE(y >= 42 - 1e-9 && y <= 330.1689 + 1e-3) << y;
    }
    EXPECT_NEAR(length, perimeter * std::pow(4.0 / 3.0, static_cast<double>(depth)), 1e-6) << depth;
  }
  EXPECT_NEAR(perimeter, 749.123, 5e-4);
}

TEST_F(SnowflakeTest, DepthOneMakesItsSegmentsFromEachSidesEndBack) {
  KochWindow& w = Open();
  TestDriver::DragSlider(w, "KochSlider", 1);
  const auto segments = Segments(w);
  ASSERT_EQ(segments.size(), 12u);
  // Within a side, each row starts where the next one ends, so the side's last third comes first.
  const double expected[][4] = {
      {191.667, 114, 150, 42},          {274.854, 113.916, 191.667, 114}, {233.333, 186, 274.854, 113.916},
      {275, 258, 233.333, 186},         {191.667, 258, 275, 258},         {150, 330.169, 191.667, 258},
      {108.333, 258, 150, 330.169},     {25, 258, 108.333, 258},
  };
  // Each side fills four consecutive places; 4 to 7 belong to the left side, which is not
  // compared.
  const std::size_t at[] = {0, 1, 2, 3, 8, 9, 10, 11};  // the right side, then the base
  for (std::size_t k = 0; k < 8; ++k) {
    const auto* s = segments[at[k]];
    EXPECT_NEAR(s->X, expected[k][0], 5e-4) << k;
    EXPECT_NEAR(s->Y, expected[k][1], 5e-4) << k;
    EXPECT_NEAR(s->X2, expected[k][2], 5e-4) << k;
    EXPECT_NEAR(s->Y2, expected[k][3], 5e-4) << k;
  }
  // Going back to depth 0 must leave no segments of the deeper curve.
  TestDriver::DragSlider(w, "KochSlider", 0);
  EXPECT_EQ(Segments(w).size(), 3u);
}

}  // namespace
