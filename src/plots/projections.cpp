/*
 * Turns multivariate observations into the numbers that plots are drawn from. AnchorDirections
 * prepares the unit vectors that AnchorPoint blends for an observation, and InsetRotation builds
 * the matrix whose first two rows ProjectPoint applies. MahalanobisDistances spreads its work over
 * threads, while AndrewsWeights tabulates its sines and cosines once so that Value is a plain
 * weighted sum. Vectors carry an unused slot 0, so a vector holding only that slot counts as
 * empty.
 */
#include "plots/projections.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/workers.h"
#include "numerics/descriptive.h"
#include "platform/numtext.h"
#include "platform/onebased.h"

namespace Projections {

using Platform::At;
using Platform::UpperBound;

Anchors AnchorDirections(Integer n, double rotate) {
  Anchors a{std::vector<double>(1, 0.0), std::vector<double>(1, 0.0)};
  const double pi = 3.141592653589793, nd = static_cast<double>(n);
  for (Integer j = 1; j <= n; ++j) {
    // With n = 4 and rotate = 0 the anchors fall at 45, 135, 225 and 315 degrees.
    const double angle = 2 * pi * static_cast<double>(j) / nd - pi / nd + rotate;
    a.Cos.push_back(std::cos(angle));
    a.Sin.push_back(std::sin(angle));
  }
  return a;
}

void AnchorPoint(const Anchors& a, const std::vector<double>& v, double zoom, double& x, double& y) {
  double s = 0;
  for (Integer k = 1; k <= UpperBound(v); ++k) s += At(v, k);
  x = y = 0;
  // At the minimum of every variable the weights vanish; such an
  // observation is drawn at the centre, where equal weights also go.
  if (!(s > 0)) return;
  for (Integer k = 1; k <= UpperBound(v); ++k) {
    x += At(a.Cos, k) * zoom * At(v, k) / s;
    y += At(a.Sin, k) * zoom * At(v, k) / s;
  }
}

namespace {

// Writes only the four cells of the (a, b) plane, so for n > 2 the matrix must already be the
// identity.
void PlaneRotation(Matrix& m, Integer a, Integer b, double t) {
  m.Cell(a, a) = std::cos(t);
  m.Cell(a, b) = -std::sin(t);
  m.Cell(b, a) = -m.Cell(a, b);
  m.Cell(b, b) = m.Cell(a, a);
}

void Identity(Matrix& m, Integer n) {
  m.Zero();
  for (Integer j = 1; j <= n; ++j) m.Cell(j, j) = 1;
}

}  // namespace

Matrix InsetRotation(const std::vector<double>& settings) {
  const Integer n = UpperBound(settings);
  std::vector<double> theta(1, 0.0);
  // Maps a setting of 0..1 to -pi..pi, so 0.5 means no turn.
  for (Integer i = 1; i <= n; ++i) theta.push_back(6.283185307179586 * At(settings, i) - 3.141592653589793);
  Matrix r(n, n);
  if (n < 2) return r;
  if (n == 2) {
    PlaneRotation(r, 1, 2, At(theta, 2) + At(theta, 1));
    return r;
  }
  Identity(r, n);
  PlaneRotation(r, 2, 3, At(theta, 1));
  Matrix s(n, n);
  // For n = 4 the planes are (2,3), then (1,3), (2,4) and (2,3) again. Rotations in overlapping
  // planes do not commute, so the order matters.
  for (Integer i = 2; i <= n; ++i) {
    // Clears the cells left by the previous plane.
    Identity(s, n);
    if (i == n)
      PlaneRotation(s, n - 2, n - 1, At(theta, i));
    else
      PlaneRotation(s, i - 1, i + 1, At(theta, i));
    r.RightMultiply(s);
  }
  return r;
}

void ProjectPoint(const std::vector<double>& x, const Matrix& rotation, std::vector<double>& p) {
  p.assign(3, 0.0);
  for (Integer i = 1; i <= UpperBound(x); ++i) {
    At(p, 1) += rotation.Cell(1, i) * At(x, i);
    At(p, 2) += rotation.Cell(2, i) * At(x, i);
  }
}

Distances MahalanobisDistances(const std::vector<std::vector<double>>& columns, Integer n) {
  Distances d;
  const Integer p = UpperBound(columns);
  if (p < 1 || n < 2) return d;
  // Each mean, each covariance and each observation's distance is computed
  // on its own, as on one thread, so any number of threads gives the same
  // digits.
  std::vector<double> mean(static_cast<std::size_t>(p) + 1, 0.0);
  // Tasks count from 0, the columns from 1.
  Workers::Run(p, [&](Integer k) { At(mean, k + 1) = Numerics::Mean(At(columns, k + 1)); });
  std::vector<std::pair<Integer, Integer>> pairs;
  // Covariance is symmetric, so the upper triangle with its diagonal is enough: p = 3 gives 6
  // tasks, and no two tasks write the same cell.
  for (Integer k = 1; k <= p; ++k)
    for (Integer m = k; m <= p; ++m) pairs.emplace_back(k, m);
  Matrix s(p, p);
  Workers::Run(static_cast<Integer>(pairs.size()), [&](Integer e) {
    const auto [k, m] = pairs[static_cast<std::size_t>(e)];
    s.Cell(k, m) = s.Cell(m, k) = Numerics::Covariance(At(columns, k), At(columns, m));
  });
  // From here on s holds the inverse, and Singular is only meaningful after this call.
  s.Invert();
  if (s.Singular) return d;
  d.Values.assign(static_cast<std::size_t>(n) + 1, 0.0);
  const Integer parts = Workers::PartsFor(n, 4096);
  // One char per part, since elements of a vector<bool> share bytes and could not be written from
  // several threads at once.
  std::vector<char> infinite(static_cast<std::size_t>(parts), 0);
  Workers::Run(parts, [&](Integer part) {
    // Integer division makes the ranges meet without gap or overlap: n = 10 in 3 parts gives 1..3,
    // 4..6 and 7..10.
    for (Integer j = n * part / parts + 1; j <= n * (part + 1) / parts; ++j) {
      double sum = 0;
      for (Integer l = 1; l <= p; ++l)
        for (Integer m = 1; m <= p; ++m)
          sum += (At(At(columns, m), j) - At(mean, m)) * (s.Cell(l, m) * (At(At(columns, l), j) - At(mean, l)));
      if (!std::isfinite(sum)) {
        infinite[static_cast<std::size_t>(part)] = 1;
        return;
      }
      At(d.Values, j) = sum;
    }
  });
  // A single non-finite distance discards the whole result, including parts that finished.
  if (std::find(infinite.begin(), infinite.end(), 1) != infinite.end()) return Distances{};
  d.Solved = true;
  return d;
}

double AndrewsT(Integer m) { return -3.141592653589793 + (static_cast<double>(m) * 3.141592653589793) / 20; }

AndrewsWeights::AndrewsWeights(Integer terms) : terms_(terms), w_(static_cast<std::size_t>(terms) + 1) {
  for (Integer a = 1; a <= terms; ++a) {
    std::vector<double>& w = At(w_, a);
    // Integer division pairs the terms by frequency: a = 2 and 3 give k = 1, a = 4 and 5 give k =
    // 2.
    const double k = static_cast<double>(a / 2);
    for (Integer m = 0; m <= kAndrewsSteps; ++m) {
      const double t = AndrewsT(m);
      w.push_back(a == 1 ? 1 / std::sqrt(2.0) : (a % 2 == 0 ? std::sin(k * t) : std::cos(k * t)));
    }
  }
}

double AndrewsWeights::Value(const std::vector<double>& x, Integer m) const {
  double s = 0;
  // The table is 1-based by term but 0-based by sample point, so m runs from 0 to kAndrewsSteps.
  for (Integer a = 1; a <= terms_; ++a) s += At(w_, a)[static_cast<std::size_t>(m)] * At(x, a);
  return s;
}

namespace {

// Adjacent spaces yield empty words, which lets RepeatedTitle restore the original spacing. The
// list is never empty, so back() is valid even for an empty name.
std::vector<String> Words(const String& name) {
  std::vector<String> words(1);
  for (char c : name) {
    if (c == ' ')
      words.emplace_back();
    else
      words.back() += c;
  }
  return words;
}

}  // namespace

double RepeatedTime(const String& name) { return Platform::TextToNumber(Words(name).back()); }

String RepeatedTitle(const String& name) {
  const std::vector<String> words = Words(name);
  // A single word is kept whole, though RepeatedTime still reads it as the time; "Body Weight 4"
  // becomes "Body Weight".
  if (words.size() == 1) return name;
  String title = words[0];
  for (std::size_t w = 1; w + 1 < words.size(); ++w) title += " " + words[w];
  return title;
}

}  // namespace Projections
