// The axes: tick marks, labels, the axis lines or frame, grid lines and the
// titles. The vertical axis also decides the left margin from its labels.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/axes.h"
#include "platform/checked.h"
#include "platform/text.h"
#include "plot/graphicsstrings.h"
#include "plot/plotclass.h"

using Platform::Rgb;
using Platform::TruncToInteger;

namespace {

const Rgb kBlack(0, 0, 0);
const Rgb kGridGrey(230, 230, 230);

// The ticks for a range given either way round (an axis whose minimum lies
// above its maximum still gets ticks within it).
void Ticks(double a, double b, std::vector<double>& ticks, std::vector<String>& labels,
           Integer limit) {
  Numerics::Axes(std::min(a, b), std::max(a, b), ticks, labels, limit);
  if (labels.size() != ticks.size()) labels.resize(ticks.size());
}

// The longest cut(keep), keep from 0 to the text's length, no wider than
// room (cut(0) when none is).
template <typename Cut>
String WidestFitting(const PlotClass& plot, std::size_t length, double room, const Cut& cut) {
  std::size_t fits = 0, over = length;  // cut(fits) fits (or nothing does); cut(over) does not
  while (over - fits > 1) {
    const std::size_t keep = fits + (over - fits) / 2;
    (plot.StringWidth(cut(keep)) <= room ? fits : over) = keep;
  }
  return cut(fits);
}

// The room a text centred at `centre` has on a side `length` long.
double CentredRoom(double centre, double length) { return 2 * std::max(0.0, std::min(centre, length - centre)); }

}  // namespace

// A title wider than the room it is centred in keeps its start and its end
// (where a window names the group: "Weight - control arm").
String PlotClass::FittedText(const String& text, double room) const {
  if (text.empty() || StringWidth(text) <= room) return text;
  const std::u32string chars = Platform::ToCodePoints(text);
  return WidestFitting(*this, chars.size(), room, [&chars](std::size_t keep) {
    return Platform::FromCodePoints(chars.substr(0, (keep + 1) / 2)) + "\xE2\x80\xA6" +
           Platform::FromCodePoints(chars.substr(chars.size() - keep / 2));
  });
}

String PlotClass::FittedStart(const String& text, const String& after, double room) const {
  if (StringWidth(text + after) <= room) return text + after;
  const std::u32string chars = Platform::ToCodePoints(text);
  return WidestFitting(*this, chars.size(), room, [&](std::size_t keep) {
    std::u32string start = chars.substr(0, keep);
    while (!start.empty() && start.back() == U' ') start.pop_back();
    return Platform::FromCodePoints(start) + "\xE2\x80\xA6" + after;
  });
}

// The number of text lines that fit into the plot's height; at least one, so
// that a plot shorter than a line of text still gets its ticks.
Integer PlotClass::VerticalTickLimit() const {
  double h = TextHeight();
  Integer n = h > 0 ? Platform::FloorToInteger(static_cast<double>(Height()) / h) : 1;
  return std::max<Integer>(n, 1);
}

Integer PlotClass::MeasuredLeft(const std::vector<String>& labels) const {
  Integer w = 0;
  for (const String& label : labels) w = std::max(w, TruncToInteger(StringWidth(label)));
  return TruncToInteger(static_cast<double>(w + 15) + TextHeight());
}

Integer PlotClass::AutoLeft() const {
  std::vector<double> ticks;
  std::vector<String> labels;
  Ticks(Ymin, Ymax, ticks, labels, VerticalTickLimit());
  return MeasuredLeft(labels);
}

