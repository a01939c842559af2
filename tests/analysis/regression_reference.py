# Reference values of the Regression and Multiple Regression window tests
# (regression_window_test.cpp, multipleregression_window_test.cpp): least
# squares solved exactly in fractions, standard errors, t and F tail
# probabilities and t quantiles in 40-digit arithmetic with mpmath, then
# written as the windows write them (four significant figures, t with two
# decimals, P with four). Run: python3 tests/analysis/regression_reference.py.
# The tests hold the printed texts; each names the R call that gives them.
from fractions import Fraction as Fr
from decimal import Decimal, ROUND_HALF_UP
from mpmath import mp, mpf, betainc, sqrt, findroot, floor, log10, fabs
mp.dps = 40

def pt_up(t, df):
    t = mpf(t); x = df / (df + t * t)
    h = betainc(mpf(df) / 2, mpf(1) / 2, 0, x, regularized=True) / 2
    return h if t >= 0 else 1 - h
def qt_up(p, df): return findroot(lambda t: pt_up(t, df) - p, 2)
def pf_up(f, d1, d2): return betainc(mpf(d2) / 2, mpf(d1) / 2, 0, d2 / (d2 + d1 * mpf(f)), regularized=True)

def sig(x, figures=4):
    x = mpf(x)
    if x == 0: return "0"
    e = int(floor(log10(fabs(x)))); k = e - figures + 1
    d = Decimal(mp.nstr(fabs(x), 50, strip_zeros=False)).scaleb(-k).quantize(Decimal(1), ROUND_HALF_UP)
    if len(str(d)) > figures: k += 1; d = Decimal(mp.nstr(fabs(x), 50)).scaleb(-k).quantize(Decimal(1), ROUND_HALF_UP)
    v = d.scaleb(k)
    s = format(v.quantize(Decimal(1).scaleb(min(k, 0))), 'f')
    return ("-" if x < 0 else "") + s
def sigpm(x): s = sig(x); return s if s == "0" or s.startswith("-") else "+" + s
def tval(x): return format(Decimal(mp.nstr(mpf(x), 40)).quantize(Decimal("0.01"), ROUND_HALF_UP), 'f')
def pval(p): return "<0.0001" if p < mpf("0.0001") else format(Decimal(mp.nstr(p, 40)).quantize(Decimal("0.0001"), ROUND_HALF_UP), 'f')
def four(x): return format(Decimal(mp.nstr(mpf(x), 40)).quantize(Decimal("0.0001"), ROUND_HALF_UP), 'f')

def solve(A, b):
    n = len(A); M = [row[:] + [b[i]] for i, row in enumerate(A)]
    for c in range(n):
        p = next(r for r in range(c, n) if M[r][c] != 0); M[c], M[p] = M[p], M[c]
        for r in range(n):
            if r != c and M[r][c] != 0:
                f = M[r][c] / M[c][c]; M[r] = [a - f * q for a, q in zip(M[r], M[c])]
    return [M[i][n] / M[i][i] for i in range(n)]
def inverse(A):
    n = len(A); cols = [solve(A, [Fr(int(i == j)) for i in range(n)]) for j in range(n)]
    return [[cols[j][i] for j in range(n)] for i in range(n)]

def lm(X, y, constant=True, x0=None, alpha=Fr(1, 20)):
    n, p = len(y), len(X[0])
    XtX = [[sum(X[k][i] * X[k][j] for k in range(n)) for j in range(p)] for i in range(p)]
    Xty = [sum(X[k][i] * y[k] for k in range(n)) for i in range(p)]
    b = solve(XtX, Xty); Q = inverse(XtX)
    fit = [sum(b[j] * X[k][j] for j in range(p)) for k in range(n)]
    sse = sum((y[k] - fit[k]) ** 2 for k in range(n)); dfe = n - p
    ybar = sum(y) / n
    sst = sum((v - ybar) ** 2 for v in y) if constant else sum(v * v for v in y)
    dft = n - 1 if constant else n; dfm = dft - dfe; ssm = sst - sse
    s2 = mpf(sse.numerator) / sse.denominator / dfe; tc = qt_up(mpf(alpha.numerator) / alpha.denominator / 2, dfe)
    rows = []
    for j in range(p):
        bj = mpf(b[j].numerator) / b[j].denominator; se = sqrt(s2 * mpf(Q[j][j].numerator) / Q[j][j].denominator)
        t = bj / se
        rows.append([sig(bj), sig(se), tval(t), pval(2 * pt_up(abs(t), dfe)), "(" + sig(bj - tc * se) + "," + sig(bj + tc * se) + ")"])
    F = (mpf(ssm.numerator) / ssm.denominator / dfm) / s2 if dfm else mpf(0)
    out = {"coef": rows, "b": [mp.nstr(mpf(v.numerator) / v.denominator, 17) for v in b],
           "anova": [[str(dfm), sig(mpf(ssm.numerator) / ssm.denominator), sig(mpf(ssm.numerator) / ssm.denominator / max(dfm, 1)), sig(F), pval(pf_up(F, dfm, dfe)) if dfm else ""],
                     [str(dfe), sig(mpf(sse.numerator) / sse.denominator), sig(s2)], [str(dft), sig(mpf(sst.numerator) / sst.denominator)]],
           "s": sig(sqrt(s2)), "R2": four(mpf(ssm.numerator) / ssm.denominator / (mpf(sst.numerator) / sst.denominator)),
           "sse": sse, "adj": four(1 - (1 - mpf(ssm.numerator) / ssm.denominator / (mpf(sst.numerator) / sst.denominator)) * dft / dfe)}
    if x0 is not None:
        m = sum(b[j] * x0[j] for j in range(p)); q = sum(x0[i] * x0[j] * Q[i][j] for i in range(p) for j in range(p))
        m = mpf(m.numerator) / m.denominator; q = mpf(q.numerator) / q.denominator
        sem, sep = sqrt(s2 * q), sqrt(s2 * (1 + q))
        out["predict"] = [sig(m), sig(sem), sig(sep), "(" + sig(m - tc * sem) + "," + sig(m + tc * sem) + ")",
                          "(" + sig(m - tc * sep) + "," + sig(m + tc * sep) + ")"]
    return out

