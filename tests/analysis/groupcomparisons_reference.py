# Reference values of the group-comparison tests (comparegroups_test.cpp,
# twowayanova_test.cpp, twowaytables_test.cpp, nist_anova_test.cpp), computed
# independently in 30-digit arithmetic with mpmath and exact fractions:
# python3 tests/analysis/groupcomparisons_reference.py. The tests hold the numbers;
# each names the R call that gives them.
from fractions import Fraction as F
from mpmath import mp, mpf, betainc, erfc, sqrt, gammainc, findroot, quad, exp, log, npdf, ncdf, inf, gamma, floor
mp.dps = 30
def pt_up(t, df):
    t = mpf(t); x = df/(df+t*t); h = betainc(mpf(df)/2, mpf(1)/2, 0, x, regularized=True)/2
    return h if t >= 0 else 1-h
def qt_up(p, df):
    return findroot(lambda t: pt_up(t, df) - p, 2)
def pn_up(z): return erfc(mpf(z)/sqrt(2))/2
def pf_up(f, d1, d2): return betainc(mpf(d2)/2, mpf(d1)/2, 0, d2/(d2+d1*mpf(f)), regularized=True)
def pchi_up(x, df): return gammainc(mpf(df)/2, mpf(x)/2, inf, regularized=True)
def mean(x): return sum(map(mpf,x))/len(x)
def ss(x):
    m = mean(x); return sum((mpf(v)-m)**2 for v in x)
def ttests(x1, x2, alpha=0.05):
    n1, n2 = len(x1), len(x2); d = mean(x1)-mean(x2); v1 = ss(x1)/(n1-1); v2 = ss(x2)/(n2-1)
    out = {}
    sp2 = (ss(x1)+ss(x2))/(n1+n2-2); V = sp2*(mpf(1)/n1+mpf(1)/n2); df = n1+n2-2
    out['pooled'] = (d, sqrt(sp2), sqrt(V), df)
    V = v1/n1+v2/n2; dfw = V**2/((v1/n1)**2/(n1-1)+(v2/n2)**2/(n2-1))
    out['welch'] = (d, None, sqrt(V), int(floor(dfw)), dfw)
    out['min'] = (d, None, sqrt(V), min(n1,n2)-1)
    for k,v in out.items():
        d, sp, se, df = v[0], v[1], v[2], v[3]
        tc = qt_up(mpf(alpha)/2, df); T = d/se
        print(k, 'd', mp.nstr(d,12), 'sp', sp and mp.nstr(sp,12), 'se', mp.nstr(se,12), 'df', df, v[4:] and mp.nstr(v[4],10),
              'ci', mp.nstr(d-tc*se,10), mp.nstr(d+tc*se,10), 'T', mp.nstr(T,10), 'P2', mp.nstr(2*pt_up(abs(T),df),10),
              'Pg', mp.nstr(pt_up(T,df),10), 'Pl', mp.nstr(pt_up(-T,df),10))
def ranks(vals):
    s = sorted(vals); r = {}
    i = 0
    while i < len(s):
        j = i
        while j < len(s) and s[j] == s[i]: j += 1
        r[s[i]] = mpf(i+1+j)/2; i = j
    return [r[v] for v in vals]
def wilcox(x1, x2):
    allv = x1+x2; rk = ranks(allv); N = len(allv); m = len(x1)
    W = sum(rk[:m]); E = m*mpf(N+1)/2
    rb = mpf(N+1)/2; sq = sum((r-rb)**2 for r in rk)
    sd = sqrt(mpf(m*(N-m))/(N*(N-1))*sq)
    d = W-E; c = mpf(1)/2 if d > 0 else -mpf(1)/2
    z = (d-c)/sd
    print('wilcox W', W, 'U', W - m*(m+1)/2, 'E', mp.nstr(E,10), 'sd', mp.nstr(sd,12), 'z', mp.nstr(z,10), 'P2', mp.nstr(2*pn_up(abs(z)),10),
          'Pg', mp.nstr(pn_up((d-mpf(1)/2)/sd),10), 'Pl', mp.nstr(1-pn_up((d+mpf(1)/2)/sd),10))
