// Symmetric eigen decomposition of the correlation matrix of 100 variables,
// as the principal components window asks for it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numerics/matrix.h"

namespace {

// Each variable after the first adds half of the one before it to fresh noise, so neighbours
// correlate at about 0.5 and the matrix is well away from the identity. The fixed seed makes it
// the same on every run.
Matrix CorrelationMatrix(int p, int n) {
  std::mt19937 generator(7);
  std::normal_distribution<double> normal;
  std::vector<std::vector<double>> x(p, std::vector<double>(n));
  for (int j = 0; j < p; ++j)
    for (int k = 0; k < n; ++k) x[j][k] = normal(generator) + (j > 0 ? 0.5 * x[j - 1][k] : 0.0);
  // Centring each column and dividing by the root of its sum of squares gives it length 1. The
  // plain dot products below are then the correlations, with 1 on the diagonal up to rounding.
  for (auto& column : x) {
    double mean = 0, ss = 0;
    for (double v : column) mean += v / n;
    for (double& v : column) {
      v -= mean;
      ss += v * v;
    }
    for (double& v : column) v /= std::sqrt(ss);
  }
  Matrix c(p, p);
  for (int a = 0; a < p; ++a)
    for (int b = 0; b < p; ++b) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += x[a][k] * x[b][k];
      // Cell counts from 1, the vectors from 0.
      c.Cell(a + 1, b + 1) = s;
    }
  return c;
}

void BM_JacobiCorrelation100(benchmark::State& state) {
  const Matrix c = CorrelationMatrix(100, 300);
  std::vector<double> values;
  for (auto _ : state) {
    Matrix m = c.Copy();  // a fresh object, so nothing is reused
    m.Jacobi(values);
    benchmark::DoNotOptimize(values.data());
  }
}
BENCHMARK(BM_JacobiCorrelation100)->Unit(benchmark::kMillisecond);

void BM_JacobiAndEigenmatrix100(benchmark::State& state) {
  const Matrix c = CorrelationMatrix(100, 300);
  std::vector<double> values;
  for (auto _ : state) {
    Matrix m = c.Copy();
    m.Jacobi(values);
    // Eigenmatrix takes the eigenvalues that Jacobi has just filled in, so the order of the two
    // calls matters.
    Matrix vectors = m.Eigenmatrix(values);
    benchmark::DoNotOptimize(vectors.Cell(1, 1));
  }
}
BENCHMARK(BM_JacobiAndEigenmatrix100)->Unit(benchmark::kMillisecond);

}  // namespace
