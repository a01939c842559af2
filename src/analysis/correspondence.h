#pragma once
// What the Correspondence window (Summarize > "Correspondence") computes:
// the decomposition of the Pearson residuals (n_ij - e_ij) / sqrt(e_ij) of
// the two-way table of two categorical variables over the slice.
//
// Rows and columns whose total is 0 are left out. The eigen problem is
// solved on the smaller cross product of the residual matrix R (R R' for
// fewer rows than columns, else R' R); its eigenvalues, largest first, are
// the squared singular values of R (they sum to the table's Pearson
// chi-square). On the solved side the coordinates of a dimension are the
// unit eigenvector (orthonormal also for tied eigenvalues; its last entry
// that is not negligible positive); on the other side the first two
// dimensions are R (or R') times that vector divided by the singular value
// (left undivided when the eigenvalue is 0), so that R v = s u. A
// dimension whose eigenvalue is 0 (the second of a table of two rows or
// two columns) does not exist: its coordinates are 0 on both sides.
//
//   variables / table                         result
//   a name that is no categorical variable,   Ok false: no map (the scree plot
//   fewer than two rows or columns kept       keeps the last eigenvalues)
//   otherwise                                 eigenvalues, row and column
//                                             coordinates of dimensions 1 and 2

#include <vector>

#include "analysis/twowaytable.h"
#include "data/datawindow.h"
#include "numerics/matrix.h"
#include "platform/types.h"

namespace Correspondence {

// The window's tabs, read from the shown tab's caption ("Plot", "Scree");
// a caption that names none is refused with std::invalid_argument.
enum class Tab { Plot, Scree };
Tab TabFromText(const String& caption);

struct Analysis {
  bool Ok = false;
  bool HasTable = false;  // both variables were found
  TwoWayTable Table;
  std::vector<String> RowLabels = std::vector<String>(1);     // kept rows, from 1
  std::vector<String> ColumnLabels = std::vector<String>(1);  // kept columns, from 1
  std::vector<Double> Eigen = std::vector<Double>(1);         // 1 .. min(k, l), descending
  Matrix CCT, CTC;
  Matrix CCTEigen;  // k rows: the row coordinates, dimension d in column d
  Matrix CTCEigen;  // l rows: the column coordinates
};

// The two variables, as the window's menus name them.
struct Settings {
  String Row;     // "Row:" (RowMenu)
  String Column;  // "Column:" (ColumnMenu)
};

Analysis Compute(const DataWindow& data, const Settings& settings);

}  // namespace Correspondence
