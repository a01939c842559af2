# The counts of the signed-rank statistic T = 0 to n(n + 1)/2 among the 2^n
# sign patterns, shared by the reference scripts.


def signrank_counts(n):
    c = [1]
    for r in range(1, n + 1):
        new = [0] * (len(c) + r)
        for t, v in enumerate(c):
            new[t] += v
            new[t + r] += v
        c = new
    return c
