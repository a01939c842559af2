// The Calculate Probabilities window: every result against R's dbinom,
// pbinom(x - 1, n, p, lower.tail = FALSE), pbinom, dpois,
// ppois(x - 1, l, lower.tail = FALSE) and ppois at four decimals
// (calculator_reference.py), typed key by key as the user does.

#include "learn/calculatorwindow.h"

#include <gtest/gtest.h>

#include "app/parvex.h"
#include "support/driver.h"
#include "support/fixture.h"
#include "support/useractions.h"

namespace calculatorwindow_test {

using Results = DiscreteCalculator::Results;

std::vector<String> Row(const Results& r) { return {r.Exact, r.AtLeast, r.AtMost}; }

TEST(Calculator, BinomialResults) {
  struct Case {
    const char *n, *p, *x;
    std::vector<String> shown;
  };
  const Case cases[] = {
      {"10", "0.5", "3", {"0.1172", "0.9453", "0.1719"}},
      // X is whole: no mass at 2.7, the tails those of the whole numbers
      // beyond x (calculator_reference.py, exactly as fractions).
      {"10", "0.5", "2.7", {"0.0000", "0.9453", "0.0547"}},
      {"10", "0.5", "-0.5", {"0.0000", "1.0000", "0.0000"}},
      {"10", "0.5", "9.5", {"0.0000", "0.0010", "0.9990"}},
      {"5", "0.3", "1.5", {"0.0000", "0.4718", "0.5282"}},
      {"10", "0", "0.5", {"0.0000", "0.0000", "1.0000"}},
      {"10", "1", "9.5", {"0.0000", "1.0000", "0.0000"}},
      {"10", "0.5", "-1", {"0.0000", "1.0000", "0.0000"}},
      {"10", "0.5", "11", {"0.0000", "0.0000", "1.0000"}},
      {"10", "0", "0", {"1.0000", "1.0000", "1.0000"}},
      {"10", "1", "3", {"0.0000", "1.0000", "0.0000"}},
      {"10", "1", "10", {"1.0000", "1.0000", "1.0000"}},
      {"10", "1", "12", {"0.0000", "0.0000", "1.0000"}},
      {"", "", "", {"1.0000", "1.0000", "1.0000"}},
      {"0", "0.3", "0", {"1.0000", "1.0000", "1.0000"}},
      {" 10 ", "0.5", "3", {"0.1172", "0.9453", "0.1719"}},
      {"200", "0.99", "198", {"0.2720", "0.6767", "0.5954"}},
      {"1000000000", "0.5", "500000000", {"0.0000", "0.5000", "0.5000"}},
      {"1e30", "0.5", "3", {"*", "*", "*"}},
      {"10", "0.5", "-1e19", {"0.0000", "1.0000", "0.0000"}},
      {"10", "0.5", "1e19", {"0.0000", "0.0000", "1.0000"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Row(DiscreteCalculator::Binomial(c.n, c.p, c.x)), c.shown) << c.n << " " << c.p << " " << c.x;
}

TEST(Calculator, PoissonResults) {
  struct Case {
    const char *lambda, *x;
    std::vector<String> shown;
  };
  const Case cases[] = {
      {"2", "3", {"0.1804", "0.3233", "0.8571"}},
      {"5", "0", {"0.0067", "1.0000", "0.0067"}},
      {"0.5", "0", {"0.6065", "1.0000", "0.6065"}},
      {"150", "160", {"0.0227", "0.2174", "0.8054"}},
      {"1000000000", "1000000000", {"0.0000", "0.5000", "0.5000"}},
      {"", "", {"1.0000", "1.0000", "1.0000"}},
      {"", "3", {"0.0000", "0.0000", "1.0000"}},
      // X is whole: no mass at 2.5 or -1, the tails those of the whole
      // numbers beyond x (exactly 1 - e^-5 (1 + 5 + 12.5) = 0.87535 for
      // P(X >= 3), 5 e^-2 = 0.67668 for P(X <= 2), 1 - e^-2 for P(X >= 1)).
      {"5", "2.5", {"0.0000", "0.8753", "0.1247"}},
      {"2", "2.5", {"0.0000", "0.3233", "0.6767"}},
      {"2", "0.5", {"0.0000", "0.8647", "0.1353"}},
      {"2", "-1", {"0.0000", "1.0000", "0.0000"}},
      {"2", "-0.5", {"0.0000", "1.0000", "0.0000"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Row(DiscreteCalculator::Poisson(c.lambda, c.x)), c.shown) << c.lambda << " " << c.x;
}

TEST(Calculator, AFieldThatIsNoNumberOrOutsideItsDomainComputesNothingAndSaysWhichItIs) {
  struct Case {
    Results r;
    const char* message;
  };
  const Case cases[] = {
      {DiscreteCalculator::Binomial("abc", "0.5", "0"), "n: \"abc\" is not a number."},
      {DiscreteCalculator::Binomial("10", "0.5x", "3"), "p: \"0.5x\" is not a number."},
      {DiscreteCalculator::Binomial("10", "0.5", "1,5,0"), "x: \"1,5,0\" is not a number."},
      {DiscreteCalculator::Poisson("-", "3"), "λ: \"-\" is not a number."},
      {DiscreteCalculator::Poisson("1e400", "3"), "λ: \"1e400\" is too large a number."},
      {DiscreteCalculator::Poisson("2", "three"), "x: \"three\" is not a number."},
      // Numbers the distribution does not take.
      {DiscreteCalculator::Binomial("-5", "0.3", "0"), "n: \"-5\" is not a whole number of 0 or more."},
      {DiscreteCalculator::Binomial("10.9", "0.5", "2"), "n: \"10.9\" is not a whole number of 0 or more."},
      {DiscreteCalculator::Binomial("10", "1.5", "3"), "p: \"1.5\" is not a probability from 0 to 1."},
      {DiscreteCalculator::Binomial("10", " -0.2 ", "0"), "p: \"-0.2\" is not a probability from 0 to 1."},
      {DiscreteCalculator::Binomial("-5", "1.5", "0"), "n: \"-5\" is not a whole number of 0 or more."},
      {DiscreteCalculator::Poisson("-1", "3"), "λ: \"-1\" is not a mean of 0 or more."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.Message, c.message);
    EXPECT_EQ(Row(c.r), (std::vector<String>{"", "", ""})) << c.message;
  }
  EXPECT_EQ(DiscreteCalculator::Binomial("10", "0.5", "3").Message, "");
  EXPECT_EQ(DiscreteCalculator::Binomial("10", "1", "3").Message, "");
  EXPECT_EQ(DiscreteCalculator::Poisson("0", "0").Message, "");
}

class CalculatorWindowTest : public GuiTest {
 protected:
  DiscreteWindow& Open() {
    App();
    return TestDriver::OpenWindow<DiscreteWindow>("LearnDiscreteProbability");
  }
  static std::vector<String> Shown(DiscreteWindow& w) {
    return {TestDriver::LabelText(w, "ExactText"), TestDriver::LabelText(w, "GText"), TestDriver::LabelText(w, "LText")};
  }
};

TEST_F(CalculatorWindowTest, EveryKeystrokeRecomputesItsPage) {
  DiscreteWindow& w = Open();
  EXPECT_EQ(w.Title(), "Discrete Distributions");
  EXPECT_EQ(Shown(w), (std::vector<String>{"1.0000", "1.0000", "1.0000"}));
  TestDriver::TypeInto(w, "NField", "1");
  EXPECT_EQ(Shown(w), (std::vector<String>{"1.0000", "1.0000", "1.0000"}));  // n 1, p 0, x 0
  TestDriver::TypeInto(w, "NField", "0");
  TestDriver::TypeInto(w, "PField", ".");
  TestDriver::TypeInto(w, "PField", "5");
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.0010", "1.0000", "0.0010"}));  // dbinom(0, 10, 0.5)
  TestDriver::TypeInto(w, "XField", "3");
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.1172", "0.9453", "0.1719"}));
  // The Poisson page starts from its own empty fields, and the binomial
  // page's fields are kept.
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Poisson"));
  EXPECT_EQ(Shown(w), (std::vector<String>{"1.0000", "1.0000", "1.0000"}));
  TestDriver::TypeInto(w, "λField", "2");
  TestDriver::TypeInto(w, "PoissonXField", "3");
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.1804", "0.3233", "0.8571"}));
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Binomial"));
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.1172", "0.9453", "0.1719"}));
  // A key that leaves a field no number empties the results and says why;
  // the next one that makes it a number again computes.
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "");
  TestDriver::TypeInto(w, "XField", "e");
  EXPECT_EQ(Shown(w), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "x: \"3e\" is not a number.");
  TestDriver::TypeInto(w, "XField", "0");
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.1172", "0.9453", "0.1719"}));  // 3e0
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "");
}

// The two pages answer the same question alike: a count that is not whole
// has no mass and its tails are those of the whole numbers beyond it; and a
// number outside a page's domain is said so, naming its field.
TEST_F(CalculatorWindowTest, BothPagesCountXAsWholeAndRefuseNumbersOutsideTheirDomain) {
  DiscreteWindow& w = Open();
  TestDriver::TypeInto(w, "NField", "10");
  TestDriver::TypeInto(w, "PField", "0.5");
  TestDriver::TypeInto(w, "XField", "2.7");
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.0000", "0.9453", "0.0547"}));  // 968/1024, 56/1024
  TestDriver::TypeOver(w, "PField", "1.5");
  EXPECT_EQ(Shown(w), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "p: \"1.5\" is not a probability from 0 to 1.");
  TestDriver::TypeOver(w, "PField", "0.5");
  TestDriver::TypeOver(w, "NField", "-5");
  EXPECT_EQ(Shown(w), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "n: \"-5\" is not a whole number of 0 or more.");
  ASSERT_TRUE(TestDriver::ClickTab(w, "DistributionPanel", "Poisson"));
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "");
  TestDriver::TypeInto(w, "λField", "2");
  TestDriver::TypeInto(w, "PoissonXField", "2.5");
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.0000", "0.3233", "0.6767"}));  // 1 - 5 e^-2, 5 e^-2
  TestDriver::TypeOver(w, "λField", "-2");
  EXPECT_EQ(Shown(w), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "λ: \"-2\" is not a mean of 0 or more.");
}

// dbinom(3, 10, 0.3), 1 - pbinom(2, 10, 0.3), pbinom(3, 10, 0.3).
TEST_F(CalculatorWindowTest, ADecimalCommaIsTakenWhereItCanBeNothingElseAndElseWhatToTypeIsSaid) {
  DiscreteWindow& w = Open();
  TestDriver::TypeInto(w, "NField", "10");
  TestDriver::TypeInto(w, "PField", "0,3");
  TestDriver::TypeInto(w, "XField", "3");
  EXPECT_EQ(Shown(w), (std::vector<String>{"0.2668", "0.6172", "0.6496"}));
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"), "");
  TestDriver::TypeOver(w, "NField", "1,500");
  EXPECT_EQ(Shown(w), (std::vector<String>{"", "", ""}));
  EXPECT_EQ(TestDriver::LabelText(w, "MessageText"),
            "n: \"1,500\" is not a number: use a point for a decimal (1.500) and no comma between thousands (1500).");
}

TEST_F(CalculatorWindowTest, CopyIsDisabledAndCloseCloses) {
  DiscreteWindow& w = Open();
  EXPECT_FALSE(TestDriver::MenuItemEnabled("EditCopy"));
  EXPECT_TRUE(TestDriver::MenuItemEnabled("FileClose"));
  ASSERT_TRUE(TestDriver::ChooseMenuItem("FileClose"));
  EXPECT_TRUE(w.IsClosed());
}

}  // namespace