x = [Fr(i) for i in range(1, 11)]
y = [Fr(v) for v in "2.3 4.1 6.2 7.9 10.4 11.8 14.5 15.9 18.2 20.1".split()]
z = [Fr(v) for v in [5, 3, 8, 1, 9, 2, 7, 4, 6, 10]]
g = "a b a c a b a c b a".split()
half = Fr(11, 2)

for name, degree in [("Quadratic", 2), ("Cubic", 3), ("Quartic", 4)]:
    # summary(lm(y ~ poly(x, degree, raw = TRUE))); predict(..., data.frame(x = 5.5), interval = ...)
    r = lm([[v ** k for k in range(degree + 1)] for v in x], y, x0=[half ** k for k in range(degree + 1)])
    print(name, r["coef"], r["anova"], "s", r["s"], "R2", r["R2"], r["predict"])
# summary(lm(y ~ x + 0))
r = lm([[v] for v in x], y, constant=False, x0=[half])
print("Origin", r["coef"], r["anova"], "s", r["s"], "R2", r["R2"], r["predict"])
r99 = lm([[1, v] for v in x], y, x0=[1, half], alpha=Fr(1, 100))
print("Linear 99%", r99["coef"], r99["predict"])

ga = [Fr(int(v == "a")) for v in g]
gb = [Fr(int(v == "b")) for v in g]
# summary(lm(y ~ x * z)); predict(fit, data.frame(x = 2, z = 5), interval = ...)
r = lm([[1, x[k], z[k], x[k] * z[k]] for k in range(10)], y, x0=[1, 2, 5, 10])
print("x*z", r["coef"], r["anova"], "S", r["s"], r["R2"], r["adj"], r["predict"])
small = lm([[1, x[k], z[k]] for k in range(10)], y)
sF = (small["sse"] - r["sse"]) / (r["sse"] / 6)
sFm = mpf(sF.numerator) / sF.denominator
# anova(lm(y ~ x + z), lm(y ~ x * z))
print("partial x*z", sig(mpf((small["sse"] - r["sse"]).numerator) / (small["sse"] - r["sse"]).denominator), sig(sFm), four(pf_up(sFm, 1, 6)))
# summary(lm(y ~ x + I(x^2)))
r = lm([[1, x[k], x[k] ** 2] for k in range(10)], y)
print("x^2", r["coef"])
# summary(lm(y ~ x + ga + x:ga)) with ga the indicator of g == "a"; predict at x = 4, g = "a"
r = lm([[1, x[k], ga[k], x[k] * ga[k]] for k in range(10)], y, x0=[1, 4, 1, 4])
print("x*g:a", r["coef"], r["anova"], "S", r["s"], r["R2"], r["adj"], r["predict"])
# summary(lm(y ~ ga:gb-free product: g:a * g:b is 0 everywhere)); the product of two levels of g and z
r = lm([[1, x[k], ga[k] * z[k], gb[k]] for k in range(10)], y)
print("z*g:a + g:b", r["coef"])
# lm(y ~ 1) then lm(y ~ x): anova of the nested pair
c0 = lm([[1] for k in range(10)], y)
c1 = lm([[1, x[k]] for k in range(10)], y)
d = c0["sse"] - c1["sse"]; Fv = d / (c1["sse"] / 8); Fm = mpf(Fv.numerator) / Fv.denominator
print("partial 1 -> x", sig(mpf(d.numerator) / d.denominator), sig(Fm), pval(pf_up(Fm, 1, 8)), "constant alone", c0["coef"], c0["s"])

# A factor of seven levels with 7, 6, ..., 1 observations (levels a .. g,
# so g is the reference): summary(lm(y ~ x + relevel(factor(f), "g")))
levels = "abcdefg"
f7 = [levels[i] for i in range(7) for _ in range(7 - i)]
x7 = [Fr((3 * k) % 11) for k in range(28)]
y7 = [Fr(3) + Fr(1, 2) * x7[k] + Fr(levels.index(f7[k]), 4) + Fr(((7 * k) % 5) - 2, 10) for k in range(28)]
X7 = [[1, x7[k]] + [Fr(int(f7[k] == l)) for l in levels[:6]] for k in range(28)]
r = lm(X7, y7)
print("seven levels", r["coef"], r["anova"], "S", r["s"], r["R2"], r["adj"])
print("data", ";".join(f"{float(x7[k]):g},{f7[k]},{float(y7[k])!r}" for k in range(28)))
