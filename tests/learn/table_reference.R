# Expected rows of the printed statistical tables that are checked against R
# (distributiontables_test.cpp holds them as numbers):
#   Rscript tests/learn/table_reference.R
# Cells are formatted as the tables format them: ".000" for the probability
# grids; by size for the studentized range (over 100 "0", over 10 "0.0",
# over 1 "0.00", else "0.000").

prob <- function(v) sub("^0\\.", ".", sprintf("%.3f", v))
bysize <- function(v) sprintf(if (v > 100) "%.0f" else if (v > 10) "%.1f" else if (v > 1) "%.2f" else "%.3f", v)
grid <- function(label, cells) cat(label, " ", paste0("& ", cells, " ", collapse = ""), "\\\\\n", sep = "")

cat("// 18-1: pnorm((x - 167) / 6.6, lower.tail = FALSE), x = 150 to 189\n")
for (i in 15:18) grid(10 * i, prob(pnorm((10 * i + 0:9 - 167) / 6.6, lower.tail = FALSE)))
cat("// Fdf row 0: pf(f, 1, 27, lower.tail = FALSE), f = 0.0 to 0.9\n")
grid(0, prob(pf(0:9 / 10, 1, 27, lower.tail = FALSE)))

# The studentized range, upper tail, by a double integration with integrate()
# over the normal variable and the chi variable: ptukey (and so qtukey) is
# unreliable for two and three error degrees of freedom (at 2 df and p = .01
# its tail is 2% to 15% high, so qtukey prints 22.6 where the quantile is
# 22.29).
range_cdf <- function(w, n) sapply(w, function(ww) n * integrate(function(z)
  dnorm(z) * pmax(pnorm(z) - pnorm(z - ww), 0)^(n - 1), -Inf, Inf, rel.tol = 1e-12, subdivisions = 1000)$value)
chi_density <- function(s, d) exp((d / 2) * log(d) + (d - 1) * log(s) - d * s^2 / 2 - lgamma(d / 2) - (d / 2 - 1) * log(2))
range_upper <- function(q, n, d) integrate(function(s) chi_density(s, d) * (1 - range_cdf(q * s, n)),
                                           0, Inf, rel.tol = 1e-11, subdivisions = 1000)$value
range_quantile <- function(p, n, d) {
  start <- qtukey(1 - p, n, d)
  uniroot(function(q) range_upper(q, n, d) - p, c(0.85 * start, 1.05 * start), tol = 1e-9)$root
}

cat("// Q: sqrt(2) * qt(1 - p/2, d) for 2 groups; qtukey(1 - p, n, d) for n = 3 to 10\n")
cat("// (the double integration above for d = 2 and 3)\n")
for (d in c(2, 3, 4, 7, 10, 19, 25, 26, 30)) for (p in c(.05, .01)) {
  v <- c(sqrt(2) * qt(1 - p / 2, d),
         sapply(3:10, function(n) if (d <= 3) range_quantile(p, n, d) else qtukey(1 - p, n, d)))
  grid(paste0(if (p == .05) paste0(d, " & ") else "& ", sub("^0", "", sprintf("%.2f", p))), sapply(v, bysize))
}
