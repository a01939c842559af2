// The printed statistical tables of the Continuous Distributions window: the
// rows of a LaTeX tabular, every line ended by a carriage return.

#include <cmath>
#include <vector>

#include "learn/distributionwindow.h"
#include "numerics/discrete.h"
#include "numerics/distributions.h"
#include "numerics/exactks.h"
#include "numerics/exactrank.h"
#include "numerics/studentized.h"
#include "platform/checked.h"
#include "platform/clipboard.h"
#include "platform/coop.h"
#include "platform/numtext.h"
#include "platform/text.h"

namespace {

const String CR = "\r";

String Whole(Integer n) { return Platform::NumberText(static_cast<Double>(n)); }

// A comma-separated list: the entries as written, and their values.
std::vector<String> Entries(const String& list) {
  // Entries stay text because they are both printed and parsed by Value: ".10" keeps its last zero
  // in the head. An empty list gives one empty entry, a trailing comma an empty last one.
  std::vector<String> out;
  String::size_type start = 0;
  for (;;) {
    const String::size_type comma = list.find(',', start);
    out.push_back(list.substr(start, comma == String::npos ? String::npos : comma - start));
    if (comma == String::npos) return out;
    start = comma + 1;
  }
}

double Value(const String& entry) { return Platform::TextToNumber(entry); }

// The head line: the column variable, then "& " and each head (with a
// blank after it unless `tight`), then "\\ \hline".
String HeadLine(const String& variable, const std::vector<String>& heads, bool tight) {
  String s = variable;
  for (const String& h : heads) {
    s += "& " + h + (tight ? "" : " ");
    Platform::YieldNow();
  }
  return s + "\\\\ \\hline" + CR;
}

std::vector<String> Digits() {
  std::vector<String> d;
  for (Integer j = 0; j <= 9; ++j) d.push_back(Whole(j));
  return d;
}

// ---- Fine grids: rows of leading digits, columns of the last digit.

template <typename Label, typename Cell>
String FineGrid(const String& caption, const String& variable, Integer first, Integer last, Label label,
                Cell cell) {
  // Rows run from first to last inclusive, ten cells each. label and cell must scale i alike: in
  // the z table row 19 is labelled 1.9, and its column 6 computes 1.96.
  String s = caption + CR + HeadLine(variable, Digits(), true);
  for (Integer i = first; i <= last; ++i) {
    s += label(i) + " ";
    for (Integer j = 0; j <= 9; ++j) {
      s += "& " + Platform::FormatNumber(cell(i, j), ".000") + " ";
      Platform::YieldNow();
    }
    s += "\\\\" + CR;
  }
  return s;
}

// Rows 15 to 18 stand for 150 to 180, so x runs from 150 to 189: row 16, column 7 asks for the
// probability at 167. The parameter is a plain function pointer, so a lambda passed here cannot
// capture.
String DigitsOfX(double (*probability)(double)) {
  return FineGrid("& \\multicolumn{10}{c}{Digits of $x$} \\\\", "$x$ ", 15, 18,
                  [](Integer i) { return Whole(10 * i); },
                  [probability](Integer i, Integer j) { return probability(static_cast<double>(10 * i + j)); });
}

String Tenths(Integer i) { return Platform::FormatNumber(static_cast<double>(i) / 10.0, "0.0"); }

// ---- Critical values by degrees of freedom 1 to 30, 40 to 100.

String CriticalValues(const String& variable, const String& list, double (*value)(double p, Integer r),
                      bool normalRow) {
  const std::vector<String> heads = Entries(list);
  // The span is fixed at nine columns, so the list passed in must have nine entries.
  String s = "& \\multicolumn{9}{c}{Probability $p$} \\\\" + CR + HeadLine(variable, heads, false);
  std::vector<Integer> rows;
  for (Integer r = 1; r <= 30; ++r) rows.push_back(r);
  for (Integer r = 40; r <= 100; r += 10) rows.push_back(r);
  for (Integer r : rows) {
    s += Whole(r) + " ";
    for (const String& h : heads) {
      const double v = value(Value(h), r);
      // Larger values get fewer decimals: 63.657 prints as 63.66 and 318.31 as 318.3. Above 1000
      // the decimals go only in rows up to 30; a later row keeps one. The limits test the
      // unrounded value and are strict, so exactly 10 still gets three decimals.
      const char* pattern = v > 1000 && r <= 30 ? "0" : v > 100 ? "0.0" : v > 10 ? "0.00" : "0.000";
      s += "& " + Platform::FormatNumber(v, pattern) + " ";
      Platform::YieldNow();
    }
    s += "\\\\" + CR;
  }
  // Student's t approaches the normal distribution as its degrees of freedom grow, so the t table,
  // the one that passes true, ends with normal values in its row for infinity.
  if (normalRow) {
    s += "$\\infty$ ";
    for (const String& h : heads) s += "& " + Platform::FormatNumber(Numerics::InverseNormal(Value(h)), "0.000") + " ";
    s += "\\\\" + CR;
  }
  return s;
}

// ---- Groups of rows by degrees of freedom 2 to 30, columns n.

String Groups(const String& list, Integer firstColumn, Integer lastColumn, double (*value)(double p, Integer n, Integer d)) {
  std::vector<String> heads;
  for (Integer n = firstColumn; n <= lastColumn; ++n) heads.push_back(Whole(n));
  String s = "& & \\multicolumn{9}{c}{$n$} \\\\" + CR + HeadLine("$d$ & $p$ ", heads, false);
  const std::vector<String> probabilities = Entries(list);
  for (Integer d = 2; d <= 30; ++d) {
    for (std::size_t m = 0; m < probabilities.size(); ++m) {
      // Only the first row of a group names d. The others start with an empty cell, which keeps
      // the probabilities and values in their columns.
      s += (m == 0 ? Whole(d) + " & " : String("& ")) + probabilities[m] + " ";
      for (Integer n = firstColumn; n <= lastColumn; ++n) {
        const double v = value(Value(probabilities[m]), n, d);
        // Above 1 and below 100 about three figures are kept: 18.513 prints as 18.5 and 4.256 as
        // 4.26.
        const char* pattern = v > 100 ? "0" : v > 10 ? "0.0" : v > 1 ? "0.00" : "0.000";
        s += "& " + Platform::FormatNumber(v, pattern) + " ";
        Platform::YieldNow();
      }
      s += "\\\\" + CR;
    }
    s += "\\hline" + CR;
  }
  return s;
}

// ---- Binomial probabilities, a cell left empty when it prints as ".000".

String BinomialTable(const String& sizes, Integer firstCount, bool upperTail) {
  const std::vector<String> heads = Entries(".01,.05,.10,.15,.20,.25,.30,.40,.50");
  String s = "& & \\multicolumn{9}{c}{$p$} \\\\" + CR + HeadLine("$n$ & $x$ ", heads, false);
  for (const String& size : Entries(sizes)) {
    const Integer n = Platform::TruncToInteger(Value(size));
    // The upper-tail table passes 1 as firstCount and so has no row for 0, where the chance of at
    // least that many is 1 for every p.
    for (Integer x = firstCount; x <= n; ++x) {
      s += (x == firstCount ? size + " & " : String("& ")) + Whole(x) + " ";
      for (const String& h : heads) {
        const double p = Value(h);
        // The chance of x or more is one minus the cumulative chance up to and including x, with
        // the chance of x itself added back. For n = 2, p = .50 and x = 1 that is 1 - .75 + .50 =
        // .75.
        const double v = upperTail ? (1.0 - Numerics::BinomialCumulative(x, n, p)) + Numerics::Binomial(x, n, p)
                                   : Numerics::Binomial(x, n, p);
        String cell = Platform::FormatNumber(v, ".000");
        // The test is on the printed text, so a chance of 0.0001 is blanked as well as a true
        // zero. The "& " is still written, which keeps the later cells in their columns.
        if (cell == ".000") cell.clear();
        s += "& " + cell + " ";
        Platform::YieldNow();
      }
      s += "\\\\" + CR;
    }
    s += "\\hline" + CR;
  }
  return s;
}

// ---- Rank statistics.

String CriticalText(Integer c) { return c < 0 ? String() : Whole(c); }

const char* const kRankProbabilities = ".25,.10,.05,.025,.01,.005,.001,.0005,.0001";

String RhoTable() {
  const std::vector<String> heads = Entries(kRankProbabilities);
  String s = "& \\multicolumn{9}{c}{Probability $p$} \\\\" + CR + HeadLine("$n$ ", heads, false);
  std::vector<Integer> rows;
  for (Integer n = 2; n <= 30; ++n) rows.push_back(n);
  for (Integer n = 40; n <= 100; n += 10) rows.push_back(n);
  for (Integer n : rows) {
    s += Whole(n) + " ";
    for (const String& h : heads) {
      s += "& " + Numerics::SpearmanRhoCritical(n, Value(h)) + " ";
      Platform::YieldNow();
    }
    s += "\\\\" + CR;
  }
  return s;
}

String SignedRankTable() {
  const std::vector<String> heads = Entries(kRankProbabilities);
  String s = "& \\multicolumn{9}{c}{Probability $p$} \\\\" + CR + HeadLine("$n$ ", heads, false);
  std::vector<Double> dist;
  for (Integer n = 2; n <= 25; ++n) {
    s += Whole(n) + " ";
    // The distribution depends on n alone, so it is computed once for the row and then inverted
    // for each of the nine probabilities.
    Numerics::SignedRankDistribution(n, dist);
    for (const String& h : heads) {
      // CriticalText turns a negative result into an empty cell, so the row keeps its nine
      // columns.
      s += "& " + CriticalText(Numerics::SignedRankInverse(Value(h), dist)) + " ";
      Platform::YieldNow();
    }
    s += "\\\\" + CR;
  }
  return s;
}

String RankSumTable() {
  std::vector<String> heads;
  for (Integer n1 = 2; n1 <= 10; ++n1) heads.push_back(Whole(n1));
  String s = "& & \\multicolumn{9}{c}{$n_1$} \\\\" + CR + HeadLine("$n_2$ & $p$ ", heads, false);
  const std::vector<String> probabilities = Entries(".100,.050,.010,.001");
  std::vector<Double> dist;
  for (Integer n2 = 2; n2 <= 10; ++n2) {
    // The rank sum of the sample of size n1, one distribution per column.
    std::vector<std::vector<Double>> columns;
    // The nine distributions for this n2 are computed before any row is written, because rows run
    // over p and columns over n1. Each then serves all four rows instead of being computed again
    // for each.
    for (Integer n1 = 2; n1 <= 10; ++n1) {
      WilcoxonClass w;
      w.Constructor(n1, n2);
      w.Distribution(dist);
      columns.push_back(dist);
    }
    for (std::size_t k = 0; k < probabilities.size(); ++k) {
      s += (k == 0 ? Whole(n2) + " & " : String("& ")) + probabilities[k] + " ";
      for (const auto& column : columns) {
        s += "& " + CriticalText(Numerics::WilcoxonInverse(Value(probabilities[k]), column)) + " ";
        Platform::YieldNow();
      }
      s += "\\\\" + CR;
    }
    s += "\\hline" + CR;
  }
  return s;
}

// The area to the right of x under a triangle on 150 to 190 with its peak of 0.05 at 170. From 170
// on it is the small triangle beyond x, 0.125 at 180; below, it is one minus the triangle before
// x, 0.875 at 160. Both forms give 0.5 at 170. The formulas hold only from 150 to 190, and the
// grid stays within that.
double TriangularTail(double x) {
  if (x >= 170) return 0.5 * (190 - x) * 0.05 * (190 - x) / 20;
  return 0.5 + (0.5 - 0.5 * (x - 150) * 0.05 * (x - 150) / 20);
}

}  // namespace

