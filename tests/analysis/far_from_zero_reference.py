# Reference values of far_from_zero_test.cpp: the warpbreaks data (breaks by
# wool A/B and tension L/M/H, nine per cell, in R's row order) with the
# observation number x = 1..54 as a predictor. Sums of squares and least
# squares are exact fractions, tail probabilities and quantiles 40-digit
# mpmath, written as the windows write them. The same numbers hold for the
# data plus 1e12 or 1e13 (whole numbers, so exact as doubles): every shown
# sum of squares, variance, difference and test is shift invariant.
# Run: python3 tests/analysis/far_from_zero_reference.py
import contextlib, io, os, sys
from fractions import Fraction as Fr
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
with contextlib.redirect_stdout(io.StringIO()):
    import regression_reference as R  # its helpers; its own prints are not wanted here
from mpmath import mpf, sqrt

breaks = [26,30,54,25,70,52,51,26,67,18,21,29,17,12,18,35,30,36,36,21,24,18,10,43,28,15,26,
          27,14,29,19,29,31,41,20,44,42,26,19,16,39,28,21,39,29,20,21,24,17,13,15,15,16,28]
wool = ['A'] * 27 + ['B'] * 27
tension = (['L'] * 9 + ['M'] * 9 + ['H'] * 9) * 2
n = len(breaks)
y = [Fr(v) for v in breaks]
x = [Fr(i) for i in range(1, n + 1)]
def m(f): return mpf(f.numerator) / f.denominator
def mean(v): return sum(v) / len(v)
def ss(v): c = mean(v); return sum((a - c) ** 2 for a in v)

def ptukey(q, k, df):
    # The studentized range distribution by double quadrature (slow; the
    # quantile below was found with it: 0.949680 at 3.41, 0.950500 at 3.42).
    from mpmath import quad, npdf, ncdf, gamma, exp, log
    c = exp((mpf(df) / 2) * log(df) - log(gamma(mpf(df) / 2)) - (mpf(df) / 2 - 1) * log(2))
    inner = lambda s: quad(lambda z: k * npdf(z) * (ncdf(z) - ncdf(z - q * s)) ** (k - 1), [-8, 0, 8])
    return quad(lambda s: c * s ** (df - 1) * exp(-df * s * s / 2) * inner(s), [0.3, 0.8, 1, 1.2, 2])
QTUKEY_3_51 = mpf("3.4139")  # qtukey(0.95, 3, 51), interpolated between 3.41 and 3.42

def oneway(labels, order, alpha=Fr(1, 20)):
    G = [[y[i] for i in range(n) if labels[i] == g] for g in order]
    k = len(G); ssb = sum(len(g) * (mean(g) - mean(y)) ** 2 for g in G); sse = sum(ss(g) for g in G)
    msb, mse = ssb / (k - 1), sse / (n - k); F = m(msb / mse)
    print("anova", [str(k - 1), R.sig(m(ssb)), R.sig(m(msb)), R.sig(F), R.pval(R.pf_up(F, k - 1, n - k))],
          ["Error", str(n - k), R.sig(m(sse)), R.sig(m(mse))], ["Total", str(n - 1), R.sig(m(ssb + sse))],
          "R2", R.four(m(ssb / (ssb + sse))))
    tc = R.qt_up(m(alpha) / 2, n - k)
    for i in range(k):
        for j in range(i + 1, k):
            d = m(mean(G[i]) - mean(G[j])); h = tc * sqrt(m(mse * (Fr(1, len(G[i])) + Fr(1, len(G[j])))))
            print(" individual", order[i], "-", order[j], mp_str(d), mp_str(h), mp_str(d - h), mp_str(d + h))
            if k == 3:
                h = QTUKEY_3_51 / sqrt(2) * sqrt(m(mse * (Fr(1, len(G[i])) + Fr(1, len(G[j])))))
                print(" tukey", order[i], "-", order[j], mp_str(d - h), mp_str(d + h))
    return G
def mp_str(v): return R.mp.nstr(v, 10)

