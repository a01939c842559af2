#pragma once
// Logistic regression by maximum likelihood (Newton's method as iteratively
// reweighted least squares).

#include <memory>
#include <vector>

#include "numerics/matrix.h"
#include "numerics/regression.h"

namespace Numerics {

// Fits the log odds of y(i) = 1 as the combination of the terms in the rows
// of X (terms by cases: Cell(j, i) is term j of case i; add a row of ones for
// a constant). y holds 1 or 0 for cases 1 to X.Columns.
//
// Starts from all estimates 0 and stops when no estimate moves by 1e-6 or
// more in a pass; Covariance is then the inverse information matrix. The fit
// sets Diverged, and Covariance holds the information matrix of its last
// pass, when the largest change of a pass is more than 20 times that of the
// pass before, when 50 passes do not converge (the likelihood has no
// maximum: a response that takes one value, or cases that the terms separate
// completely or all but completely), when a fitted probability becomes
// exactly 0 or 1, or when an estimate is not a finite number. A term that is
// a combination of the others (or a design or response that does not fit
// together) sets Singular as well as Diverged. It always returns a record.
std::shared_ptr<RegressionSolution> LogisticRegression(const Matrix& x, const std::vector<double>& y);

}  // namespace Numerics
