#include "analysis/multipleregression.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "numerics/descriptive.h"
#include "numerics/distributions.h"
#include "numerics/regression.h"
#include "numerics/stringroutines.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace MultipleRegression {

namespace {

using StringRoutines::EasySigFigs;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Beyond this condition of the scaled design even extended precision
// leaves too few digits; above kRefineAbove the estimates are refined from
// their residuals, and refused unless the refinement settles.
constexpr long double kConditionLimit = 1e13L;
constexpr long double kRefineAbove = 1e6L;
constexpr long double kSettled = 1e-9L;

// Centre and scale of every column of the design (the constant column is
// left as it is), and the order in which the rotations take the columns.
// With the constant in the model a column is centred unless most of its
// values are 0: centring an indicator of a level would fill every row, and
// the rotations cost the number of nonzero values of a row times the terms.
// The mostly-zero columns come first, so that a row's rotations touch few
// rows of the triangle.
struct Columns {
  std::vector<long double> centre, scale;
  std::vector<long double> inverse;  // 1 / scale: z = (x - centre) * inverse
  Integer constant = 0;             // term of the constant (0: none)
  std::vector<std::size_t> order;   // position -> term (from 0)
  std::vector<long double> base;    // by position: z of a 0 value
  // With the constant in the model, y is fitted less a value of its own,
  // which the constant's estimate takes back: the rotations and residuals
  // then work at the size of the response's spread, not of its distance
  // from zero.
  long double yShift = 0;
};

bool IsConstantTerm(const ModelClass& m, Integer j) {
  for (Integer id : m.Variable[static_cast<std::size_t>(j)].Element)
    if (id != 0) return false;
  return true;
}

String Key(const ModelClass& m, Integer j) {
  const auto& v = m.Variable[static_cast<std::size_t>(j)].Element;
  const auto& c = m.Categorical[static_cast<std::size_t>(j)].Element;
  const auto& l = m.Code[static_cast<std::size_t>(j)].Element;
  std::vector<String> parts;
  for (std::size_t f = 1; f < v.size(); ++f)
    if (v[f] != 0) parts.push_back((c[f] ? "c" : "v") + std::to_string(v[f]) + ":" + std::to_string(l[f]));
  std::sort(parts.begin(), parts.end());
  String key = "1";
  for (const String& p : parts) key += "*" + p;
  return key;
}

// The scaled row of case k in the positions of `order` (of the terms that
// `position` maps to a position; others are left out).
void ZRow(const Design& d, const Columns& c, const std::vector<long double>& base,
          const std::vector<std::int64_t>& position, Integer k, long double* z) {
  std::copy(base.begin(), base.end(), z);
  d.ForValues(k, [&](std::size_t j, Double x) {
    const std::int64_t at = position[j];
    if (at >= 0) z[at] = (x - c.centre[j]) * c.inverse[j];
  });
}

// Rotates every case into a triangle, the terms taken in `order`; with
// `fitted` (by position) the residuals of that fit instead of y.
Numerics::detail::LeastSquaresAccumulator Rotate(const Design& d, const Columns& c,
                                                 const std::vector<std::size_t>& order,
                                                 const std::vector<long double>* fitted = nullptr) {
  const std::size_t m = order.size();
  std::vector<std::int64_t> position(c.centre.size(), -1);
  std::vector<long double> base(m), z(m);
  for (std::size_t i = 0; i < m; ++i) {
    position[order[i]] = static_cast<std::int64_t>(i);
    base[i] = -c.centre[order[i]] * c.inverse[order[i]];
  }
  Numerics::detail::LeastSquaresAccumulator a(m);
  for (Integer k = 1; k <= d.Cases; ++k) {
    ZRow(d, c, base, position, k, z.data());
    long double y = d.Y[static_cast<std::size_t>(k)] - c.yShift;
    if (fitted)
      for (std::size_t i = 0; i < m; ++i) y -= (*fitted)[i] * z[i];
    a.Add(z.data(), y);
  }
  return a;
}

// Whether the first `terms` terms (in model order) are of full rank.
bool PrefixFullRank(const Design& d, const Columns& c, std::size_t terms) {
  std::vector<std::size_t> order;
  for (std::size_t j : c.order)
    if (j < terms) order.push_back(j);
  return Rotate(d, c, order).FullRank();
}

String ConditionText(long double condition) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1e", static_cast<double>(condition));
  return text;
}