void PlotClass::VerticalAxis(const String& title) {
  YCheck();
  std::vector<double> ticks;
  std::vector<String> labels;
  Ticks(Ymin, Ymax, ticks, labels, VerticalTickLimit());
  Left = ForceLeft > 0 ? ForceLeft : MeasuredLeft(labels);
  const double l = static_cast<double>(Left), r = static_cast<double>(Right);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    double row = static_cast<double>(Bottom) - Yscale() * (ticks[i] - Ymin);
    if (!std::isfinite(row)) continue;
    Integer y = TruncToInteger(row);
    double yd = static_cast<double>(y);
    SetColour(kBlack);
    DrawLine(l - 10, yd, l - 5, yd);
    DrawStringRight(labels[i], l - 12, yd);
    Text += GraphicsStrings::RightTextString(labels[i], Left - 12, y);
    if (Grid) {
      SetColour(kGridGrey);
      DrawLine(l - 5, yd, Frame ? r + 5 : r, yd);
    }
  }
  SetColour(kBlack);
  const double t = static_cast<double>(Top), b = static_cast<double>(Bottom);
  if (Frame) {
    DrawLine(l - 5, t - 5, l - 5, b + 5);
    DrawLine(r + 5, t - 5, r + 5, b + 5);
  } else {
    DrawLine(l - 5, t, l - 5, b + 5);
  }
  const double middle = t + static_cast<double>(Height()) / 2;
  DrawVerticalText(FittedText(title, CentredRoom(middle, SurfaceHeight())), 2, middle);
}

void PlotClass::HorizontalAxis(const String& title) {
  XCheck();
  std::vector<double> ticks;
  std::vector<String> labels;
  Ticks(Xmin, Xmax, ticks, labels, 100);
  double s = Xscale();
  if (ticks.size() >= 2) {
    std::size_t k = ticks.size() - 1;
    if (StringWidth(labels[k]) > (ticks[k] - ticks[k - 1]) * s) {
      Integer m = static_cast<Integer>((k + 1) / 2);
      Ticks(Xmin, Xmax, ticks, labels, m);
    }
  }
  const double l = static_cast<double>(Left), r = static_cast<double>(Right);
  const double t = static_cast<double>(Top), b = static_cast<double>(Bottom);
  struct Tick {
    Integer x;
    TextBox box;  // of the label centred on the tick
  };
  std::vector<std::optional<Tick>> placed(ticks.size());
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    double column = l + s * (ticks[i] - Xmin);
    if (!std::isfinite(column)) continue;
    Integer x = Platform::RoundToInteger(column);
    placed[i] = Tick{x, CenterStringBox(labels[i], x, Bottom + 8)};
  }
  // A label that would reach past an edge of the canvas moves in until it
  // ends at the edge, as long as it still stands over its tick and clear of
  // its neighbours' labels; one that cannot is left out (its tick stays), so
  // that no label shows cut.
  const double edge = SurfaceWidth();
  std::optional<TextBox> before;  // the last label drawn
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    if (!placed[i]) continue;
    const Integer x = placed[i]->x;
    const double xd = static_cast<double>(x);
    SetColour(kBlack);
    DrawLine(xd, b + 5, xd, b + 10);
    TextBox box = placed[i]->box;
    double shift = 0;
    if (box.Right > edge) {
      shift = edge - box.Right;
      box.Left += shift;
      box.Right = edge;
    } else if (box.Left < 0) {
      shift = -box.Left;
      box.Right += shift;
      box.Left = 0;
    }
    bool shows = box.Left >= 0 && box.Right <= edge;
    if (shows && shift != 0) {
      const bool clearAfter = i + 1 >= placed.size() || !placed[i + 1] || !placed[i + 1]->box.Overlaps(box);
      shows = box.Left <= xd && xd <= box.Right && !(before && before->Overlaps(box)) && clearAfter;
    }
    if (shows) {
      auto label = CenterLabel(labels[i], x, Bottom + 8, nullptr);
      label->X += shift;
      AppendShape(std::move(label));
      before = box;
    }
    if (Grid) {
      SetColour(kGridGrey);
      DrawLine(xd, b + 5, xd, Frame ? t - 5 : t);
    }
  }
  SetColour(kBlack);
  if (Frame) {
    DrawLine(l - 5, b + 5, r + 5, b + 5);
    DrawLine(l - 5, t - 5, r + 5, t - 5);
  } else {
    DrawLine(l - 5, b + 5, r, b + 5);
  }
  const Integer middle = TruncToInteger(l + static_cast<double>(Width()) / 2);
  DrawStringCenter(FittedText(title, CentredRoom(static_cast<double>(middle), SurfaceWidth())), middle,
                   TruncToInteger(b + 8 + TextHeight()));
}