def oneway(groups):
    allv = [v for g in groups for v in g]; N = len(allv); k = len(groups); gm = mean(allv)
    ssb = sum(len(g)*(mean(g)-gm)**2 for g in groups); sse = sum(ss(g) for g in groups)
    msb = ssb/(k-1); mse = sse/(N-k); F = msb/mse
    print('anova SSB', mp.nstr(ssb,15), 'SSE', mp.nstr(sse,15), 'MSB', mp.nstr(msb,12), 'MSE', mp.nstr(mse,12), 'F', mp.nstr(F,15), 'P', mp.nstr(pf_up(F,k-1,N-k),10), 'R2', mp.nstr(ssb/(ssb+sse),10))
    rk = ranks(allv); rb = mpf(N+1)/2; i = 0; num = 0
    for g in groups:
        rg = rk[i:i+len(g)]; i += len(g); num += len(g)*(sum(rg)/len(g)-rb)**2
    H = (N-1)*num/sum((r-rb)**2 for r in rk)
    print('kw H', mp.nstr(H,12), 'P', mp.nstr(pchi_up(H,k-1),10))
    return mse, N-k


def two_sample_and_examples():
    x1 = [5,7,9]; x2 = [1,2,3,4]; ttests(x1, x2)
    A = [12.1, 14.3, 14.3, 9.8, 11.0, 15.2, 13.7, 12.1]; B = [10.4, 9.8, 11.9, 8.7, 12.1, 10.0, 9.1]
    A = [mpf(str(v)) for v in A]; B = [mpf(str(v)) for v in B]
    ttests(A, B); ttests(A, B, 0.01); wilcox(A, B); wilcox(B, A)
    oneway([A,B])
    print('ex'); oneway([[1,2,3],[4,5,6],[7,8,9]]); oneway([[1,2],[2,3],[4,5]])


def three_groups():
    b=[27.3,28.1,26.5,29.0]; c=[22.0,21.5,23.3,22.8,20.9,22.2]; d=[25.5,24.8,26.1]
    G=[[mpf(str(v)) for v in g] for g in (c,b,d)]
    mse, df = oneway(G)
    q = mpf('3.876776750017823')
    tc = qt_up(mpf('0.025'), df); tb = qt_up(mpf('0.05')/6, df)
    print('tc', tc, 'tb', tb)
    names='cbd'
    for i in range(3):
      for j in range(i+1,3):
        e = mean(G[i])-mean(G[j]); f = sqrt(mse*(mpf(1)/len(G[i])+mpf(1)/len(G[j])))
        for nm,cv in (('ind',tc),('bon',tb),('tuk',q/sqrt(2))):
          h = cv*f
          print(names[i],names[j],nm,'est',mp.nstr(e,10),'h',mp.nstr(h,8),'lo',mp.nstr(e-h,10),'hi',mp.nstr(e+h,10))

def two_way():
    from fractions import Fraction as Fr
    # rows a1 a2 a3, columns b1 b2, 3 per cell
    cells = {('a1','b1'):['10.2','11.5','9.8'], ('a1','b2'):['12.4','13.1','12.9'],
             ('a2','b1'):['14.0','13.2','15.1'], ('a2','b2'):['13.8','14.9','15.5'],
             ('a3','b1'):['9.1','8.7','10.0'], ('a3','b2'):['11.2','12.0','10.6']}
    R=['a1','a2','a3']; C=['b1','b2']; n=3
    m={k:sum(Fr(v) for v in vs)/n for k,vs in cells.items()}
    rm={a:sum(m[(a,b)] for b in C)/len(C) for a in R}; cm={b:sum(m[(a,b)] for a in R)/len(R) for b in C}
    g=sum(rm.values())/len(R)
    ssr=len(C)*n*sum((rm[a]-g)**2 for a in R); ssc=len(R)*n*sum((cm[b]-g)**2 for b in C)
    ssi=n*sum((m[(a,b)]-rm[a]-cm[b]+g)**2 for a in R for b in C)
    sse=sum((Fr(v)-m[k])**2 for k,vs in cells.items() for v in vs)
    dfr,dfc,dfi,dfe=2,1,2,12
    for nm,ss,df in (('rows',ssr,dfr),('cols',ssc,dfc),('int',ssi,dfi),('err',sse,dfe)):
        print(nm, float(ss), float(ss/df))
    mse=sse/dfe; msi=ssi/dfi
    for nm,ss,df in (('rows',ssr,dfr),('cols',ssc,dfc),('int',ssi,dfi)):
        F=(ss/df)/mse; print(nm,'F/err',float(F), mp.nstr(pf_up(mpf(F.numerator)/F.denominator,df,dfe),10))
    for nm,ss,df in (('rows',ssr,dfr),('cols',ssc,dfc)):
        F=(ss/df)/msi; print(nm,'F/int',float(F), mp.nstr(pf_up(mpf(F.numerator)/F.denominator,df,dfi),10))
    print('total', float(ssr+ssc+ssi+sse))
    # a worked example
    print(mp.nstr(pf_up(9,1,4),10), mp.nstr(pf_up(36,1,4),10), mp.nstr(pf_up(4,1,4),10), mp.nstr(pf_up(9,1,1),10), mp.nstr(pf_up(2.25,1,1),10))

