# Reference values of the lifetime tests, computed independently of the
# program: the models closed forms in mpmath (30 digits), least squares and
# tight Nelder-Mead optima with numpy/scipy. Run with python3 (python3-scipy,
# python3-mpmath); the tests hold the numbers it prints and never run it.

# ---- Plotting positions, line, lm(y ~ x + exp(x)), optima on D16 ----
import math
from scipy import stats, optimize
import numpy as np
# D16
T=[12,19,27,33,41,46,58,64,77,95]; C=[0,0,0,0,0,1,0,0,1,0]
n=len(T); rank=0; R={}
for i in range(1,n+1):
    if not C[i-1]:
        rank += (n+1-rank)/(n+2-i)
        R[i]=1-(rank-0.3)/(n+0.4)
print("R", {k:repr(v) for k,v in R.items()})
rows=[(T[i-1], math.log(-math.log(R[i]))) for i in sorted(R)]
print("rows", rows)
x=[math.log(t) for t,_ in rows]; y=[v for _,v in rows]
b,a=np.polyfit(x,y,1)
print("line a b", repr(a), repr(b), "scale", repr(math.exp(-a/b)))
# modified weibull lm(y ~ x + exp(x))
X=np.column_stack([np.ones(len(x)), x, np.exp(x)])
coef,res,_,_=np.linalg.lstsq(X,np.array(y),rcond=None)
print("lm", [repr(c) for c in coef], "rss", repr(float(((X@coef-y)**2).sum())), "Lambda", repr(math.exp(coef[0])))
def se_delayed(p):
    s=0
    for t,v in rows:
        r=(t-abs(p[2]))/p[1]
        if r<=0: return float('inf')
        s+=(v-p[0]*math.log(r))**2
    return s
start=[b, math.exp(-a/b), min(t for t,_ in rows)/2]
print("start", start)
o=optimize.minimize(se_delayed, start, method='Nelder-Mead', options=dict(xatol=1e-12,fatol=1e-15,maxiter=100000,maxfev=100000))
print("delayed SE", [repr(v) for v in o.x], repr(o.fun))
def nll(p, ts=T, cs=C):
    b_,e_=p; ll=0; cnt=0
    for t,c in zip(ts,cs):
        ll-= (t/e_)**b_
        if not c: ll+=(b_-1)*math.log(t); cnt+=1
    return -(ll+cnt*(math.log(b_)-b_*math.log(e_)))
print("nll at", repr(nll([1.7704,59.092])))
o=optimize.minimize(nll,[1.5,50],method='Nelder-Mead',options=dict(xatol=1e-12,fatol=1e-15,maxiter=100000))
print("weibull MLE", [repr(v) for v in o.x], repr(o.fun))

# ---- F and F' of every model ----
from mpmath import mp, mpf, exp, log, erfc, sqrt, expm, matrix, diff, gammainc
mp.dps=30
W=lambda x,a,b: exp(-(x/b)**a)
Wd=lambda t,d,a,b: mpf(1) if t-d<0 else W(t-d,a,b)
def phase(rates,t):
    if len(rates)==3:
        m1,l1,m2=rates; A=matrix([[-(m1+l1),l1],[0,-m2]])
    else:
        m1,l1,m2,l2,m3=rates; A=matrix([[-(m1+l1),l1,0],[0,-(m2+l2),l2],[0,0,-m3]])
    E=expm(A*t); return 1-sum(E[0,j] for j in range(A.cols))
