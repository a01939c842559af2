# The reference values of the Summary Statistics window tests (stats_window_test.cpp),
# computed in R: Rscript tests/analysis/reference_values.R. The tests hold the numbers.

options(digits=15)
fmt <- function(x, d) { if (is.na(x)) return("*"); s <- sprintf("%.*f", d, x); if (grepl("^-0\\.?0*$", s)) s <- sub("^-","",s); s }
sig4 <- function(x) { if (is.na(x)) return("*"); if (x == 0) return("0"); e <- floor(log10(abs(x))); d <- max(0, 3 - e); s <- sprintf("%.*f", d, x); s }
skew <- function(x) { d <- x - mean(x); (sum(d^3)/length(x)) / (sum(d^2)/length(x))^1.5 }
kurt <- function(x) { d <- x - mean(x); (sum(d^4)/length(x)) / (sum(d^2)/length(x))^2 - 3 }
gm <- function(x) { if (any(x < 0)) return(NA); if (any(x == 0)) return(0); exp(mean(log(x))) }
col <- function(x) {
  n <- length(x); out <- rep("", 17); out[1] <- as.character(n)
  if (n == 0) { out[1] <- "0"; return(out) }
  s <- if (n > 1) sd(x) else NA
  spread <- !is.na(s) && s > 0
  if (spread) { q <- 2*s/sqrt(n); d <- 3 - ceiling(log(q)/log(10)); d <- min(5, d); if (d < 0) d <- 0 }
  b <- function(v) if (spread) fmt(v, d) else sig4(v)
  sp <- function(v) if (spread) fmt(v, if (d > 0) min(d + 1, 6) else 0) else sig4(v)
  qq <- function(p) unname(quantile(x, p, type = 6))
  out[2] <- b(mean(x))
  if (n > 1) { out[3] <- sp(s); out[4] <- sp(s/sqrt(n)); out[12] <- sp((n-1)*s^2) }
  if (n > 2) out[13] <- if (spread) sig4(skew(x)) else "*"
  if (n > 3) out[14] <- if (spread) sig4(kurt(x)) else "*"
  out[5] <- b(qq(.5)); out[6] <- b(qq(.25)); out[7] <- b(qq(.75)); out[8] <- b(qq(.75)-qq(.25))
  out[9] <- b(min(x)); out[10] <- b(max(x)); out[11] <- b(max(x)-min(x))
  out[15] <- b(qq(.025)); out[16] <- b(qq(.975))
  g <- gm(x); if (!is.na(g)) out[17] <- sig4(g)
  out
}
show <- function(name, x) cat(name, ": {\"", paste(col(x), collapse="\", \""), "\"}\n", sep="")
x <- c(4.2, 7.9, 5.6, 6.3, 8.8, 5.1, 7.4, 6.7, 9.5)
big <- c(1520,2210,1875,990,3020,2460,1730,2105,1650)
neg <- c(-0.52,0.13,-0.08,0.44,-0.31,0.02,0.27,-0.15,0.09)
zero <- c(0,3,1,2,5,4,2,3,1)
tiny <- c(0.00412,0.00397,0.00405,0.00421,0.00399,0.00408,0.00416,0.00402,0.00410)
show("x", x); show("big", big); show("neg", neg); show("zero", zero); show("tiny", tiny)
show("one", 2.75); show("same", rep(3.2,4)); show("1234", 1:4)
g <- c("a","b","a","c","c","a","b","a","c")
for (l in c("c","b","a")) show(paste("x|",l), x[g==l])

# ---- Two continuous variables
u <- c(3.1, 4.7, 2.2, 5.9, 4.1, 6.3, 3.8, 5.0, 2.9, 4.4, NA, 7.0)
v <- c(2.8, 5.1, 2.0, 6.4, 3.9, 5.8, 4.0, 5.5, 3.3, 4.1, 6.0, NA)
t <- c(1, 2, 2, 3, 3, 3, 4, 5, 5, 6, 7, 8)
sig4 <- function(x) { if (x == 0) return("0"); e <- floor(log10(abs(x))); d <- max(0, 3 - e); sprintf("%.*f", d, x) }
rfmt <- function(r) if (r > 0) sprintf("+%.4f", r) else if (r < 0) sprintf(" -%.4f", abs(r)) else " 0.0000"
pv <- function(p) if (p < 1e-4) "<0.0001" else sprintf("%.4f", p)
pair <- function(name, x, y) {
  ok <- !is.na(x) & !is.na(y); x <- x[ok]; y <- y[ok]; n <- length(x)
  cat(name, " n ", n, "\n")
  cat(" s ", sig4(cov(x, y)), "\n")
  r <- cor(x, y); ct <- cor.test(x, y)
  se <- sqrt((1 - r^2)/(n - 2))
  cat(" pearson ", rfmt(r), sprintf("%.4f", se), sprintf("%.2f", r/se), pv(ct$p.value), " (R t ", ct$statistic, ")\n")
  rs <- cor(x, y, method = "spearman"); sd <- sqrt(1/(n-1)); z <- rs/sd
  cat(" spearman ", rfmt(rs), sprintf("%.4f", sd), sprintf("%.2f", z), pv(2*pnorm(-abs(z))), "\n")
  cat(" CR ", sig4(1.96*sqrt(sum((x-y)^2)/n)), "\n")
}
pair("u,v", u, v); pair("u,t", u, t); pair("t,v", t, v)
pair("a,b", c(10,20,30), c(12,19,33))

# ---- A categorical variable, cross tables and quartile groups
A <- c("Yes","Yes","No","Yes","No","Yes","Maybe","No","Yes",NA,"Yes","No","Maybe","Yes","No")
B <- c("p","q","p","p","r",NA,NA,"q","q","p","p","q",NA,"r","p")
y <- c(3.5,1.2,4.8,2.2,NA,5.1,0.7,2.9,3.3,9.9,1.8,4.1,2.6,3.9,NA)
sig4 <- function(x) { if (is.na(x)) return("*"); if (x == 0) return("0"); e <- floor(log10(abs(x))); d <- max(0, 3 - e); sprintf("%.*f", d, x) }
odds <- function(p) ifelse(p == 1, "", sapply(p/(1-p), sig4))
ta <- table(A); print(ta); print(sprintf("%.4f", prop.table(ta))); print(odds(prop.table(ta)))
t2 <- table(factor(A, levels=c("Yes","No","Maybe")), factor(B, levels=c("p","q","r"))); print(t2)
f <- function(m) { m2 <- matrix(sprintf("%.4f", m), nrow(m)); print(m2) }
o <- function(m) { m2 <- matrix(odds(m), nrow(m)); print(m2) }
f(prop.table(t2)); f(prop.table(t2,1)); f(prop.table(t2,2))
o(prop.table(t2)); o(prop.table(t2,1)); o(prop.table(t2,2))
q <- quantile(y, c(.25,.5,.75), type=6, na.rm=TRUE); print(q)
grp <- ifelse(y < q[1], 1, ifelse(y < q[2], 2, ifelse(y < q[3], 3, 4)))
tq <- table(factor(A, levels=c("Yes","No","Maybe")), factor(grp, levels=1:4)); print(tq)
f(prop.table(tq,1)); o(prop.table(tq,2))