String ProbabilityWindow::TableText(const String& key) {
  auto is = [&key](const char* name) { return Platform::SameText(key, name); };
  auto tStat = [](double p, Integer r) { return Numerics::StudentsInverse(p, r); };
  auto fOne = [](double p, Integer r) { return Numerics::FInverse(p, 1, r); };
  auto chi = [](double p, Integer r) { return Numerics::ChiSquareInverse(p, r); };
  const String list = ".25,.10,.05,.025,.01,.005,.001,.0005,.0001";
  if (is("T")) return CriticalValues("df ", list, tStat, true);
  if (is("F1")) return CriticalValues("$d$ ", list, fOne, false);
  if (is("Z"))
    return FineGrid("& \\multicolumn{10}{c}{Second decimal place of $z$} \\\\", "$z$ ", 0, 39, Tenths,
                    [](Integer i, Integer j) {
                      return Numerics::NormalCumulative(static_cast<double>(i) / 10.0 + static_cast<double>(j) / 100.0);
                    });
  // The area to the right of x under a uniform density on 150 to 190: at 160 it is 1 - 10 / 40 =
  // 0.75.
  if (is("17-1")) return DigitsOfX([](double x) { return 1 - (x - 150) / 40; });
  if (is("17-2")) return DigitsOfX(TriangularTail);
  if (is("18-1")) return DigitsOfX([](double x) { return Numerics::NormalCumulative((x - 167) / 6.6); });
  if (is("Tdf"))
    return FineGrid("& \\multicolumn{10}{c}{Second decimal place of $t$} \\\\", "$t$ ", 0, 39, Tenths,
                    [](Integer i, Integer j) {
                      return Numerics::StudentsCumulative(static_cast<double>(i) / 10.0 + static_cast<double>(j) / 100.0, 4);
                    });
  if (is("Fdf"))
    return FineGrid("& \\multicolumn{10}{c}{First decimal place of $f$} \\\\", "$f$ ", 0, 19, Whole,
                    [](Integer i, Integer j) {
                      return Numerics::FCumulative(static_cast<double>(i) + static_cast<double>(j) / 10.0, 1, 27);
                    });
  if (is("F"))
    return Groups(".100,.050,.010,.001", 1, 9, [](double p, Integer n, Integer d) { return Numerics::FInverse(p, n, d); });
  // Groups passes p, n, d, but StudentizedRangeInverse is called with d before n, so the lambda
  // swaps them. The columns start at 2, since a range needs at least two values.
  if (is("Q"))
    return Groups(".05,.01", 2, 10,
                  [](double p, Integer n, Integer d) { return Numerics::StudentizedRangeInverse(p, d, n); });
  if (is("Binomial")) return BinomialTable("1", 0, false);
  if (is("BinomialCumulative")) return BinomialTable("1,2,3,4,5,6,7,8,9,10,11,12,15,20", 1, true);
  if (is("Chidf"))
    return FineGrid("& \\multicolumn{10}{c}{First decimal place of $x$} \\\\", "$x$ ", 0, 16, Whole,
                    [](Integer i, Integer j) {
                      return Numerics::ChiSquareCumulative(static_cast<double>(i) + static_cast<double>(j) / 10.0, 2);
                    });
  // This list has .975 and .95 in place of the two smallest probabilities of the common list,
  // which keeps the count at nine.
  if (is("Chi")) return CriticalValues("df ", ".975,.95,.25,.10,.05,.025,.01,.005,.001", chi, false);
  if (is("Rho")) return RhoTable();
  if (is("SignedRank")) return SignedRankTable();
  if (is("Wilcoxon")) return RankSumTable();
  return "";
}

void ProbabilityWindow::MakeTable(const String& key) {
  Platform::ClipboardSession clipboard;
  clipboard.PutText(TableText(key));
}