F={
 'Normal': lambda t,p: erfc(-(t-p[0])/p[1]/sqrt(2))/2,
 'Exponential': lambda t,p: 1-exp(-t/p[0]),
 'Phase 2': lambda t,p: phase(p,t),
 'Phase 3': lambda t,p: phase(p,t),
 'Weibull': lambda t,p: 1-W(t,p[0],p[1]),
 'Delayed Weibull': lambda t,p: 1-Wd(t,p[2],p[0],p[1]),
 'Weibull Mixture': lambda t,p: 1-(p[0]*W(t,p[1],p[3])+(1-p[0])*W(t,p[2],p[4])),
 'Weibull Mixture Common': lambda t,p: 1-(p[0]*W(t,p[1],p[2])+(1-p[0])*W(t,p[1],p[3])),
 'Weibull Multiplicative': lambda t,p: (1-W(t,p[0],p[2]))*(1-W(t,p[1],p[3])),
 'Weibull Competing Risk': lambda t,p: 1-W(t,p[0],p[2])*W(t,p[1],p[3]),
 'Weibull Competing Risk 3': lambda t,p: 1-W(t,p[0],p[3])*W(t,p[1],p[4])*W(t,p[2],p[5]),
 'Weibull Sectional': lambda t,p: 1-(W(t,p[0],p[2]) if p[4]>=t else Wd(t,p[5],p[1],p[3])),
 'Inverse Weibull': lambda t,p: exp(-(p[0]/t)**p[1]),
 'Modified Weibull': lambda t,p: 1-exp(-p[0]*t**p[1]*exp(p[2]*t)),
 'Extended Weibull': lambda t,p: 1-p[2]*W(t,p[1],p[0])/(1-(1-p[2])*W(t,p[1],p[0])),
 'Exponentiated Weibull': lambda t,p: (1-W(t,p[1],p[0]))**p[2],
 'Weibull Mixture 2 3': lambda t,p: 1-(p[0]*W(t,p[1],p[3])+(1-p[0])*Wd(t,p[5],p[2],p[4])),
 'Weibull Mixture 3 3': lambda t,p: 1-(p[0]*Wd(t,p[5],p[1],p[3])+(1-p[0])*Wd(t,p[6],p[2],p[4])),
 'Weibull Mixture 2 2 2': lambda t,p: 1-(p[0]*W(t,p[1],p[3])+p[5]*W(t,p[2],p[4])+(1-p[0]-p[5])*W(t,p[6],p[7])),
 'Weibull Mixture 2 2 3': lambda t,p: 1-(p[0]*W(t,p[1],p[3])+p[5]*W(t,p[2],p[4])+(1-p[0]-p[5])*Wd(t,p[8],p[6],p[7])),
}
cases=[
 ('Normal',[10,3],7),('Normal',[10,3],12),
 ('Exponential',[2],0.5),
 ('Phase 2',[1,0.5,3],0.7),('Phase 2',[0,2,2],1.5),
 ('Phase 3',[0.5,1,0.7,2,1.5],1.2),
 ('Weibull',[1.5,3],2),
 ('Delayed Weibull',[1.5,3,1],2.5),
 ('Weibull Mixture',[0.3,0.8,2.5,5,20],10),
 ('Weibull Mixture Common',[0.3,1.7,5,20],10),
 ('Weibull Multiplicative',[1.2,2.5,5,20],10),
 ('Weibull Competing Risk',[1.2,2.5,5,20],10),
 ('Weibull Competing Risk 3',[1.2,2.5,0.7,5,20,30],10),
 ('Weibull Sectional',[2,1,1,1,0.5,0.25],0.4),('Weibull Sectional',[2,1,1,1,0.5,0.25],1.25),
 ('Inverse Weibull',[2,1.5],3),
 ('Modified Weibull',[0.5,1.2,0.3],1.5),
 ('Extended Weibull',[3,1.5,2],2),
 ('Exponentiated Weibull',[3,1.5,2],2),
 ('Weibull Mixture 2 3',[0.4,1.2,2,5,8,3],6),
 ('Weibull Mixture 3 3',[0.4,1.2,2,5,8,1,3],6),
 ('Weibull Mixture 2 2 2',[0.3,1.2,2,5,8,0.2,3,12],6),
 ('Weibull Mixture 2 2 3',[0.3,1.2,2,5,8,0.2,3,12,2],6),
]
for name,p,t in cases:
    p=[mpf(v) for v in p]; t=mpf(t)
    f=F[name]
    Fv=f(t,p); dv=diff(lambda u: f(u,p), t)
    print('    {"%s", {0, %s}, %s, %s, %s},' % (name, ", ".join(mp.nstr(v,15) for v in p), mp.nstr(t,15), mp.nstr(Fv,17), mp.nstr(dv,17)))
print(gammainc(2,0,3, regularized=True))

# ---- Log-likelihoods and squared errors on D16 ----


# (the F table above)
from mpmath import mp, mpf, log, diff, exp
mp.dps=30
T=[12,19,27,33,41,46,58,64,77,95]; C=[0,0,0,0,0,1,0,0,1,0]
def nll(name,p,ts=T,cs=C):
    p=[mpf(v) for v in p]; f=F[name]; s=0
    for t,c in zip(ts,cs):
        t=mpf(t)
        s+= log(1-f(t,p)) if c else log(diff(lambda u: f(u,p), t))
    return -s
