/*
 * Turns one observation's scaled values into a drawn face. DrawFace maps the values onto the
 * ranges in FeatureTable, fits a head outline from two half ellipses, and then places nose, mouth,
 * eyes and brows by that outline's measures. Polygons are collected in face coordinates and moved
 * to pixels by ShiftPoly just before drawing. The order of drawing matters: the white fill covers
 * whatever was drawn before it.
 */
#include "plots/faces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/checked.h"
#include "platform/onebased.h"

namespace Faces {

using Platform::At;
using Platform::UpperBound;

const std::vector<Feature>& FeatureTable() {
  // DrawFace reads feature i from row i - 1 and uses it by number, so moving a row changes what it
  // controls.
  static const std::vector<Feature> table = {
      {"Face width", 0.2, 0.7},        {"Ear level", 0.35, 0.65},     {"Face height", 0.5, 1},
      {"Upper face", 0.5, 1},          {"Lower face", 0.5, 1},        {"Nose length", 0.15, 0.4},
      {"Mouth position", 0.2, 0.4},    {"Mouth curvature", -4, 4},    {"Mouth length", 0.3, 1},
      {"Eye position", 0, 0.3},        {"Eye separation", 0.3, 0.8},  {"Eye slant", 0.2, 0.6},
      {"Eye shape", 0.4, 0.8},         {"Eye size", 0.2, 1},          {"Pupil position", 0.2, 0.8},
      {"Eyebrow position", 0.6, 1},    {"Eyebrow angle", 0, 1},       {"Eyebrow length", 0.3, 1},
      {"Ear size", 0.1, 1},            {"Nose width", 0.1, 0.2},
  };
  return table;
}

void ShiftPoly(double dx, double dy, std::vector<double>& poly) {
  for (Integer i = 1; i <= UpperBound(poly); ++i) {
    double& e = At(poly, i);
    // Pixel rows grow downwards, hence the subtraction: with dy = 100, a point at y = 30 lands on
    // row 70.
    e = (i % 2 == 1) ? e + dx : dy - e;
  }
}

namespace {

// A rounded row can lie just outside its ellipse; zero width there closes the outline instead of
// yielding NaN.
double RootOrZero(double a) { return a < 0 ? 0 : std::sqrt(a); }

}  // namespace

void DrawFace(PlotClass& plot, const std::vector<Integer>& map, Integer cxi, Integer cyi, Integer size,
              const std::vector<double>& values) {
  const double pi = std::numbers::pi;
  const double cx = static_cast<double>(cxi), cy = static_cast<double>(cyi);
  double F[kFeatures + 1] = {0};
  const std::vector<Feature>& table = FeatureTable();
  for (Integer i = 1; i <= kFeatures; ++i) {
    const Feature& f = table[static_cast<std::size_t>(i - 1)];
    // A feature without a map entry gets position 0, which then reads as 0.5, the middle of the
    // range: face width becomes 0.5 * 0.5 + 0.2 = 0.45.
    const double v = Platform::CheckedElement(values, Platform::CheckedElement(map, i, Integer{0}), 0.5);
    F[i] = v * (f.High - f.Low) + f.Low;
  }
  const double s = 0.8 * static_cast<double>(size);
  const double W = 0.5 * (1 + F[1]) * s;
  const double theta = (2 * F[2] - 1) * pi * 0.25;
  const double H = 0.5 * (1 + F[3]) * s;
  const double xe = W * std::cos(theta), ye = W * std::sin(theta);
  // The centre is solved so that the upper ellipse passes through the top (0, H) and the ear point
  // (xe, ye). The lower one passes through (0, -H) and the same ear point, so the halves meet
  // without a step.
  const double cu = 0.5 * ((H + ye) - xe * xe / (F[4] * F[4] * (H - ye)));
  const double bu = H - cu;
  const double cl = 0.5 * ((ye - H) - xe * xe / (F[5] * F[5] * (-H - ye)));
  const double bl = H + cl;
  auto upper = [&](double y) { return F[4] * RootOrZero(bu * bu - (y - cu) * (y - cu)); };
  auto lower = [&](double y) { return F[5] * RootOrZero(bl * bl - (y - cl) * (y - cl)); };

  // Ears, under the white face fill.
  const double r = (1 + F[19]) * H * 0.1, d = r + W;
  plot.DrawOval(cx + d * std::cos(theta), cy - d * std::sin(theta), r, r);
  plot.DrawOval(cx - d * std::cos(theta), cy - d * std::sin(theta), r, r);

  // Outline: one point per whole row, four runs sharing their end rows.
  const Integer RH = Platform::RoundToInteger(H), RY = Platform::RoundToInteger(ye);
  // Element 0 is a placeholder that puts x at odd and y at even positions, as ShiftPoly expects.
  std::vector<double> poly(1, 0.0);
  auto add = [&poly](double x, double y) {
    poly.push_back(x);
    poly.push_back(y);
  };
  for (Integer y = RH; y >= RY; --y) add(upper(static_cast<double>(y)), static_cast<double>(y));
  for (Integer y = RY; y >= -RH; --y) add(lower(static_cast<double>(y)), static_cast<double>(y));
  for (Integer y = -RH; y <= RY; ++y) add(-lower(static_cast<double>(y)), static_cast<double>(y));
  for (Integer y = RY; y <= RH; ++y) add(-upper(static_cast<double>(y)), static_cast<double>(y));
  ShiftPoly(cx, cy, poly);
  // Saved before the white fill and set back for the outline; otherwise the remaining strokes
  // would be white too.
  const Platform::Rgb colour = plot.CurrentColour;
  plot.SetColour({255, 255, 255});
  plot.FillPolygon(poly);
  plot.SetColour(colour);
  plot.DrawPolygon(poly);

  // Nose.
  poly.assign(1, 0.0);
  add(0, F[6] * H);
  add(F[20] * H, -F[6] * H);
  add(-F[20] * H, -F[6] * H);
  ShiftPoly(cx, cy, poly);
  plot.DrawPolygon(poly);

  // Mouth.
  const double ym = ((F[7] * (1 - F[6])) + F[6]) * (-H);
  // The mouth row lies between the nose's base and the chin; wm is the half-width of the face
  // there, which limits the mouth.
  const double wm = lower(ym);
  // A curvature value of 0.5 gives F[8] = 0 exactly, and the radius H / |F[8]| below would divide
  // by it, so a nearly flat mouth is a straight line.
  if (std::fabs(F[8]) < 0.0001) {
    const double L = std::trunc(F[9] * wm);
    plot.DrawLine(cx - L, cy - ym, cx + L, cy - ym);
  } else {
    const double R = H / std::fabs(F[8]);
    const Integer L = Platform::TruncToInteger(std::floor(F[9] * std::min(wm, R)));
    const double sign = F[8] > 0 ? 1.0 : -1.0;
    const double R2 = (H / F[8]) * (H / F[8]);
    // Positive curvature lifts the mouth's ends. With H = 60 and F[8] = 2, R is 30, and at x = 18
    // the arc stands 30 - 24 = 6 above ym.
    auto arc = [&](double x) { return sign * (R - RootOrZero(R2 - x * x)) + ym; };
    for (Integer i = -L + 1; i <= L; ++i) {
      const double x = static_cast<double>(i);
      plot.DrawLine(cx + x - 1, cy - arc(x - 1), cx + x, cy - arc(x));
    }
  }

  // Eyes.
  const double ye0 = ((F[10] * (1 - F[6])) + F[6]) * H;
  const double we = F[4] * std::sqrt(std::fabs(bu * bu - (ye0 - cu) * (ye0 - cu)));
  const double xc = (1 + 2 * F[11]) * we * 0.25;
  const double alpha = (2 * F[12] - 1) * pi * 0.2;
  // Bounded by the distances to the centre line and to the face's edge: with we = 40 and xc = 16,
  // L is at most 16.
  const double L = F[14] * std::min(xc, we - xc);
  const double sa = std::sin(alpha), ca = std::cos(alpha);
  // Half the slanted eye's extent along the horizontal through its centre; without slant it equals
  // L.
  const double rh = L / std::sqrt(sa * sa / (F[13] * F[13]) + ca * ca);
  const double q = L / 4;
  auto h = [&](double k) { return F[13] * RootOrZero(L * L - (k * q) * (k * q)); };
  const double u[16] = {-L, -3 * q, -2 * q, -q, 0, q, 2 * q, 3 * q, L, 3 * q, 2 * q, q, 0, -q, -2 * q, -3 * q};
  const double v[16] = {0,     h(3),  h(2),  h(1),  F[13] * L,  h(1),  h(2),  h(3),
                        0,     -h(3), -h(2), -h(1), -F[13] * L, -h(1), -h(2), -h(3)};
  // The mirror is applied after the rotation, so the two eyes slant symmetrically.
  for (double mirror : {1.0, -1.0}) {
    poly.assign(1, 0.0);
    for (int k = 0; k < 16; ++k) add(mirror * (xc + (u[k] * ca - v[k] * sa)), ye0 + (u[k] * sa + v[k] * ca));
    ShiftPoly(cx, cy, poly);
    plot.DrawPolygon(poly);
  }

  // Pupils, both at one height.
  const double p = (2 * F[15] - 1) * rh;
  const double rp = (F[14] * (F[13] * H)) / 10;
  const double py = p * std::tan(alpha) + ye0;
  plot.FillOval(cx + (p - xc), cy - py, rp, rp);
  plot.FillOval(cx - (p - xc), cy - py, rp, rp);

  // Eyebrows.
  const double yb = F[13] * (2 * (0.3 + F[16]) * L) + ye0;
  // The brow's angle is added to the eye's slant, so F[17] = 0.5 leaves it parallel to the eye.
  const double beta = pi * (2 * F[17] - 1) * 0.2 + alpha;
  const double hb = (2 * F[18] + 1) * rh * 0.25;
  const double cb = hb * std::cos(beta), sb = hb * std::sin(beta);
  plot.DrawLine(cx + (xc + cb), cy - (yb + sb), cx + (xc - cb), cy - (yb - sb));
  plot.DrawLine(cx - (xc + cb), cy - (yb + sb), cx - (xc - cb), cy - (yb - sb));
}

}  // namespace Faces
