# Reference values of the Principal Components tests: eigen(cor(x)) and the
# scores of prcomp(x, scale. = TRUE) for the a, b, c data of
# principal_window_test.cpp, in 40-digit arithmetic (mpmath). Each vector is
# signed so that its last entry is positive.
import mpmath as mp
mp.mp.dps=40
rows=[(4.2,12.1,3.3),(5.1,11.4,2.9),(3.8,13.0,3.8),(6.0,10.2,2.1),(5.5,10.9,2.6),(4.9,12.2,3.0),(3.5,13.5,4.1),(6.3,9.8,2.4),(4.4,11.9,3.6),(5.8,10.5,2.2)]
cols=list(zip(*rows)); n=len(rows)
def mean(v): return sum(mp.mpf(str(x)) for x in v)/len(v)
def sd(v):
    m=mean(v); return mp.sqrt(sum((mp.mpf(str(x))-m)**2 for x in v)/(len(v)-1))
def cor(a,b):
    ma,mb=mean(a),mean(b)
    return sum((mp.mpf(str(x))-ma)*(mp.mpf(str(y))-mb) for x,y in zip(a,b))/((len(a)-1)*sd(a)*sd(b))
R=mp.matrix(3,3)
for i in range(3):
    for j in range(3): R[i,j]=cor(cols[i],cols[j])
E,Q=mp.eigsy(R)
order=sorted(range(3),key=lambda k:-E[k])
for k in order:
    v=[Q[j,k] for j in range(3)]
    if v[2]<0: v=[-x for x in v]
    print("lambda",mp.nstr(E[k],12),"share",mp.nstr(100*E[k]/3,8),"v",[mp.nstr(x,12) for x in v])
    s=sum((mp.mpf(str(rows[0][j]))-mean(cols[j]))/sd(cols[j])*v[j] for j in range(3))
    s9=sum((mp.mpf(str(rows[9][j]))-mean(cols[j]))/sd(cols[j])*v[j] for j in range(3))
    print(" score obs1",mp.nstr(s,15)," obs10",mp.nstr(s9,15))
print("cor", [[mp.nstr(R[i,j],10) for j in range(3)] for i in range(3)])
