# Reference values of glm(family = binomial) for the logistic tests, by
# iteratively reweighted least squares in 50-digit arithmetic (mpmath):
# estimates, SEs (inverse information at the estimates), Wald z and P,
# log-likelihoods, likelihood-ratio and score tests, and
# predict(type = "link", se.fit = TRUE) intervals. The data are the kPeople
# text of logistic_data.h. Run: python3 logistic_reference.py
import mpmath as mp, csv, io, os, re
mp.mp.dps = 50
def load():
    here = os.path.dirname(os.path.abspath(__file__))
    text = open(os.path.join(here, 'logistic_data.h')).read()
    body = text[text.index('kPeople'):]
    data = ''.join(re.findall(r'"((?:[^"\\]|\\.)*)"', body[:body.index(';')]))
    return list(csv.DictReader(io.StringIO(data.replace('\\n', '\n'))))
def fit(X, y):
    p=len(X[0]); b=mp.matrix([0]*p)
    for it in range(100):
        XtWX=mp.matrix(p,p); XtWz=mp.matrix(p,1)
        for xi,yi in zip(X,y):
            eta=sum(b[j]*xi[j] for j in range(p)); pi=1/(1+mp.exp(-eta)); w=pi*(1-pi)
            z=eta+(yi-pi)/w
            for a in range(p):
                XtWz[a]+=xi[a]*w*z
                for c in range(p): XtWX[a,c]+=xi[a]*w*xi[c]
        nb=mp.lu_solve(XtWX,XtWz)
        if max(abs(nb[j]-b[j]) for j in range(p))<mp.mpf('1e-40'): b=nb; break
        b=nb
    XtWX=mp.matrix(p,p)
    for xi in X:
        eta=sum(b[j]*xi[j] for j in range(p)); pi=1/(1+mp.exp(-eta)); w=pi*(1-pi)
        for a in range(p):
            for c in range(p): XtWX[a,c]+=xi[a]*w*xi[c]
    cov=mp.inverse(XtWX)
    L=0
    for xi,yi in zip(X,y):
        eta=sum(b[j]*xi[j] for j in range(p)); pi=1/(1+mp.exp(-eta))
        L+= mp.log(pi) if yi==1 else mp.log(1-pi)
    return b,cov,L
def chisq_upper(x,df): return mp.gammainc(mp.mpf(df)/2, x/2, mp.inf, regularized=True)
def norm_upper(z): return mp.erfc(z/mp.sqrt(2))/2
def report(names,X,y):
    b,cov,L=fit(X,y)
    n=len(y); s=sum(y); f=n-s
    for j,nm in enumerate(names):
        se=mp.sqrt(cov[j,j]); z=b[j]/se
        print(nm, mp.nstr(b[j],8), mp.nstr(se,8), mp.nstr(z,8), mp.nstr(2*norm_upper(abs(z)),8))
    L0=s*mp.log(s)+f*mp.log(f)-n*mp.log(n)
    G=2*(L-L0)
    print("L",mp.nstr(L,10),"L0",mp.nstr(L0,10),"G",mp.nstr(G,10),"P",mp.nstr(chisq_upper(G,len(names)-1),8))
    return b,cov,L
rows=load()
def col(r,name):
    if name=='Constant': return 1
    if ':' in name:
        v,l=name.split(':'); return 1 if r[v]==l else 0
    if '^2' in name: return float(r[name[:-2]])**2
    if '*' in name:
        a,c=[t.strip() for t in name.split('*')]; return col(r,a)*col(r,c)
    return mp.mpf(r[name])
import sys
def model(names, success='No'):
    X=[[col(r,nm) for nm in names] for r in rows]
    y=[1 if r['Y']==success else 0 for r in rows]
    print("model",names,"success",success)
    return report(names,X,y), X, y
def main():
    (b,cov,L),X,y=model(['Constant'])
    (b,cov,L1),X,y=model(['Constant','Age'])
    # score test for Age against the constant model
    n=len(y); s=sum(y); p0=mp.mpf(s)/n
    xs=[x[1] for x in X]; mx=sum(xs)/n
    U=sum((yi-p0)*(x-mx) for yi,x in zip(y,xs)); V=sum((x-mx)**2 for x in xs)*p0*(1-p0)
    T=U/mp.sqrt(V); print("score",mp.nstr(T,10),mp.nstr(2*norm_upper(abs(T)),8))
    print("prev G", mp.nstr(2*(L1-L),10))
    (b,cov,L2),X,y=model(['Constant','Age','Sex:Female','Smoker:No'])
    print("prev G from Age", mp.nstr(2*(L2-L1),10), mp.nstr(chisq_upper(2*(L2-L1),2),8))
    # CI at Age = 50, Sex:Female = 1, Smoker:No = 0
    for xv in ([1,50,1,0],[1,mp.mpf('43.00'),0,0]):
        eta=sum(b[j]*xv[j] for j in range(4)); v=sum(xv[i]*xv[j]*cov[i,j] for i in range(4) for j in range(4)); se=mp.sqrt(v)
        z=mp.sqrt(2)*mp.erfinv(mp.mpf('0.95'))
        lo,hi=eta-z*se,eta+z*se
        pr=lambda e: 1/(1+mp.exp(-e))
        print("CI at",xv,mp.nstr(eta,8),mp.nstr(se,8),mp.nstr(lo,8),mp.nstr(hi,8),"odds",mp.nstr(mp.exp(eta),8),mp.nstr(mp.exp(lo),8),mp.nstr(mp.exp(hi),8),"P",mp.nstr(pr(eta),8),mp.nstr(pr(lo),8),mp.nstr(pr(hi),8))
    (b,cov,L3),X,y=model(['Constant','Age','Age^2'])
    print("prev G sq", mp.nstr(2*(L3-L1),10))
(b,c,L1),X,y=model(['Constant','Age'])
(b,c,L2),X,y=model(['Constant','Age','Sex:Female'])
print("prev Age->Sex", mp.nstr(2*(L2-L1),10), mp.nstr(chisq_upper(2*(L2-L1),1),8))
(b,c,L3),X,y=model(['Constant','Age','Sex:Female','Smoker:No'])
print("prev Sex->Smk", mp.nstr(2*(L3-L2),10), mp.nstr(chisq_upper(2*(L3-L2),1),8))
(b,c,L4),X,y=model(['Constant','Age','Sex:Male'])
(b,c,L4),X,y=model(['Constant','Age'],'Yes')
# square model CI at Age 43.21 full precision vs rounded square
(b,cov,L),X,y=model(['Constant','Age','Age^2'])
for a in (mp.mpf('43.21'),):
  for sq in (a*a, mp.mpf(1867)):
    xv=[1,a,sq]; eta=sum(b[j]*xv[j] for j in range(3)); v=sum(xv[i]*xv[j]*cov[i,j] for i in range(3) for j in range(3))
    print("sq CI", a, sq, mp.nstr(eta,12), mp.nstr(mp.sqrt(v),12))
# curve of the square model at Age=30 (Age^2 follows) at 95%
for a in (mp.mpf(30), mp.mpf(60)):
    xv=[1,a,a*a]; eta=sum(b[j]*xv[j] for j in range(3)); v=sum(xv[i]*xv[j]*cov[i,j] for i in range(3) for j in range(3)); se=mp.sqrt(v)
    z=mp.sqrt(2)*mp.erfinv(mp.mpf('0.95'))
    print("curve",a,mp.nstr(1/(1+mp.exp(-eta)),12),mp.nstr(1/(1+mp.exp(-(eta-z*se))),12),mp.nstr(1/(1+mp.exp(-(eta+z*se))),12))
main()