def logit(m): return exp(m)/(1+exp(m))
print("weibull", mp.nstr(nll('Weibull',[1.7704,59.092]),17))
print("delayed", mp.nstr(nll('Delayed Weibull',[1.5,1,0.3],[0.5,0.8,1.2,2.0],[0,0,0,0]),17))
print("delayed tmin-1 clamp", mp.nstr(nll('Delayed Weibull',[1.5,1,-0.5],[0.5,0.8,1.2,2.0],[0,0,0,0]),17))
print("delayed cens", mp.nstr(nll('Delayed Weibull',[1.5,1,0.3],[0.2,0.8,1.2,2.0],[1,0,1,0]),17))
print("mixture logit", mp.nstr(nll('Weibull Mixture',[logit(mpf('0.4')),1.2,3,20,60]),17))
print("common logit", mp.nstr(nll('Weibull Mixture Common',[logit(mpf('-0.3')),1.6,30,70]),17))
print("mixture plain", mp.nstr(nll('Weibull Mixture',[0.3,1.2,3,20,60]),17))
print("CR", mp.nstr(nll('Weibull Competing Risk',[1.2,3,80,70]),17))
print("mult", mp.nstr(nll('Weibull Multiplicative',[1.2,3,30,60]),17))
print("inverse", mp.nstr(nll('Inverse Weibull',[25,1.3]),17))
print("phase2", mp.nstr(nll('Phase 2',[0.01,0.03,0.05]),17))
print("phase3", mp.nstr(nll('Phase 3',[0.01,0.03,0.02,0.05,0.04]),17))
print("phase2 eq", mp.nstr(nll('Phase 2',[0.0,0.04,0.04]),17))
print("phase2 (2,0,1) 1,2+", mp.nstr(nll('Phase 2',[2,0,1],[1,2],[0,1]),17))
# SE sums on D16 rows
import math
n=10; rank=0; R={}
for i in range(1,n+1):
    if not C[i-1]:
        rank += (n+1-rank)/(n+2-i); R[i]=1-(rank-0.3)/(n+0.4)
rows=[(mpf(T[i-1]), log(-log(mpf(R[i])))) for i in sorted(R)]
def se(name,p):
    p=[mpf(v) for v in p]; f=F[name]
    return sum((y-log(-log(1-f(t,p))))**2 for t,y in rows)
print("se 222 start", mp.nstr(se('Weibull Mixture 2 2 2',[0.3,1,1,1,1,0.3,1,1]),17))
for name,p in [('Weibull',[1.5,60]),('Normal',[45,25]),('Delayed Weibull',[1.3,55,5]),('Weibull Mixture',[logit(mpf('0.1')),1.2,2.5,30,70]),
  ('Weibull Mixture Common',[logit(mpf('0.1')),1.6,30,70]),('Weibull Competing Risk',[1.2,3,80,70]),('Weibull Competing Risk 3',[1.2,3,0.8,80,70,500]),
  ('Weibull Multiplicative',[1.2,3,30,60]),('Inverse Weibull',[25,1.3]),('Modified Weibull',[0.001,1.8,0.001]),('Extended Weibull',[60,1.5,1.3]),
  ('Exponentiated Weibull',[60,1.5,1.3]),('Weibull Mixture 2 3',[0.3,1.2,2.5,30,70,5]),('Weibull Mixture 3 3',[0.3,1.2,2.5,30,70,2,5]),
  ('Weibull Mixture 2 2 2',[0.3,1.2,2.5,30,70,0.3,2,50]),('Weibull Mixture 2 2 3',[0.3,1.2,2.5,30,70,0.3,2,50,5]),
  ('Phase 2',[0.01,0.03,0.05]),('Phase 3',[0.01,0.03,0.02,0.05,0.04])]:
    print('      {"%s", {0, %s}, %s},' % (name, ", ".join(mp.nstr(v,17) for v in p), mp.nstr(se(name,p),17)))

# ---- The three-component mixture at its starting simplex ----
import math
T=[12,19,27,33,41,46,58,64,77,95]; C=[0,0,0,0,0,1,0,0,1,0]
n=10; rank=0; R={}
for i in range(1,n+1):
    if not C[i-1]:
        rank += (n+1-rank)/(n+2-i); R[i]=1-(rank-0.3)/(n+0.4)
rows=[(T[i-1], math.log(-math.log(R[i]))) for i in sorted(R)]
W=lambda x,a,b: math.exp(-(x/b)**a)
def se222(p):
    s=0
    for t,y in rows:
        r=(p[0]*W(t,p[1],p[3])+p[5]*W(t,p[2],p[4]))+((1-p[0])-p[5])*W(t,p[6],p[7])
        s+=(y-math.log(-math.log(r)))**2
    return s
