#pragma once
// The computations behind the Two-Sample Plots window's tabs, apart from
// any window: the two groups' values by the settings, equal-probability
// quantile pairs, the rank path of two sorted samples, the Smirnov band's
// half-width, the bins of the back-to-back histograms, the densities and
// the random packing of the Quennet bubbles.
//
// Samples are 1-based (element 0 unused) and sorted ascending where said.

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/besidework.h"
#include "data/datawindow.h"
#include "platform/types.h"
#include "plots/categoricalcolours.h"
#include "plots/densitykernels.h"

// The window's five tabs.
enum class TwoSampleTab { QQ, Histogram, Density, Rank, Quennet };

// What the controls and the drags ask of the plots.
struct TwoSampleSettings {
  String Variable, Group;                          // "Variable:", "Group:"
  String XLevel, YLevel;                           // "X:", "Y:"
  std::optional<double> Smirnov = 0.05;            // the band's level; nothing for "None"
  DensityKernel Kernel = DensityKernel::Gaussian;  // "Kernel:"
  bool Squares = false;   // the Quennet "Shape:" is "Square"
  double Bins = -1;       // the histogram's bins as dragged; below 1: the default for the data
  double Bandwidth = 10;  // the divisor of the kernel bandwidth, as dragged
};

// What the data give for the settings. Sides are 0 for X, 1 for Y; arrays of
// values are 1-based.
struct TwoSampleResult {
  bool Chosen = false;                 // the variable, the group and both levels are there
  // The values the histogram and the density are worked out from. Never
  // changed once made: copies of a result share them, so that the numbers
  // of a drag can be worked out beside the window.
  struct Sample {
    std::vector<double> All;              // every usable value of the variable in the slice
    std::vector<double> Side[2];          // the two groups' values in the data's order, with the
    std::vector<Integer> ColourLevel[2];  // colour level of each (categorical colouring, 0: none)
    std::vector<double> Shade[2];         // and colour value (continuous colouring, NaN: none)
    double Low = 0, High = 0;             // the least and the greatest of All (0 when it is empty)
  };
  std::shared_ptr<const Sample> Values = std::make_shared<const Sample>();
  std::vector<double> X, Y;            // the two groups' values, sorted
  CategoricalColours::Colouring Colour;  // the data set's colouring
  // Q-Q and Rank, shared as Values are: a large plot is drawn beside from them.
  std::shared_ptr<const std::vector<std::pair<double, double>>> Pairs =
      std::make_shared<const std::vector<std::pair<double, double>>>();
  std::shared_ptr<const std::vector<std::pair<Integer, Integer>>> Path =
      std::make_shared<const std::vector<std::pair<Integer, Integer>>>();
  double Band = -1;  // the Smirnov band's half-width; below 0 for none
  // Histogram: per side and bin 1..Bins, the count, how many have a colour
  // value and their sum, and (categorical colouring) the bar's stack: each
  // colour level its observations have, in increasing order (0, none,
  // first), with how many have it. A stack holds a run per level, not an
  // entry per observation, so that drawing a bar costs its levels only.
  struct Run {
    Integer Level = 0, Count = 0;
    bool operator==(const Run&) const = default;
  };
  struct Bar {
    Integer Count = 0, Present = 0;
    double Shade = 0;
    std::vector<Run> Stack;
  };
  Integer Bins = 0;
  double BinWidth = 0;
  std::vector<Bar> Bars[2];
  Integer MostInBar = 0;
  // Density: the kernel's spread and scale (bandwidth), the grid (point i
  // at GridLow + i GridStep, i = 1..256), and by side the colour layers that have values there, in
  // increasing level, each with the running total of the layers up to it at
  // grid points 1..256 (element 0 unused). A colour of many levels keeps
  // rows only for the few a side's values have.
  double Spread = 0;  // the kernel's standard deviation
  double Bandwidth = 0, GridLow = 0, GridStep = 0, DensityLow = 0, DensityHigh = 0;
  struct DensityLayer {
    Integer Level = 0;
    std::vector<double> Totals;
  };
  std::vector<DensityLayer> Filled[2];
  double MostDensity = 0;
  // Quennet: the square roots of both groups' values, the group (1 or 2)
  // and the observation of each.
  // Shared as Values are: a large layout is searched beside from them.
  std::shared_ptr<const std::vector<double>> Roots = std::make_shared<const std::vector<double>>();
  std::shared_ptr<const std::vector<Integer>> RootGroups = std::make_shared<const std::vector<Integer>>();
  std::vector<Integer> RootObservations;
  double RootLow = 0, RootHigh = 0;  // the least and the greatest of the roots
};

namespace TwoSamplePlots {

// The tab a tab's caption names, the level a "Smirnov Test Level:" row
// names (nothing for "None"), and whether a Quennet "Shape:" row names
// squares; std::invalid_argument for a text the menu does not have.
TwoSampleTab TabFromText(const String& caption);
std::optional<double> SmirnovFromText(const String& text);
bool SquaresFromText(const String& text);

// (qx(j), qy(j)), j = 1 .. min(nx, ny): the type-6 percentiles at
// 100 (j - 0.5) / n of each sorted sample, in order of probability.
std::vector<std::pair<double, double>> QuantilePairs(const std::vector<double>& x, const std::vector<double>& y);

// The corners of the rank path from (0, 0) to (nx, ny) through the merged
// sorted samples: right for an X value, up for a Y value, diagonal for an X
// value tied with the next Y value.
std::vector<std::pair<Integer, Integer>> RankPath(const std::vector<double>& x, const std::vector<double>& y);

// The half-width d of the Smirnov band at level alpha (0.10, 0.05 or 0.01):
// the exact critical value while nx·ny is at most kExactCells, else the
// asymptotic c·√((nx + ny)/(nx·ny)) with c = 1.22385, 1.35810 or 1.62762.
inline constexpr double kExactCells = 1e6;
double SmirnovHalfWidth(Integer nx, Integer ny, double alpha);

// The half-widths already found, so that a repaint costs no recomputation.
class SmirnovCache {
 public:
  double HalfWidth(Integer nx, Integer ny, double alpha);
  std::size_t Size() const { return found_.size(); }

