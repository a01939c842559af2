#include "analysis/correspondence.h"

#include <cmath>
#include <utility>

#include "numerics/counttests.h"
#include "numerics/optiontext.h"
#include "platform/paintguard.h"

namespace Correspondence {

namespace {

// The first two dimensions of the side not solved: the product of the
// residuals (rows of `residuals` the solved side's categories) with the unit
// vectors, divided by the singular value.
Matrix Derived(const Matrix& residuals, const Matrix& vectors, const std::vector<Double>& eigen) {
  const Integer solved = residuals.Rows;
  const Integer other = residuals.Columns;
  Matrix out(other, 2);
  for (Integer d = 1; d <= 2; ++d) {
    const Double lambda = eigen[static_cast<std::size_t>(d)];
    for (Integer b = 1; b <= other; ++b) {
      Double sum = 0;
      for (Integer a = 1; a <= solved; ++a) sum += residuals.Cell(a, b) * vectors.Cell(a, d);
      out.Cell(b, d) = lambda > 0 ? sum / std::sqrt(lambda) : sum;
    }
  }
  return out;
}

// A dimension whose eigenvalue is 0 is no dimension of the table: a table
// of two rows has one, and the unit vector Jacobi hands out for the zero
// eigenvalue there is the square roots of the row proportions, which
// would place every category at once on a second axis that does not
// exist. Its coordinates are 0 on both sides, so that the map shows such
// categories on the dimensions that exist.
void ClearMissingDimensions(Analysis& out) {
  for (Integer d = 1; d < static_cast<Integer>(out.Eigen.size()); ++d) {
    if (out.Eigen[static_cast<std::size_t>(d)] != 0) continue;
    for (Matrix* m : {&out.CCTEigen, &out.CTCEigen})
      if (d <= m->Columns)
        for (Integer a = 1; a <= m->Rows; ++a) m->Cell(a, d) = 0;
  }
}

}  // namespace

Analysis Compute(const DataWindow& data, const Settings& settings) {
  Platform::NotInPaint("Correspondence::Compute");
  Analysis out;
  const Integer r = data.CategoricalID(settings.Row);
  const Integer c = data.CategoricalID(settings.Column);
  if (r <= 0 || c <= 0) return out;
  out.HasTable = true;
  out.Table.TwoWayTableData(data, r, c, 0);
  const TwoWayTable& t = out.Table;
  std::vector<Integer> rows, columns;
  for (Integer i = 1; i <= t.Sums.Rows; ++i)
    if (t.RowTotal[static_cast<std::size_t>(i)] > 0) {
      rows.push_back(i);
      out.RowLabels.push_back(t.Row[static_cast<std::size_t>(i)]);
    }
  for (Integer j = 1; j <= t.Sums.Columns; ++j)
    if (t.ColumnTotal[static_cast<std::size_t>(j)] > 0) {
      columns.push_back(j);
      out.ColumnLabels.push_back(t.Column[static_cast<std::size_t>(j)]);
    }
  const Integer k = static_cast<Integer>(rows.size());
  const Integer l = static_cast<Integer>(columns.size());
  if (k < 2 || l < 2) return out;

  Matrix residuals(k, l), transpose(l, k);
  for (Integer a = 1; a <= k; ++a) {
    const Integer i = rows[static_cast<std::size_t>(a - 1)];
    for (Integer b = 1; b <= l; ++b) {
      const Integer j = columns[static_cast<std::size_t>(b - 1)];
      const Double e = Numerics::IndependenceExpected(t.RowTotal[static_cast<std::size_t>(i)],
                                                      t.ColumnTotal[static_cast<std::size_t>(j)], t.TotalSum);
      const Double value = (t.Sums.Cell(i, j) - e) / std::sqrt(e);
      residuals.Cell(a, b) = value;
      transpose.Cell(b, a) = value;
    }
  }
  // Only the cross product of the shorter side is made: the eigenvectors
  // come from it, and the other side's are derived. The longer side's would
  // be a matrix of its levels squared (20 GB for an id of 50,000 levels by
  // a factor of three), which nothing reads.
  if (k < l) out.CCT = residuals.MultiplyByTranspose();
  else out.CTC = transpose.MultiplyByTranspose();
  if (k < l) {
    out.CCT.Jacobi(out.Eigen);
    out.CCTEigen = out.CCT.Eigenmatrix(out.Eigen);
    out.CTCEigen = Derived(residuals, out.CCTEigen, out.Eigen);
  } else {
    out.CTC.Jacobi(out.Eigen);
    out.CTCEigen = out.CTC.Eigenmatrix(out.Eigen);
    out.CCTEigen = Derived(transpose, out.CTCEigen, out.Eigen);
  }
  ClearMissingDimensions(out);
  out.Ok = true;
  return out;
}

Tab TabFromText(const String& caption) {
  static constexpr std::pair<const char*, Tab> options[] = {{"Plot", Tab::Plot}, {"Scree", Tab::Scree}};
  return Numerics::OptionFromText(caption, options, "tab of the correspondence window");
}

}  // namespace Correspondence