start=[0.3,1,1,1,1,0.3,1,1]
print(repr(se222(start)))
for i in range(8):
    v=list(start); v[i]*=1.1; print(i, repr(se222(v)))

# ---- The 3,000-failure delayed Weibull ----
import math
import numpy as np
from scipy import optimize
m=1500
pp=[(i-0.5)/m for i in range(1,m+1)]
times=sorted([s*(-math.log(1-p))**0.25 for s in (1,50) for p in pp])
n=len(times)
R=[1-(i-0.3)/(n+0.4) for i in range(1,n+1)]
y=[math.log(-math.log(r)) for r in R]
x=[math.log(t) for t in times]
b,a=np.polyfit(x,y,1)
start=[b, math.exp(-a/b), times[0]/2]
print("tmin", repr(times[0]), "start", start)
T=np.array(times); Y=np.array(y)
def se(p):
    r=(T-abs(p[2]))/p[1]
    if np.any(r<=0): return float('inf')
    return float(((Y-p[0]*np.log(r))**2).sum())
print("at start", se(start))
best=None
for s0 in [start,[0.5,20,0.1],[0.4,15,0.13]]:
    o=optimize.minimize(se, s0, method='Nelder-Mead', options=dict(xatol=1e-13,fatol=1e-13,maxiter=200000,maxfev=200000))
    print([repr(v) for v in o.x], repr(o.fun))

# ---- Modified Weibull fits ----
import math, numpy as np
def lm(x,y):
    X=np.column_stack([np.ones(len(x)), x, np.exp(x)])
    c,_,_,_=np.linalg.lstsq(X,np.array(y),rcond=None)
    return c, float(((X@c-np.array(y))**2).sum())
# D16 fallback
rows=[(12, -2.6638430853881676), (19, -1.7232631502768931), (27, -1.2020231152465504), (33, -0.8216665151286872), (41, -0.5085953937341485), (58, -0.17706132485910164), (64, 0.13791967049907136), (95, 0.6607999537637814)]
x=[math.log(t) for t,_ in rows]; y=[v for _,v in rows]
b,a=np.polyfit(x,y,1); res=np.array(y)-(a+b*np.array(x))
print("line", repr(a), repr(b), "lambda", repr(math.exp(a)), "rss", repr(float((res**2).sum())))
ts=[2,3,5,7,8,10,12,13,15,18]; noise=[0.05,-0.05]*5
x=[math.log(t) for t in ts]; y=[-4+1.1*math.log(t)+0.08*t+e for t,e in zip(ts,noise)]
c,rss=lm(x,y)
print("y", [repr(v) for v in y])
print("up", [repr(v) for v in c], "lambda", repr(math.exp(c[0])), "rss", repr(rss))
b,a=np.polyfit(x,y,1); res=np.array(y)-(a+b*np.array(x)); print("line rss", float((res**2).sum()))

# ---- Fits: the plot line and the searches of the fitting tests ----
# R: lm(log(-log(1 - ppoints(n, a = 0.3))) ~ log(sort(t))) for the line;
# optim(start, f, control = list(reltol = 1e-15)) restarted until it stays
# put for the searches (here scipy Nelder-Mead, adaptive, restarted 6 times).
import math, numpy as np
from scipy import optimize
def plot(T,C):
    n=len(T); rank=0; rows=[]
    for i in range(1,n+1):
        if not C[i-1]:
            rank += (n+1-rank)/(n+2-i); R=1-(rank-0.3)/(n+0.4)
            rows.append((T[i-1], math.log(-math.log(R))))
    return rows
def line(rows):
    x=[math.log(t) for t,_ in rows]; y=[v for _,v in rows]
    b,a=np.polyfit(x,y,1); res=sum((yy-a-b*xx)**2 for xx,yy in zip(x,y))
    return a,b,res/(len(x)-2)
def nm(f,start,k=6):
    x=np.array(start,float)
    for _ in range(k):
        o=optimize.minimize(f,x,method='Nelder-Mead',options=dict(xatol=1e-13,fatol=1e-15,maxiter=200000,maxfev=200000,adaptive=True))
        x=o.x
    return o.x,o.fun
T=[12,25,31,44,58,70,90,115]; CT=[0]*8
rT=plot(T,CT); a,b,s2=line(rT); print("T line", b, math.exp(-a/b), s2)
T2=[10,20,30,40,50,60]; C2=[0,0,1,0,1,0]; a2,b2,s22=line(plot(T2,C2)); print("cens line", b2, math.exp(-a2/b2), s22)
def sse(pred,rows):
    s=0
    for t,v in rows:
        p=pred(t)
        if p is None or not np.isfinite(p): return float('inf')
        s+=(v-p)**2
    return s