String Pattern4(Double x) { return Platform::FormatNumber(x, "-0.0000"); }

}  // namespace

Settings SettingsFrom(const DataWindow& data, const String& response, const ModelList& rows,
                      const FitRecord& previous) {
  Settings s;
  s.Response = response;
  s.Rows = rows;
  s.Alpha = data.ConfidenceAlpha();
  s.Percentage = data.ConfidencePercentage();
  s.Previous = previous;
  return s;
}

Design GetData(const DataWindow& data, const ModelClass& model, Integer response, bool haveRows) {
  Design d;
  if (!haveRows) return d;
  const Integer p = model.Variables;
  auto present = [&](Integer v, Integer i) { return data.IsPresent(v, i); };
  // Each variable the terms name is tested once per observation, however
  // many level terms name it.
  std::vector<std::pair<Integer, bool>> named;
  for (Integer j = 1; j <= p; ++j) {
    const auto& ids = model.Variable[static_cast<std::size_t>(j)].Element;
    const auto& flags = model.Categorical[static_cast<std::size_t>(j)].Element;
    for (std::size_t f = 1; f < ids.size(); ++f) {
      std::pair<Integer, bool> v{ids[f], static_cast<bool>(flags[f])};
      if (v.first != 0 && std::find(named.begin(), named.end(), v) == named.end()) named.push_back(v);
    }
  }
  for (Integer i = 1; i <= data.Observations; ++i) {
    if (!data.InSlice(i)) continue;
    bool complete = present(response, i);
    for (std::size_t f = 0; f < named.size() && complete; ++f)
      complete = named[f].second ? !data.CategoricalText(named[f].first, i).empty() : present(named[f].first, i);
    if (complete) d.Map.push_back(i);
  }
  d.Cases = static_cast<Integer>(d.Map.size()) - 1;
  if (d.Cases == 0) return d;
  d.HasMatrix = true;
  d.Terms = p;
  d.Y.resize(static_cast<std::size_t>(d.Cases) + 1);
  {
    // At most this many values of a case are not 0: the level terms of one
    // variable are 0 but for one of them.
    std::size_t perCase = 0;
    std::vector<Integer> levelsOf;
    for (Integer j = 1; j <= p; ++j) {
      const auto& ids = model.Variable[static_cast<std::size_t>(j)].Element;
      const auto& flags = model.Categorical[static_cast<std::size_t>(j)].Element;
      if (ids.size() == 2 && flags[1] && ids[1] != 0) {
        if (std::find(levelsOf.begin(), levelsOf.end(), ids[1]) != levelsOf.end()) continue;
        levelsOf.push_back(ids[1]);
      }
      ++perCase;
    }
    // Zeros are left out only where they are most of the values.
    d.Packed = 2 * perCase < static_cast<std::size_t>(p);
    if (d.Packed) {
      d.Start.reserve(static_cast<std::size_t>(d.Cases) + 1);
      d.Column.reserve(perCase * static_cast<std::size_t>(d.Cases));
      d.Value.reserve(perCase * static_cast<std::size_t>(d.Cases));
    } else {
      d.Value.resize(static_cast<std::size_t>(p) * static_cast<std::size_t>(d.Cases));
    }
  }
  for (Integer k = 1; k <= d.Cases; ++k) {
    Integer o = d.Map[static_cast<std::size_t>(k)];
    d.Y[static_cast<std::size_t>(k)] = data.Value(response, o);
    for (Integer j = 1; j <= p; ++j) {
      const auto& ids = model.Variable[static_cast<std::size_t>(j)].Element;
      const auto& flags = model.Categorical[static_cast<std::size_t>(j)].Element;
      const auto& codes = model.Code[static_cast<std::size_t>(j)].Element;
      double w = 1;
      for (std::size_t f = 1; f < ids.size(); ++f) {
        if (ids[f] == 0) continue;
        if (flags[f]) {
          if (data.CodeOf(ids[f], o) != codes[f]) w = 0;
        } else {
          w = data.Value(ids[f], o) * w;
        }
      }
      if (!d.Packed) {
        d.Value[static_cast<std::size_t>((k - 1) * p + (j - 1))] = w;
      } else if (w != 0) {
        d.Column.push_back(static_cast<std::uint32_t>(j - 1));
        d.Value.push_back(w);
      }
    }
    if (d.Packed) d.Start.push_back(d.Value.size());
  }
  return d;
}

