# Expected rows of the printed statistical tables, from R's definitions:
# pnorm, pt(t, 4), pf(f, 1, 27), pchisq(x, 2) upper tails; qt, qf(p, 1, r),
# qchisq, qf(p, n, d) upper quantiles; sqrt(2) * qt(1 - p/2, d) for the
# studentized range of two groups; dbinom and pbinom(x - 1, n, p,
# lower.tail = FALSE); the signed-rank and rank-sum critical values as the
# smallest c with psignrank(c - 1, n, lower.tail = FALSE) <= p (pwilcox for
# the rank sum), and Spearman's rho by enumerating the permutations. Cells
# are rounded half away from zero from the exact value (50 digits), or, for
# the closed forms of "17-1" and "17-2", from the double that the same
# arithmetic gives. Prints C++ string literals; CR ends every line.
import itertools
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction
from math import comb

import mpmath as mp

from reference_ranks import signrank_counts

mp.mp.dps = 50


def fmt(v, decimals, lead=True):
    q = Decimal(1).scaleb(-decimals)
    s = str((Decimal(str(v)) if isinstance(v, (mp.mpf,)) else Decimal(v)).quantize(q, rounding=ROUND_HALF_UP))
    if not lead and s.startswith('0'):
        s = s[1:]
    return s


def mpd(v):  # an mpf as an exact decimal to 40 digits
    return Decimal(mp.nstr(v, 40, min_fixed=-100, max_fixed=100))


def cell3(v):
    return fmt(mpd(v) if isinstance(v, mp.mpf) else Decimal(v), 3, lead=False)


def pnorm_upper(z):
    return mp.ncdf(-z)