def ordn(R):
    if not (0<R<1): return None
    return math.log(-math.log(R))
W=lambda t,k,l: math.exp(-(t/l)**k)
def expw(p,rows):
    l,k,nu=p
    def pr(t):
        z=(t/l)**k
        if nu<=0 or l<=0: return None
        return ordn(1-(-math.expm1(-z))**nu)
    return sse(pr,rows)
x,f=nm(lambda p: expw(p,rT),[math.exp(-a/b),b,1]); print("ExpW T", list(x), f, "start", expw([math.exp(-a/b),b,1],rT))
def extw(p,rows):
    l,k,nu=p
    def pr(t):
        if l<=0 or nu<=0: return None
        z=(t/l)**k; return ordn(nu*math.exp(-z)/(1-(1-nu)*math.exp(-z)))
    return sse(pr,rows)
x,f=nm(lambda p: extw(p,rT),[math.exp(-a/b),b,1]); print("ExtW T", list(x), f, "start", extw([math.exp(-a/b),b,1],rT))
def invw(p,rows):
    l,k=p
    def pr(t):
        return ordn(-math.expm1(-(l/t)**k)) if l>0 else None
    return sse(pr,rows)
x,f=nm(lambda p: invw(p,rT),[math.exp(-a/b),b]); print("InvW T", list(x), f, "start", invw([math.exp(-a/b),b],rT))
# delayed
TD=[112,125,131,144,158,170,190,215]
for scale in (1,100):
    Ts=[t/scale for t in TD]; rows=plot(Ts,[0]*8); aa,bb,_=line(rows)
    def dw(p):
        k,l,d=p; d=abs(d)
        return sse(lambda t: k*math.log((t-d)/l) if t>d and (t-d)/l>0 else None, rows)
    x,f=nm(dw,[bb,math.exp(-aa/bb),Ts[0]/2]); print("DelW /",scale, list(x), f, "start", dw([bb,math.exp(-aa/bb),Ts[0]/2]))
# D16 weibull ML
D=[12,19,27,33,41,46,58,64,77,95]; CD=[0,0,0,0,0,1,0,0,1,0]
def nll(p,ts=D,cs=CD):
    k,l=p
    if k<=0 or l<=0: return float('inf')
    s=0
    for t,c in zip(ts,cs):
        s+=-(t/l)**k
        if not c: s+=math.log(k/l)+(k-1)*math.log(t/l)
    return -s
rD=plot(D,CD); aD,bD,_=line(rD)
x,f=nm(nll,[bD,math.exp(-aD/bD)]); print("Weibull ML D16",list(x),f,"start",nll([bD,math.exp(-aD/bD)]))
# competing risk D16 *100
for scale in (1,100):
    Ds=[t*scale for t in D]; rows=plot(Ds,CD); aa,bb,_=line(rows); c=math.exp(-aa/bb)
    def cr(p):
        k1,k2,l1,l2=p
        return sse(lambda t: math.log((t/l1)**k1+(t/l2)**k2) if l1>0 and l2>0 else None, rows)
    x,f=nm(cr,[1,15,c,c]); print("CR D16*",scale,list(x),f,"start",cr([1,15,c,c]), "from100", cr([1,15,100,100]))
# phase 2 ML on T
from scipy.linalg import expm
def phnll(p,ts=T):
    m1,l1,m2=[abs(v) for v in p]
    A=np.array([[-(m1+l1),l1],[0,-m2]]); s=0
    for t in ts:
        E=expm(t*A); d=m1*E[0,0]+m2*E[0,1]
        if not d>0: return float('inf')
        s+=math.log(d)
    return -s
mu=np.mean(T); x,f=nm(phnll,[1/mu,0.5/mu,3/mu]); print("Phase2 T",list(x),f,"start",phnll([1/mu,0.5/mu,3/mu]))
# multiplicative on T
def mult(p,rows=rT):
    k1,k2,l1,l2=p; k1=abs(k1); k2=abs(k2)
    def pr(t):
        r1=W(t,k1,l1); r2=W(t,k2,l2); return ordn(r1+r2-r1*r2)
    return sse(pr,rows)
s=0.5*T[-1]+0.5*T[0]; x,f=nm(mult,[2,2,s,s]); print("Mult T",list(x),f,"start",mult([2,2,s,s]))