print("Compare Groups by wool")
A, B = oneway(wool, "AB")
nA, nB = len(A), len(B); vA, vB = ss(A) / (nA - 1) / nA, ss(B) / (nB - 1) / nB; V = vA + vB
df = int((V * V / (vA * vA / (nA - 1) + vB * vB / (nB - 1))))  # Welch, cut to a whole number
d = m(mean(A) - mean(B)); se = sqrt(m(V)); tc = R.qt_up(mpf(1) / 40, df)
print(" t (Welch)", R.sig(d), R.sig(se), df, "(" + R.sig(d - tc * se) + ", " + R.sig(d + tc * se) + ")",
      R.tval(d / se), R.four(2 * R.pt_up(abs(d / se), df)))
print("Compare Groups by tension"); oneway(tension, "LMH")

print("Two-Way ANOVA wool by tension")
cells = {(a, b): [y[i] for i in range(n) if wool[i] == a and tension[i] == b] for a in "AB" for b in "LMH"}
cm = {key: mean(v) for key, v in cells.items()}
g = mean(y); rm = {a: mean([cm[(a, b)] for b in "LMH"]) for a in "AB"}; col = {b: mean([cm[(a, b)] for a in "AB"]) for b in "LMH"}
ssw = 27 * sum((rm[a] - g) ** 2 for a in "AB"); sst = 18 * sum((col[b] - g) ** 2 for b in "LMH")
ssi = 9 * sum((cm[(a, b)] - rm[a] - col[b] + g) ** 2 for a in "AB" for b in "LMH")
sse = sum(ss(v) for v in cells.values()); mse = sse / 48
for name, s, dfl in (("wool", ssw, 1), ("tension", sst, 2), ("Interaction", ssi, 2)):
    F = m(s / dfl / mse)
    print(" ", name, dfl, R.sig(m(s)), R.sig(m(s / dfl)), R.sig(F), R.pval(R.pf_up(F, dfl, 48)))
print("  Error 48", R.sig(m(sse)), R.sig(m(mse)), "Total 53", R.sig(m(ssw + sst + ssi + sse)))

print("Regression of breaks on x, linear and quadratic, predicted at x = 20")
r = R.lm([[1, v] for v in x], y, x0=[1, 20]); print(" ", r["coef"][1], r["anova"], "s", r["s"], "R2", r["R2"], r["predict"][1:3])
r = R.lm([[1, v, v * v] for v in x], y, x0=[1, 20, 400]); print(" ", r["coef"][1:], r["anova"], "s", r["s"], "R2", r["R2"], r["predict"][1:3])

print("Multiple Regression of breaks on x, wool:A, tension:L, tension:M")
ind = lambda labels, level: [Fr(int(v == level)) for v in labels]
wa, tl, tm = ind(wool, "A"), ind(tension, "L"), ind(tension, "M")
r = R.lm([[1, wa[i], tl[i], tm[i], x[i]] for i in range(n)], y)
print(" ", r["coef"][1:], r["anova"], "S", r["s"], "R2", r["R2"], "adj", r["adj"])

print("Summary Statistics of breaks, all and by wool")
for name, v in (("all", y), ("A", A), ("B", B)):
    k = len(v); c = mean(v); m2 = ss(v) / k; m3 = sum((a - c) ** 3 for a in v) / k; m4 = sum((a - c) ** 4 for a in v) / k
    sd = sqrt(m(ss(v) / (k - 1)))
    print(" ", name, "sd", mp_str(sd), "se", mp_str(sd / sqrt(k)), "ssq", float(ss(v)),
          "skewness", R.sig(m(m3) / m(m2) ** mpf(1.5)), "kurtosis", R.sig(m(m4 / (m2 * m2)) - 3))
sxy = sum((a - mean(x)) * (b - mean(y)) for a, b in zip(x, y)); r_ = m(sxy) / sqrt(m(ss(x) * ss(y)))
print("  covariance with x", R.sig(m(sxy / (n - 1))), "r", R.four(r_), "SE", R.four(sqrt((1 - r_ * r_) / (n - 2))))