def nist():
    # The NIST one-way sets: the certified values from the data, in exact fractions.
    def anova(groups):
        allv=[v for g in groups for v in g]; N=len(allv); k=len(groups)
        gm=sum(allv)/N
        ssb=sum(len(g)*(sum(g)/len(g)-gm)**2 for g in groups)
        sse=sum(sum((v-sum(g)/len(g))**2 for v in g) for g in groups)
        msb=ssb/(k-1); mse=sse/(N-k)
        return ssb, sse, msb, mse, msb/mse, ssb/(ssb+sse)
    sir = """196.3052 196.1240 196.1890 196.2569 196.3403
    196.3042 196.3825 196.1669 196.3257 196.0422
    196.1303 196.2005 196.2889 196.0343 196.1811
    196.2795 196.1748 196.1494 196.1485 195.9885
    196.2119 196.1051 196.1850 196.0052 196.2090"""
    G=[[F(v) for v in line.split()] for line in sir.splitlines()]
    print('SiRstv', [float(x) for x in anova(G)])
    print('cert  ', [5.11462616000000E-02, 2.16636560000000E-01, 1.27865654000000E-02, 1.08318280000000E-02, 1.18046237440255E+00, 1.90999039051129E-01])
    ag1="""107.8681568 107.8681465 107.8681572 107.8681785 107.8681446 107.8681903 107.8681526 107.8681494 107.8681616 107.8681587 107.8681519 107.8681486 107.8681419 107.8681569 107.8681508 107.8681672 107.8681385 107.8681518 107.8681662 107.8681424 107.8681360 107.8681333 107.8681610 107.8681477"""
    ag2="""107.8681079 107.8681344 107.8681513 107.8681197 107.8681604 107.8681385 107.8681642 107.8681365 107.8681151 107.8681082 107.8681517 107.8681448 107.8681198 107.8681482 107.8681334 107.8681609 107.8681101 107.8681512 107.8681469 107.8681360 107.8681254 107.8681261 107.8681450 107.8681368"""
    G=[[F(v) for v in ag1.split()],[F(v) for v in ag2.split()]]
    print('AtmWtAg', [float(x) for x in anova(G)])
    print('cert   ', [3.63834187500000E-09, 1.04951729166667E-08, 3.63834187500000E-09, 2.28155932971014E-10, 1.59467335677930E+01, 2.57426544538321E-01])
    def sml(base, n):
        means=[F('1.4'),F('1.3'),F('1.5'),F('1.3'),F('1.5'),F('1.3'),F('1.5'),F('1.3'),F('1.5')]
        return [[base+m]+[base+m+(F('-0.1') if j%2==0 else F('0.1')) for j in range(n-1)] for m in means]
    print('SmLs01', [float(x) for x in anova(sml(0,21))])
    print('SmLs02', [float(x) for x in anova(sml(0,201))])
    # SmLs07 to 09 as read into doubles (values near 1e12 keep four decimal
    # digits): the exact statistics of those doubles, which the window shows.
    # The published values are 1000000000000.4, .3, .5, ...: 1e12 - 1 plus
    # the values of SmLs01.
    for name, n in (('SmLs07', 21), ('SmLs08', 201), ('SmLs09', 2001)):
        G = [[F(float(v)) for v in g] for g in sml(10**12 - 1, n)]
        print(name, 'as doubles', ['%.15g' % float(x) for x in anova(G)])


if __name__ == '__main__':
    two_sample_and_examples()
    three_groups()
    two_way()
    nist()