 private:
  std::map<std::tuple<Integer, Integer, double>, double> found_;
};

// How the data set colours its observations 1..n, as the plots take them:
// by observation, the colour level (categorical colouring) or the shade
// value, NaN where the colour variable has none (continuous colouring).
// Read on the main thread, so that work on a copy of the data, which has no
// colouring, colours as the data set does.
struct ObservationColours {
  CategoricalColours::Colouring Colour;
  std::vector<Integer> Level;
  std::vector<double> Shade;
};
ObservationColours ColoursOf(const DataWindow& data);

// The result of the settings: extraction, then every tab's numbers; the
// band's half-widths come from (and are added to) `smirnov`. The colours
// are the data set's own unless given.
TwoSampleResult Compute(const DataWindow& data, const TwoSampleSettings& s, SmirnovCache& smirnov);
TwoSampleResult Compute(const DataWindow& data, const TwoSampleSettings& s, SmirnovCache& smirnov,
                        const ObservationColours& colours);
// The work of a large data set beside the window (BesideWork::PartCopiedJob):
// the observations' colours read from the data set and the two variables
// copied, a part at each turn of the event loop, then the result of the
// copy, with the half-widths found on the way.
class ComputeInput {
 public:
  enum class Step { More, Done, Stale };
  struct Output {
    TwoSampleResult Result;
    SmirnovCache Smirnov;
  };
  ComputeInput(const DataWindow& data, const TwoSampleSettings& settings, const SmirnovCache& smirnov);
  // The observations' colours, then the copy's cells, that one step takes.
  Step CopyStep(const DataWindow& data, Integer cells);
  Step CopyAll(const DataWindow& data);
  Output Compute(const std::atomic<bool>*) const;

 private:
  TwoSampleSettings settings_;
  SmirnovCache smirnov_;
  BesideWork::PartCopy copy_;
  ObservationColours colours_;
  // The observations whose colours are read, of the colouring_ to read;
  // -1 before the first step.
  Integer coloured_ = -1, colouring_ = 0;
};

// The histogram's and the density's numbers again, after a drag.
void ComputeBars(TwoSampleResult& r, const TwoSampleSettings& s);
// The stack of a bar whose observations have the colour levels given
// (reordered), of a colouring whose levels go up to `most`.
std::vector<TwoSampleResult::Run> StackOf(std::vector<Integer>& levels, Integer most);
void ComputeDensity(TwoSampleResult& r, const TwoSampleSettings& s);

// The default number of bins for n values: ⌈log2 n⌉, at least 1.
Integer DefaultBins(Integer n);
// The bin (1 .. bins) of x among bins of width w from lo, closed on the
// right: a value within 1e-7 of a width above an inner edge still belongs
// below it (the edges are computed, so a value on an edge may land a
// rounding error past it). A width of 0 or not a number puts every value in
// bin 1.
Integer HistogramBin(double x, double lo, double w, Integer bins);

// One Quennet layout: the bubbles of values(1..n) in groups(1..n) (1: the
// left half, 2: the right half) inside the rectangle, radii from the
// multiplier, centres drawn at random, none closer than 2 pixels to
// another, to the frame or to the divider.
struct QuennetFrame {
  double Left = 0, Top = 0, Right = 0, Bottom = 0, Centre = 0;
};
struct QuennetBubble {
  double X = 0, Y = 0;
  Integer Radius = 0;
};
// The radius of a value: Round(3 + (v - low) m / (high - low)), or
// Round(3 + m / 2) when the range is empty.
Integer BubbleRadius(double value, double low, double high, double multiplier);
// Places the bubbles in order, each with up to 101 tries, testing only the
// bubbles in the neighbouring cells of a grid; returns how many could not be
// placed (they keep their last candidate). `uniform` gives numbers in [0, 1).
Integer PlaceBubbles(const std::vector<double>& values, const std::vector<Integer>& groups, double multiplier,
                     double low, double high, bool squares, const QuennetFrame& frame,
                     const std::function<double()>& uniform, std::vector<QuennetBubble>& bubbles);

// The search for the largest multiplier whose layout places every bubble:
// doubling from 2, bisection to within 0.5, then at most kRetries further
// layouts at the multiplier found. Found is false when no layout could be
// made, not even at multiplier 1.
struct QuennetResult {
  bool Found = false;
  double Multiplier = 0;
  Integer Attempts = 0;
  std::vector<QuennetBubble> Bubbles;  // from element 1
};
inline constexpr Integer kQuennetRetries = 20;
QuennetResult SearchQuennet(const std::vector<double>& values, const std::vector<Integer>& groups, double low,
                            double high, bool squares, const QuennetFrame& frame,
                            const std::function<double()>& uniform);

}  // namespace TwoSamplePlots