namespace {

// An exact fit (a residual error that is the noise of the arithmetic, or a
// response with a single value): its residual sum and variance are 0, and
// so is each estimate whose largest part of the fit over the cases lies
// within the rounding of the largest response value.
void ZeroTheNoise(Result& r) {
  const Design& d = r.Data;
  r.SSE = 0;
  r.ResidualVariance = 0;
  double largestY = 0;
  for (std::size_t k = 1; k < d.Y.size(); ++k) largestY = std::max(largestY, std::fabs(d.Y[k]));
  std::vector<double> largest(static_cast<std::size_t>(d.Terms), 0.0);
  for (Integer k = 1; k <= d.Cases; ++k)
    d.ForValues(k, [&](std::size_t j, Double x) { largest[j] = std::max(largest[j], std::fabs(x)); });
  for (std::size_t j = 0; j < largest.size(); ++j)
    if (Numerics::ZeroAtScale(r.Estimate[j + 1] * largest[j], largestY) == 0) r.Estimate[j + 1] = 0;
}

}  // namespace

Double Design::At(Integer term, Integer k) const {
  Double value = 0;
  ForValues(k, [&](std::size_t j, Double x) {
    if (static_cast<Integer>(j) == term - 1) value = x;
  });
  return value;
}

Result Compute(const DataWindow& data, const Settings& settings) {
  Result r;
  r.Response = settings.Response;
  r.ResponseId = data.ContinuousID(settings.Response);
  r.ModelEstimates.assign(settings.Rows.size(), "");
  r.AnovaRows.push_back({"Source", "df", "SS", "MS", "F", "P"});
  r.Model = ModelBuilder::GetVariables(data, settings.Rows);
  if (!r.Model.Message.empty()) {
    r.Message = r.Model.Message;
    return r;
  }
  const ModelClass& model = r.Model.Model;
  for (Integer j = 1; j <= model.Variables; ++j) r.TermRows.push_back(model.Index[static_cast<std::size_t>(j)]);
  r.Data = GetData(data, model, r.ResponseId, !settings.Rows.empty());
  const Design& d = r.Data;
  if (!d.HasMatrix) {
    r.Message = r.ResponseId == 0 ? String("Choose a response.")
                                  : "No observation in the slice has a value of " + settings.Response +
                                        " and of every variable of the model.";
    return r;
  }
  const Integer n = d.Cases;
  const Integer p = d.Terms;
  const auto up = static_cast<std::size_t>(p);

  long double ss0 = 0, mean = 0;
  for (Integer k = 1; k <= n; ++k) mean += d.Y[static_cast<std::size_t>(k)];
  mean /= n;
  long double ssm = 0;
  for (Integer k = 1; k <= n; ++k) {
    long double y = d.Y[static_cast<std::size_t>(k)];
    ss0 += y * y;
    ssm += (y - mean) * (y - mean);
  }
  r.Record.Valid = true;
  r.Record.Response = r.ResponseId;
  r.Record.Map = d.Map;
  for (Integer j = 1; j <= p; ++j) r.Record.Keys.push_back(Key(model, j));
  r.Record.Terms = p;

  if (p == 0) {
    r.AnovaRows.push_back({"Total", std::to_string(n), EasySigFigs(static_cast<double>(ss0)), "", "", ""});
    r.Record.SSE = static_cast<double>(ss0);
    return r;
  }
  if (p > n) {
    r.Message = "The model has " + std::to_string(p) + " terms but only " + std::to_string(n) +
                " complete cases: it cannot be fitted.";
    r.Record.Valid = false;
    return r;
  }

  // Centre (with the constant in the model, where most values are not 0)
  // and scale each column; two passes over the cases, row by row.
  Columns c;
  c.centre.assign(up, 0.0L);
  c.scale.assign(up, 1.0L);
  for (Integer j = 1; j <= p; ++j)
    if (c.constant == 0 && IsConstantTerm(model, j)) c.constant = j;
  std::vector<long double> sum(up, 0.0L), ss(up, 0.0L), correction(up, 0.0L);
  std::vector<Integer> nonzero(up, 0);
  for (Integer k = 1; k <= n; ++k)
    d.ForValues(k, [&](std::size_t j, Double x) {
      sum[j] += x;
      ++nonzero[j];
    });
  std::vector<bool> dense(up), centred(up);
  for (std::size_t j = 0; j < up; ++j) {
    dense[j] = 2 * nonzero[j] > n;
    centred[j] = c.constant != 0 && static_cast<Integer>(j) + 1 != c.constant && dense[j];
    if (centred[j]) c.centre[j] = sum[j] / n;
  }
  for (Integer k = 1; k <= n; ++k)
    d.ForValues(k, [&](std::size_t j, Double x) {
      const long double v = x - c.centre[j];
      ss[j] += v * v;
      correction[j] += v;
    });
  for (std::size_t j = 0; j < up; ++j) {
    if (static_cast<Integer>(j) + 1 == c.constant) continue;
    // The zeros, and the second pass's correction of the mean.
    const long double zeros = static_cast<long double>(n - nonzero[j]);
    ss[j] += zeros * c.centre[j] * c.centre[j];
    correction[j] -= zeros * c.centre[j];
    if (centred[j]) {
      c.centre[j] += correction[j] / n;
      ss[j] -= correction[j] * correction[j] / n;
    }
    c.scale[j] = std::sqrt(ss[j]);
    if (!(c.scale[j] > 0) || !std::isfinite(c.scale[j])) {
      const String& text = r.Model.Texts[j + 1];
      r.Message = c.constant != 0 ? text + " is constant over the cases used, so it is collinear with the constant."
                                  : text + " is 0 in every case used.";
      if (!std::isfinite(c.scale[j])) r.Message = text + " is too large to be fitted.";
      r.Record.Valid = false;
      return r;
    }
  }
  if (c.constant != 0) c.yShift = d.Y[1];
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t j = 0; j < up; ++j)
      if (dense[j] == (pass == 1)) c.order.push_back(j);
  c.inverse.resize(up);
  for (std::size_t j = 0; j < up; ++j) c.inverse[j] = 1 / c.scale[j];
  c.base.resize(up);
  std::vector<std::int64_t> position(up);
  for (std::size_t i = 0; i < up; ++i) {
    position[c.order[i]] = static_cast<std::int64_t>(i);
    c.base[i] = -c.centre[c.order[i]] * c.inverse[c.order[i]];
  }

  // From here on the terms are in the rotations' order (positions).
  Numerics::detail::LeastSquaresAccumulator fit = Rotate(d, c, c.order);
  if (!fit.FullRank()) {
    // The first term (in model order) that loses rank is found by halving
    // over the leading terms.
    std::size_t good = 0, bad = up;  // prefix of `good` terms full rank; of `bad` not
    while (bad - good > 1) {
      std::size_t mid = (good + bad) / 2;
      if (PrefixFullRank(d, c, mid)) good = mid;
      else bad = mid;
    }
    r.Message = r.Model.Texts[bad] + " is collinear with the terms before it.";
    r.Record.Valid = false;
    return r;
  }
  std::vector<long double> g = fit.Coefficients();
  std::vector<long double> cz = fit.InverseNormal();
  long double condition = 0;
  {
    std::vector<long double> normal = fit.Normal();
    long double a = 0, b = 0;
    for (std::size_t i = 0; i < up * up; ++i) {
      a += normal[i] * normal[i];
      b += cz[i] * cz[i];
    }
    condition = std::sqrt(std::sqrt(a) * std::sqrt(b));
  }
  if (!(condition < kConditionLimit)) {
    r.Message = "The terms are too nearly collinear for a reliable fit (the scaled design's condition number is about " +
                ConditionText(condition) + ").";
    r.Record.Valid = false;
    return r;
  }

  if (condition > kRefineAbove) {
    // Two rounds of refinement: solve for the correction from the residuals
    // of the current estimates; the second correction must be negligible.
    long double largest = 0;
    for (long double v : g) largest = std::max(largest, std::fabs(v));
    for (int round = 0; round < 2; ++round) {
      std::vector<long double> delta = Rotate(d, c, c.order, &g).Coefficients();
      long double change = 0;
      for (std::size_t j = 0; j < up; ++j) {
        change = std::max(change, std::fabs(delta[j]) / std::max(std::fabs(g[j]), 1e-6L * largest));
        g[j] += delta[j];
      }
      if (round == 1 && !(change <= kSettled)) {
        r.Message = "The terms are too nearly collinear for a reliable fit (the scaled design's condition number is about " +
                    ConditionText(condition) + ").";
        r.Record.Valid = false;
        return r;
      }
    }
  }

  // Back to the columns as given, in model order: b_j = g_j / s_j, and the
  // constant takes up the centres (b_c = g_c - sum of u_j g_j with
  // u_j = centre_j / s_j); (X X')^-1 = T Cz T' for that map T, which is the
  // scaling plus one row, so each cell costs O(1) after w = Cz u.
  std::vector<long double> gm(up), czm(up * up), u(up, 0.0L), w(up, 0.0L);
  for (std::size_t i = 0; i < up; ++i) {
    gm[c.order[i]] = g[i];
    for (std::size_t j = 0; j < up; ++j) czm[c.order[i] * up + c.order[j]] = cz[i * up + j];
  }
  const std::size_t k0 = c.constant != 0 ? static_cast<std::size_t>(c.constant - 1) : up;
  if (k0 < up)
    for (std::size_t j = 0; j < up; ++j)
      if (j != k0) u[j] = -c.centre[j] * c.inverse[j];
  long double uw = 0;
  for (std::size_t i = 0; i < up; ++i) {
    for (std::size_t j = 0; j < up; ++j) w[i] += czm[i * up + j] * u[j];
    uw += u[i] * w[i];
  }
  r.Estimate.assign(up + 1, 0.0);
  for (std::size_t j = 0; j < up; ++j) {
    long double b = gm[j] * c.inverse[j];
    if (j == k0) {
      for (std::size_t k = 0; k < up; ++k) b += u[k] * gm[k];
      b += c.yShift;
    }
    r.Estimate[j + 1] = static_cast<double>(b);
  }
  r.Covariance.Resize(p, p);
  // The diagonal stays in extended precision for the standard errors: on
  // columns of a large scale its cells are below the smallest double.
  std::vector<long double> diagonal(up);
  for (std::size_t i = 0; i < up; ++i)
    for (std::size_t j = 0; j < up; ++j) {
      long double v = czm[i * up + j] * c.inverse[i] * c.inverse[j];
      if (i == k0) v += w[j] * c.inverse[j];
      if (j == k0) v += w[i] * c.inverse[i];
      if (i == k0 && j == k0) v += uw;
      r.Covariance(static_cast<Integer>(i) + 1, static_cast<Integer>(j) + 1) = static_cast<double>(v);
      if (i == j) diagonal[i] = v;
    }

  // Fits, residuals and leverages, stored by observation; a case's
  // leverage takes only the products of its values that are not 0.
  const auto size = static_cast<std::size_t>(data.Observations) + 1;
  r.Fits.assign(size, 0.0);
  r.Residuals.assign(size, 0.0);
  r.Leverages.assign(size, 0.0);
  r.Present.assign(size, false);
  std::vector<double> czd(cz.begin(), cz.end());
  std::vector<long double> z(up);
  std::vector<std::size_t> nz;
  std::vector<double> zd, dz(up);
  nz.reserve(up);
  zd.reserve(up);
  long double sse = 0;
  for (Integer k = 1; k <= n; ++k) {
    ZRow(d, c, c.base, position, k, z.data());
    long double f = 0;
    nz.clear();
    zd.clear();
    for (std::size_t j = 0; j < up; ++j) {
      if (z[j] == 0) continue;
      f += g[j] * z[j];
      nz.push_back(j);
      zd.push_back(static_cast<double>(z[j]));
    }
    double h = 0;
    if (2 * nz.size() > up) {
      for (std::size_t j = 0; j < up; ++j) dz[j] = static_cast<double>(z[j]);
      for (std::size_t a = 0; a < up; ++a) {
        double s = 0;
        const double* row = &czd[a * up];
        for (std::size_t b = 0; b < up; ++b) s += row[b] * dz[b];
        h += dz[a] * s;
      }
    } else {
      for (std::size_t a = 0; a < nz.size(); ++a) {
        double s = 0;
        const double* row = &czd[nz[a] * up];
        for (std::size_t b = 0; b < nz.size(); ++b) s += row[nz[b]] * zd[b];
        h += zd[a] * s;
      }
    }
    long double e = (d.Y[static_cast<std::size_t>(k)] - c.yShift) - f;
    sse += e * e;
    auto o = static_cast<std::size_t>(d.Map[static_cast<std::size_t>(k)]);
    r.Fits[o] = static_cast<double>(c.yShift + f);
    r.Residuals[o] = static_cast<double>(e);
    r.Leverages[o] = h;
    r.Present[o] = true;
  }
  r.Fitted = true;
  r.WithConstant = c.constant != 0;
  r.Dfe = n - p;
  r.SSE = static_cast<double>(sse);
  // A response with a single value has no spread at all, whatever the
  // rounding of its mean.
  const bool constantResponse = r.WithConstant && std::all_of(d.Y.begin() + 1, d.Y.end(), [&](Double v) { return v == d.Y[1]; });
  r.SST = constantResponse ? 0.0 : static_cast<double>(r.WithConstant ? ssm : ss0);
  r.ModelDf = r.WithConstant ? p - 1 : p;
  r.TotalDf = r.WithConstant ? n - 1 : n;
  const bool errorDf = r.Dfe > 0;
  r.ResidualVariance = errorDf ? r.SSE / r.Dfe : kNaN;
  const double yScale = r.TotalDf > 0 ? std::sqrt(r.SST / r.TotalDf) : 0;
  r.ExactFit = errorDf && (constantResponse ||
                           Numerics::ZeroAtScale(std::sqrt(r.ResidualVariance), yScale, Numerics::kFitNoise) == 0);
  if (r.ExactFit) ZeroTheNoise(r);
  const double s = std::sqrt(r.ResidualVariance);
  r.Record.SSE = r.SSE;
  // Never below 0: the model's sum is what the fit takes from the total.
  r.SSR = std::max(0.0, Numerics::ZeroAtScale(r.SST - r.SSE, r.SST));
  if (!errorDf)
    r.Note = "No degrees of freedom are left for error: the " + std::to_string(p) + " terms fit the " +
             std::to_string(n) + " cases exactly, so there are no standard errors, tests or intervals.";

  r.StandardError.assign(up + 1, kNaN);
  for (Integer j = 1; j <= p; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    const Integer row = r.TermRows[uj - 1];
    const String& label = settings.Rows[static_cast<std::size_t>(row)].Text;
    const double bj = r.Estimate[uj];
    r.ModelEstimates[static_cast<std::size_t>(row)] = EasySigFigs(bj);
    TableRow trow{label, EasySigFigs(bj), "", "", ""};
    if (errorDf) {
      r.StandardError[uj] = static_cast<double>(std::sqrt(diagonal[uj - 1] * r.ResidualVariance));
      trow[2] = EasySigFigs(r.StandardError[uj]);
      if (!r.ExactFit) {
        double tj = bj / r.StandardError[uj];
        trow[3] = StringRoutines::TValue(tj);
        trow[4] = Numerics::PValueTable(2 * Numerics::StudentsCumulative(std::fabs(tj), r.Dfe));
      }
    }
    r.TRows.push_back(trow);
    r.XRows.push_back({label, StringRoutines::SigFigs(bj, 4), settings.Rows[static_cast<std::size_t>(row)].CurrentValue});
    r.XEditable.push_back(!Platform::SameText(label, "Constant") && !settings.Rows[static_cast<std::size_t>(row)].Categorical);
  }

  if (r.ModelDf >= 1) {
    const double msr = r.SSR / r.ModelDf;
    r.AnovaRows.push_back({"Model", std::to_string(r.ModelDf), EasySigFigs(r.SSR), EasySigFigs(msr), "", ""});
    r.AnovaRows.push_back(
        {"Error", std::to_string(r.Dfe), EasySigFigs(r.SSE), errorDf ? EasySigFigs(r.ResidualVariance) : "", "", ""});
    if (errorDf && !r.ExactFit) {
      double f = msr / r.ResidualVariance;
      r.AnovaRows[1][4] = StringRoutines::SigFigs(f, 4);
      r.AnovaRows[1][5] = Numerics::PValueTable(Numerics::FCumulative(f, r.ModelDf, r.Dfe));
    }
  }
  r.AnovaRows.push_back({"Total", std::to_string(r.TotalDf), EasySigFigs(r.SST), "", "", ""});

  r.RSquared = r.SST > 0 ? r.SSR / r.SST : kNaN;
  String line;
  if (errorDf) line = "S = " + EasySigFigs(s) + ", ";
  line += "R-Squared = " + Pattern4(r.RSquared);
  if (errorDf && r.TotalDf > 0) {
    r.AdjustedRSquared = 1 - (1 - r.RSquared) * r.TotalDf / r.Dfe;
    line += ", Adj R-Squared = " + Pattern4(r.AdjustedRSquared);
  }
  r.Summary.push_back(line);
  if (!errorDf) r.Summary.push_back(r.Note);

  // Partial F: only against a fit nested in this one, of the same response
  // on the same cases; the numerator has as many degrees of freedom as
  // terms were added.
  const FitRecord& prev = settings.Previous;
  bool nested = prev.Valid && prev.Response == r.ResponseId && prev.Map == d.Map && prev.Terms < p;
  for (std::size_t k = 0; nested && k < prev.Keys.size(); ++k)
    nested = std::find(r.Record.Keys.begin(), r.Record.Keys.end(), prev.Keys[k]) != r.Record.Keys.end();
  if (nested && errorDf && !r.ExactFit) {
    r.PartialF = true;
    r.PartialDf = p - prev.Terms;
    r.PartialSS = prev.SSE - r.SSE;
    r.PartialFValue = r.PartialSS / r.PartialDf / r.ResidualVariance;
    r.PartialP = Numerics::FCumulative(r.PartialFValue, r.PartialDf, r.Dfe);
    r.Summary.push_back("Partial F Test (from previous model) SSQ = " + EasySigFigs(r.PartialSS) +
                        ", F = " + EasySigFigs(r.PartialFValue) + ", P" + Numerics::PValueEquals(r.PartialP));
  }
  return r;
}