def pt_upper(t, n):
    x = n / (n + t * t)
    tail = mp.betainc(mp.mpf(n) / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2
    return tail if t > 0 else (mp.mpf(1) / 2 if t == 0 else 1 - tail)


def pf_upper(f, m, n):
    if f == 0:
        return mp.mpf(1)
    return mp.betainc(mp.mpf(n) / 2, mp.mpf(m) / 2, 0, n / (n + m * mp.mpf(f)), regularized=True)


def pchisq_upper(x, k):
    return mp.gammainc(mp.mpf(k) / 2, mp.mpf(x) / 2, mp.inf, regularized=True)


def root(tail, p, lo, hi):
    # bisection on a decreasing tail, to 45 digits
    lo, hi = mp.mpf(lo), mp.mpf(hi)
    while tail(hi) > p:
        hi *= 2
    for _ in range(170):
        mid = (lo + hi) / 2
        if tail(mid) > p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def line(s):
    print('    "' + s.replace('\\', '\\\\') + '\\r"')


def grid_row(label, cells):
    return label + ' ' + ''.join('& ' + c + ' ' for c in cells) + '\\\\'


print('// Z rows 1.9 and 3.9')
for i in (19, 39):
    line(grid_row(fmt(Decimal(i) / 10, 1), [cell3(pnorm_upper(mp.mpf(i) / 10 + mp.mpf(j) / 100)) for j in range(10)]))
print('// Tdf rows 0.0 and 2.7')
for i in (0, 27):
    line(grid_row(fmt(Decimal(i) / 10, 1), [cell3(pt_upper(mp.mpf(i) / 10 + mp.mpf(j) / 100, 4)) for j in range(10)]))
print('// Fdf rows 4 and 19')
for i in (4, 19):
    line(grid_row(str(i), [cell3(pf_upper(mp.mpf(i) + mp.mpf(j) / 10, 1, 27)) for j in range(10)]))
print('// Chidf rows 0 and 5')
for i in (0, 5):
    line(grid_row(str(i), [cell3(pchisq_upper(mp.mpf(i) + mp.mpf(j) / 10, 2)) for j in range(10)]))
print('// 18-1, 17-1, 17-2 bodies')
for name, f in [('18-1', lambda x: pnorm_upper((mp.mpf(x) - 167) / mp.mpf('6.6'))),
                ('17-1', lambda x: 1 - (float(x) - 150) / 40),
                ('17-2', lambda x: 0.5 * (190 - float(x)) * 0.05 * (190 - float(x)) / 20 if x >= 170
                 else 0.5 + (0.5 - 0.5 * (float(x) - 150) * 0.05 * (float(x) - 150) / 20))]:
    print('//', name)
    for i in range(15, 19):
        line(grid_row(str(10 * i), [cell3(f(10 * i + j)) for j in range(10)]))


def crit(v, r):
    d = mpd(v)
    if d > 1000 and r <= 30:
        return fmt(d, 0)
    return fmt(d, 1) if d > 100 else fmt(d, 2) if d > 10 else fmt(d, 3)


plist = ['.25', '.10', '.05', '.025', '.01', '.005', '.001', '.0005', '.0001']
print('// T rows 10, 30, 40 and 100, F1 rows 2 and 27')
for r in (10, 30, 40, 100):
    line(grid_row(str(r), [crit(root(lambda t: pt_upper(t, r), mp.mpf(p), 0, 1), r) for p in plist]))
for r in (2, 27):
    line(grid_row(str(r), [crit(root(lambda f: pf_upper(f, 1, r), mp.mpf(p), 0, 1), r) for p in plist]))
print('// Chi rows 30 and 100')
for r in (30, 100):
    line(grid_row(str(r), [crit(root(lambda x: pchisq_upper(x, r), mp.mpf(p), 0, 1), r)
                           for p in ['.975', '.95', '.25', '.10', '.05', '.025', '.01', '.005', '.001']]))


def group_cell(v):
    d = mpd(v)
    return fmt(d, 0) if d > 100 else fmt(d, 1) if d > 10 else fmt(d, 2) if d > 1 else fmt(d, 3)


print('// F group d = 12')
for m, p in enumerate(['.100', '.050', '.010', '.001']):
    lead = '12 & ' if m == 0 else '& '
    line(lead + grid_row(p, [group_cell(root(lambda f: pf_upper(f, n, 12), mp.mpf(p), 0, 1)) for n in range(1, 10)]))
print('// Q, two groups: sqrt(2) qt(1 - p/2, d), d = 2 to 30, p = .05 and .01')
for p in ('.05', '.01'):
    print('{' + ', '.join('"' + group_cell(mp.sqrt(2) * root(lambda t: pt_upper(t, d), mp.mpf(p) / 2, 0, 1)) + '"'
                          for d in range(2, 31)) + '},')

print('// BinomialCumulative group n = 15')
probs = ['.01', '.05', '.10', '.15', '.20', '.25', '.30', '.40', '.50']
for x in range(1, 16):
    cells = []
    for p in probs:
        pf = Fraction(p)
        v = sum(comb(15, k) * pf ** k * (1 - pf) ** (15 - k) for k in range(x, 16))
        c = fmt(Decimal(v.numerator) / Decimal(v.denominator), 3, lead=False)
        cells.append('' if c == '.000' else c)
    line(('15 & ' if x == 1 else '& ') + grid_row(str(x), cells))




def upper_critical(counts, p):  # smallest c with P(X >= c) <= p, or '' when none
    total = sum(counts)
    tail = 0
    best = None
    for c in range(len(counts) - 1, -1, -1):
        tail += counts[c]
        if Fraction(tail, total) <= Fraction(p):
            best = c
        else:
            break
    return '' if best is None else str(best)


print('// SignedRank rows 2 to 25')
for n in range(2, 26):
    c = signrank_counts(n)
    line(grid_row(str(n), [upper_critical(c, p) for p in plist]))


def ranksum_counts(m, n):  # counts by rank sum w from 0
    # number of m-subsets of 1..m+n with each sum, by dynamic programming
    N = m + n
    top = m * (m + 1) // 2 + m * n
    table = [[0] * (top + 1) for _ in range(m + 1)]
    table[0][0] = 1
    for r in range(1, N + 1):
        for k in range(min(r, m), 0, -1):
            for s in range(top, r - 1, -1):
                table[k][s] += table[k - 1][s - r]
    return table[m]


print('// Wilcoxon body')
for n2 in range(2, 11):
    for k, p in enumerate(['.100', '.050', '.010', '.001']):
        lead = str(n2) + ' & ' if k == 0 else '& '
        line(lead + grid_row(p, [upper_critical(ranksum_counts(n1, n2), p) for n1 in range(2, 11)]))
    line('\\hline')


def sigfigs4(x):
    # four significant figures, trailing zeros kept, as the program's EasySigFigs
    if x == 0:
        return '0'
    d = Decimal(x.numerator) / Decimal(x.denominator)
    e = d.adjusted()
    return str(d.quantize(Decimal(1).scaleb(e - 3), rounding=ROUND_HALF_UP))


print('// Rho rows 2 to 9, by enumeration')
for n in range(2, 10):
    counts = {}
    for perm in itertools.permutations(range(n)):
        s = sum((i - perm[i]) ** 2 for i in range(n))
        counts[s] = counts.get(s, 0) + 1
    total = sum(counts.values())
    M = n * (n * n - 1) // 3
    cells = []
    for p in plist:
        s = 2 * int(Decimal(M / 4).quantize(Decimal(1), rounding=ROUND_HALF_UP))
        while s <= M and Fraction(sum(v for k, v in counts.items() if k >= s), total) >= Fraction(p):
            s += 2
        cells.append('' if s > M else sigfigs4(1 - Fraction(6 * s, n ** 3 - n)))
    line(grid_row(str(n), cells))

# Rho above nine ranks: the Edgeworth series of AS 89 that R's
# cor.test(method = "spearman") uses there (prho, lower.tail = FALSE),
# P(S >= s) for even s.
def prho_edgeworth(n, s):
    c = [0.2274, 0.2531, 0.1745, 0.0758, 0.1033, 0.3932, 0.0879, 0.0151, 0.0072, 0.0831, 0.0131, 4.6e-4]
    b = mp.mpf(1) / n
    x = (6 * (mp.mpf(s) - 1) * b / (n * n - 1) - 1) * mp.sqrt(1 / b - 1)
    y = x * x
    u = x * b * (c[0] + b * (c[1] + c[2] * b) + y * (-c[3] + b * (c[4] + c[5] * b) - y * b * (
        c[6] + c[7] * b - y * (c[8] - c[9] * b + y * b * (c[10] - c[11] * y)))))
    return min(max(u / mp.exp(y / 2) + mp.ncdf(-x), 0), 1)


print('// Rho rows 10 and 30, by the Edgeworth series')
for n in (10, 30):
    M = n * (n * n - 1) // 3
    cells = []
    for p in plist:
        s = 2 * int(Decimal(M / 4).quantize(Decimal(1), rounding=ROUND_HALF_UP))
        while s <= M and prho_edgeworth(n, s) >= mp.mpf(p):
            s += 2
        cells.append('' if s > M else sigfigs4(1 - Fraction(6 * s, n ** 3 - n)))
    line(grid_row(str(n), cells))
