#pragma once
// Exact null distributions of the two Wilcoxon statistics for untied ranks,
// their upper tails and upper critical values.
//
// A distribution is a Double array indexed by the value of the statistic
// from 0, holding probabilities:
//  - signed rank, n non-zero differences: indices 0 to n(n+1)/2, entry t
//    being P(T = t), T the sum of the ranks with a positive sign;
//  - rank sum, samples of sizes m (the first) and n: indices 0 to
//    m n + m(m+1)/2, entry w being P(W = w), W the sum of the first sample's
//    ranks among the m + n pooled observations (entries below m(m+1)/2 are 0).
//
// SignedRank is the upper tail with the bound included, P(T >= t); the
// inverses return the smallest c with P(X >= c) <= p, or -1 when there is
// none.

#include <vector>

#include "platform/types.h"

namespace Numerics {

// The rank-sum distribution by visiting every set of m ranks among m + n.
// Its cost is (m + n choose m); WilcoxonClass scales further.
void Wilcoxon(Integer m, Integer n, std::vector<Double>& dist);

// One counting step of Wilcoxon: rank r is taken, k ranks (r included) are
// still to be chosen from r to N, s is the sum of those chosen before.
void WilcoxonSum(Integer N, Integer r, Integer k, Integer s, std::vector<Double>& dist);

// The signed-rank distribution for n >= 1 (n = 0 gives the single entry 1).
// Above kSignedRankLimit the array would take gigabytes and minutes; dist is
// then the single entry NaN.
void SignedRankDistribution(Integer n, std::vector<Double>& dist);
inline constexpr Integer kSignedRankLimit = 2000;

// P(T >= t), t included: 1 for t <= 0, 0 above n(n+1)/2.
Double SignedRank(Integer n, Integer t);

// Smallest c with P(T >= c) <= p from a signed-rank array (read through its
// lower tail and its symmetry); -1 when none, 0 for p >= 1.
Integer SignedRankInverse(Double p, const std::vector<Double>& dist);

// Smallest c with P(W >= c) <= p from a rank-sum array; -1 when none, 0 for
// p >= 1.
Integer WilcoxonInverse(Double p, const std::vector<Double>& dist);

}  // namespace Numerics

// The rank-sum distribution by counting with a memo table: the number of
// rank sets with each Mann-Whitney count u (the rank sum minus m(m+1)/2).
// Counts are exact 64-bit integers while m + n <= 66, where none can exceed
// (m + n choose m) < 2^63; for larger samples Tarnholt gives the count
// rounded from double precision (saturating at the Integer range) and
// Distribution computes the probabilities directly in double precision.
class WilcoxonClass {
 public:
  virtual ~WilcoxonClass() = default;

  // Sets n1 = m and n2 = n and sizes the memo table.
  virtual void Constructor(Integer m, Integer n);
  // The number of the (m + n choose m) rank sets of a sample of size m among
  // m + n whose Mann-Whitney count is u (-1 when m n is beyond
  // kDistributionLimit and m + n beyond kExactLimit).
  virtual Integer Tarnholt(Integer u, Integer m, Integer n);
  // Resizes dist and fills it with the rank-sum distribution for sizes n1
  // (the first sample) and n2. Samples with n1 n2 above kDistributionLimit
  // would need more memory than a window can use: dist is then the single
  // entry NaN.
  virtual void Distribution(std::vector<Double>& dist);

  static constexpr Integer kExactLimit = 66;
  static constexpr Integer kDistributionLimit = 50000000;

  // Memo of counts by (u, smaller size, larger size), 0 while unknown;
  // stored flat, u fastest.
  std::vector<Integer> T;
  Integer n1 = 0;
  Integer n2 = 0;

 private:
  Integer tableU_ = 0;
  Integer tableSmall_ = 0;
  Integer tableLarge_ = 0;
  void SizeTable(Integer u, Integer small, Integer large);
};
