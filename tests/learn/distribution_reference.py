# Reference values of the distribution windows' tests, computed at 50 digits
# with mpmath as R's d/p/q functions define them. Run: python3 distribution_reference.py
import mpmath as mp

from reference_ranks import signrank_counts

mp.mp.dps = 50


def pt_upper(t, n):  # pt(t, n, lower.tail = FALSE)
    x = n / (n + t * t)
    tail = mp.betainc(n / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2
    return tail if t > 0 else 1 - tail


def pchisq_upper(x, k):  # pchisq(x, k, lower.tail = FALSE)
    return mp.gammainc(mp.mpf(k) / 2, mp.mpf(x) / 2, mp.inf, regularized=True)


def pf_upper(f, m, n):  # pf(f, m, n, lower.tail = FALSE)
    return mp.betainc(mp.mpf(n) / 2, mp.mpf(m) / 2, 0, n / (n + m * mp.mpf(f)), regularized=True)


def upper_quantile(tail, p, lo, hi):
    return mp.findroot(lambda x: tail(x) - p, (lo, hi), solver='anderson')


for t, n in [(1.5, 3), (2.228, 10), (-2.228, 10)]:
    print('pt', t, n, mp.nstr(pt_upper(mp.mpf(t), n), 10))
for x, k in [(10, 7), (5.991, 2), (0.5, 1)]:
    print('pchisq', x, k, mp.nstr(pchisq_upper(x, k), 10))
for f, m, n in [(3.1, 4, 17), (19, 2, 2)]:
    print('pf', f, m, n, mp.nstr(pf_upper(f, m, n), 10))
print('qt 0.01 25', mp.nstr(upper_quantile(lambda t: pt_upper(t, 25), mp.mpf('0.01'), 1, 4), 10))
print('qt 0.05 10', mp.nstr(upper_quantile(lambda t: pt_upper(t, 10), mp.mpf('0.05'), 1, 3), 10))
print('qchisq 0.01 15', mp.nstr(upper_quantile(lambda x: pchisq_upper(x, 15), mp.mpf('0.01'), 20, 40), 10))
print('qf 0.01 5 30', mp.nstr(upper_quantile(lambda f: pf_upper(f, 5, 30), mp.mpf('0.01'), 2, 6), 10))
print('qchisq 0.05 2', mp.nstr(-2 * mp.log(mp.mpf('0.05')), 10))
print('qf 0.05 2 2', mp.nstr(upper_quantile(lambda f: pf_upper(f, 2, 2), mp.mpf('0.05'), 10, 30), 10))

# Curve heights: dnorm, dt, dchisq, df at chosen x.
print('dt 0.5 4', mp.nstr(mp.gamma(2.5) / (mp.sqrt(4 * mp.pi) * mp.gamma(2)) * (1 + mp.mpf(0.25) / 4) ** -2.5, 12))
for x, k in [(5, 3), (2, 2)]:
    k = mp.mpf(k)
    print('dchisq', x, k, mp.nstr(x ** (k / 2 - 1) * mp.exp(-mp.mpf(x) / 2) / (2 ** (k / 2) * mp.gamma(k / 2)), 12))
for x, m, n in [(1, 4, 17), (10, 2, 2)]:
    m, n = mp.mpf(m), mp.mpf(n)
    print('df', x, m, n, mp.nstr(mp.gamma((m + n) / 2) * (m / n) ** (m / 2) * mp.mpf(x) ** (m / 2 - 1) /
                                (mp.gamma(m / 2) * mp.gamma(n / 2) * (1 + m * x / n) ** ((m + n) / 2)), 12))

# ---- Discrete charts: bars (dbinom, dpois, dsignrank, dwilcox) and the
# totals of selected bars, exact and by the normal approximation (pnorm
# differences over each bar's value +- 0.5).
from fractions import Fraction
from math import comb


def approx(values, mu, sigma):
    return sum(mp.ncdf((v + 0.5 - mu) / sigma) - mp.ncdf((v - 0.5 - mu) / sigma) for v in values)


print('dbinom(0:7, 7, 0.3)', [mp.nstr(comb(7, k) * mp.mpf('0.3') ** k * mp.mpf('0.7') ** (7 - k), 12) for k in range(8)])
print('binom 10 .5 bar 5', mp.nstr(comb(10, 5) / mp.mpf(1024), 6), mp.nstr(approx([5], 5, mp.sqrt(2.5)), 6))
print('binom 10 .5 all', mp.nstr(approx(range(11), 5, mp.sqrt(2.5)), 6))
print('dpois(0:4, 2.5)', [mp.nstr(mp.exp(-2.5) * mp.mpf(2.5) ** k / mp.factorial(k), 12) for k in range(5)])
print('pois 5 bar 5', mp.nstr(mp.exp(-5) * 5 ** 5 / mp.factorial(5), 6))
print('pois 10 0:20', mp.nstr(sum(mp.exp(-10) * mp.mpf(10) ** k / mp.factorial(k) for k in range(21)), 6))
print('pois 5 bar 5 approx', mp.nstr(approx([5], 5, mp.sqrt(5)), 6))




c10 = signrank_counts(10)
print('psignrank(8, 10)', Fraction(sum(c10[:9]), 2 ** 10), mp.nstr(sum(c10[:9]) / mp.mpf(1024), 6),
      mp.nstr(approx(range(9), 27.5, mp.sqrt(mp.mpf(10 * 11 * 21) / 24)), 6))
print('dsignrank(0:10, 4) * 16', signrank_counts(4))
print('dsignrank max n10', Fraction(max(c10), 1024), c10.index(max(c10)))


def wilcox_counts(m, n):  # counts of the Mann-Whitney u, 0 to m n
    from itertools import combinations
    c = [0] * (m * n + 1)
    for s in combinations(range(1, m + n + 1), m):
        c[sum(s) - m * (m + 1) // 2] += 1
    return c


print('dwilcox(0:4, 2, 2) * 6', wilcox_counts(2, 2), mp.nstr(approx([5], 5, mp.sqrt(mp.mpf(5) / 3)), 6))
print('dwilcox(0:6, 2, 3) * 10', wilcox_counts(2, 3))