Intervals ShowCI(const Result& result, const ModelList& rows, Double alpha, const String& percentage) {
  Intervals out;
  out.Heading = percentage;
  if (!result.Fitted) return out;
  if (result.Dfe <= 0) {
    out.Message = result.Note;
    return out;
  }
  const Integer p = result.Data.Terms;
  std::vector<double> x0(static_cast<std::size_t>(p) + 1, 0.0);
  const ModelBuilder::ReadValue read = [&rows](Integer at, Double& v) {
    return RegressionAnalysis::ParseNumber(rows[static_cast<std::size_t>(at)].CurrentValue, v);
  };
  for (Integer k = 1; k <= p; ++k) {
    Integer row = result.TermRows[static_cast<std::size_t>(k) - 1];
    if (row < 0 || row >= static_cast<Integer>(rows.size())) {
      out.Message = "The model list has changed since the fit.";
      return out;
    }
    // Products and squares from their factors' values as typed, not from
    // the four-figure text shown for them.
    Integer failed = -1;
    if (!ModelBuilder::TermValue(rows, row, read, x0[static_cast<std::size_t>(k)], failed)) {
      out.Message = ModelBuilder::NoTermValue(rows, row, failed);
      return out;
    }
  }
  double estimate = 0, q = 0;
  for (Integer i = 1; i <= p; ++i) {
    estimate += result.Estimate[static_cast<std::size_t>(i)] * x0[static_cast<std::size_t>(i)];
    for (Integer j = 1; j <= p; ++j)
      q += x0[static_cast<std::size_t>(i)] * x0[static_cast<std::size_t>(j)] * result.Covariance(i, j);
  }
  const double t = Numerics::StudentsInverse(alpha / 2, result.Dfe);
  out.Estimate = estimate;
  out.SEMean = std::sqrt(result.ResidualVariance * q);
  out.SEPrediction = std::sqrt((1 + q) * result.ResidualVariance);
  for (auto [label, se] : {std::pair<String, double>{"CI", out.SEMean}, {"PI", out.SEPrediction}})
    out.Rows.push_back({label, EasySigFigs(estimate), EasySigFigs(se),
                        "(" + EasySigFigs(estimate - t * se) + ", " + EasySigFigs(estimate + t * se) + ")"});
  return out;
}

ResidualColumns ResidualsFor(const DataWindow& data, const Result& result) {
  ResidualColumns c;
  if (!result.Fitted || result.Dfe <= 0 || static_cast<Integer>(result.Present.size()) != data.Observations + 1) {
    c.Message = result.Fitted && result.Dfe <= 0 ? result.Note
                : !result.Fitted && !result.Message.empty()
                    ? result.Message
                    : String("There is no fit of the model to take residuals from.");
    return c;
  }
  c.Fits = result.Fits;
  c.Residuals = result.Residuals;
  c.Leverage = result.Leverages;
  c.Present = result.Present;
  c.StandardDeviation = std::sqrt(result.ResidualVariance);
  return c;
}

ResidualColumns ResidualsNow(const DataWindow& data, const Settings& settings) {
  return ResidualsFor(data, Compute(data, settings));
}

}  // namespace MultipleRegression
