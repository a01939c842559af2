# Reference values of the calculator's tests: R's dbinom(x, n, p),
# pbinom(x - 1, n, p, lower.tail = FALSE), pbinom(x, n, p), and dpois(x, l),
# ppois(x - 1, l, lower.tail = FALSE), ppois(x, l), at 40 digits with mpmath.
import mpmath as mp

mp.mp.dps = 40


def binom(x, n, p):
    p = mp.mpf(p)
    d = lambda k: mp.binomial(n, k) * p ** k * (1 - p) ** (n - k)
    lower = mp.betainc(n - x, x + 1, 0, 1 - p, regularized=True) if x < n else mp.mpf(1)
    upper = mp.betainc(x, n - x + 1, 0, p, regularized=True) if x > 0 else mp.mpf(1)
    return [mp.nstr(v, 8) for v in (d(x), upper, lower)]


def pois(x, l):
    l = mp.mpf(l)
    d = mp.exp(-l) * l ** x / mp.factorial(x)
    upper = mp.gammainc(x, 0, l, regularized=True) if x > 0 else mp.mpf(1)
    lower = mp.gammainc(x + 1, l, mp.inf, regularized=True)
    return [mp.nstr(v, 8) for v in (d, upper, lower)]


for c in [(3, 10, '0.5'), (2, 10, '0.5'), (198, 200, '0.99'), (0, 10, '0.5')]:
    print('binom', c, binom(*c))
for c in [(3, 2), (0, 5), (0, '0.5'), (160, 150)]:
    print('pois', c, pois(*c))

# n = 10^9, p = 0.5, x = n / 2: by symmetry both tails are (1 + d) / 2.
n = 10 ** 9
d = mp.exp(mp.loggamma(n + 1) - 2 * mp.loggamma(n / 2 + 1) - n * mp.log(2))
print('binom 1e9', mp.nstr(d, 8), mp.nstr((1 + d) / 2, 10))
# lambda = x = 10^9: the point probability, and the lower tail by the
# normal limit with its first correction, 1/2 + 2 / (3 sqrt(2 pi l)) + d / 2.
l = mp.mpf(10) ** 9
dp = mp.exp(-l + l * mp.log(l) - mp.loggamma(l + 1))
print('pois 1e9', mp.nstr(dp, 8), mp.nstr(mp.mpf(1) / 2 + 2 / (3 * mp.sqrt(2 * mp.pi * l)) + dp / 2, 10))

# Counts that are not whole, exactly (fractions): P(X = x) is 0, P(X >= x)
# the tail from ceil(x) and P(X <= x) the tail up to floor(x).
from fractions import Fraction
from math import ceil, comb, floor


def binom_exact(x, n, p):
    p = Fraction(p)
    d = lambda k: comb(n, k) * p ** k * (1 - p) ** (n - k) if 0 <= k <= n else Fraction(0)
    exact = d(x) if x == int(x) else Fraction(0)
    at_least = sum(d(k) for k in range(max(ceil(x), 0), n + 1))
    at_most = sum(d(k) for k in range(0, floor(x) + 1))
    return ['%.4f' % float(v) for v in (exact, at_least, at_most)]


for c in [(Fraction(27, 10), 10, '0.5'), (Fraction(-1, 2), 10, '0.5'), (Fraction(19, 2), 10, '0.5'),
          (Fraction(3, 2), 5, '0.3'), (Fraction(1, 2), 10, '0'), (Fraction(19, 2), 10, '1')]:
    print('binom exact', c, binom_exact(*c))
