# Reference values of the correspondence tests: the decomposition of the
# Pearson residuals (n - e) / sqrt(e) of a table (the SVD of the
# standardized residuals that MASS::corresp starts from, its singular values
# squared and its unit singular vectors, unscaled), in 40-digit arithmetic
# (mpmath). The eigen problem is taken on the smaller cross product, each
# vector signed so that its last entry is positive; the other side is
# R' u / s. Rows and columns in the data set's level order.
import mpmath as mp
mp.mp.dps = 40
def analyse(counts):
    k, l = len(counts), len(counts[0])
    n = sum(map(sum, counts))
    rt = [sum(r) for r in counts]; ct = [sum(counts[i][j] for i in range(k)) for j in range(l)]
    R = mp.matrix(k, l)
    for i in range(k):
        for j in range(l):
            e = mp.mpf(rt[i]) * ct[j] / n
            R[i, j] = (counts[i][j] - e) / mp.sqrt(e)
    small = R * R.T if k < l else R.T * R
    E, Q = mp.eigsy(small)
    order = sorted(range(small.rows), key=lambda a: -E[a])
    print("eigen", [mp.nstr(E[a], 12) for a in order], "sum", mp.nstr(sum(E), 12))
    for d in order[:2]:
        if E[d] < mp.mpf(10) ** -30:
            print(" no dimension: eigenvalue 0")
            continue
        u = [Q[a, d] for a in range(small.rows)]
        last = [x for x in u if abs(x) > 1e-8][-1]
        if last < 0: u = [-x for x in u]
        s = mp.sqrt(E[d])
        other = R.T if k < l else R
        v = [sum(other[b, a] * u[a] for a in range(small.rows)) / s for b in range(other.rows)]
        print(" solved", [mp.nstr(x, 12) for x in u])
        print(" derived", [mp.nstr(x, 12) for x in v])
# rows R1, R3, R2; columns C2, C3, C1, C4
analyse([[5, 3, 12, 8], [6, 11, 3, 7], [10, 6, 4, 2]])
analyse([[10, 20], [30, 40]])
# rows g1, g2; columns A, B, C: a single dimension
analyse([[7, 3, 2], [1, 4, 3]])
