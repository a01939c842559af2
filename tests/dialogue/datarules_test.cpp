/*
 * Checks how a DataRules stores facts and answers from them, using rules built by hand or from
 * fact lines, with no data window. A line is split into function, person and value and goes into
 * lists that run parallel and count from 1; a lookup finds the function by name, then the person,
 * then the value at the same place. Conjecture lines are a second source, asked separately: they
 * answer through a premise that the person's facts meet. Tests that add a function directly must
 * extend the lists themselves.
 */
#include "dialogue/datarules.h"

#include <gtest/gtest.h>

#include "dialogue/term.h"
#include "support.h"

namespace datarules_test {

// An empty result means either that no fact was found or that the fact found has an empty value.
String Look(const DataRules& d, const char* term) { return d.Reduce(*MakeTerm(term)); }

// Each line must be accepted, and a refused one is named in the failure. Order matters, because it
// decides the function numbers and which of two facts for a person wins.
DataRules Facts(std::initializer_list<const char*> lines) {
  DataRules d;
  for (const char* line : lines) EXPECT_TRUE(d.AddFromString(line)) << line;
  return d;
}

TEST(DataFacts, TheFirstFactWinsAndAllAreListed) {
  DataRules d = Facts({"age Tom = Young", "age Tom = Old"});
  EXPECT_EQ(Look(d, "age Tom"), "Young");
  EXPECT_EQ(Look(d, "Age TOM"), "Young");
  EXPECT_EQ(ReasonerTest::Bars(d.ToString()), "age Tom = Young|age Tom = Old|");
  EXPECT_EQ(DataRules().ToString(), "");
}

// A lookup tries the exact spelling first and only then any letter case, so ANN finds Old though
// Ann stands before it. HasFacts knows the exact spelling alone, and IsPerson also accepts a name
// that is in AllNames without a fact.
TEST(DataFacts, PersonsAreToldApartByTheirExactText) {
  DataRules d = Facts({"age Ann = Young", "age ANN = Old", "age dee = Old"});
  EXPECT_EQ(Look(d, "age ANN"), "Old");
  EXPECT_EQ(Look(d, "age Ann"), "Young");
  EXPECT_EQ(Look(d, "age aNN"), "Young") << "a name written so by no fact finds the first in any case";
  EXPECT_EQ(Look(d, "age DEE"), "Old");
  EXPECT_TRUE(d.HasFacts("dee"));
  EXPECT_FALSE(d.HasFacts("Dee"));
  EXPECT_FALSE(d.IsPerson("Zed"));
  d.AllNames = StringVector();
  d.AllNames->Append("Zed");
  EXPECT_TRUE(d.IsPerson("Zed"));
  EXPECT_FALSE(d.HasFacts("Zed"));
}

// Brackets can be part of a function's name, so a line cannot be split at its first bracket. The
// names held in the facts settle it: age (years) is taken whole in one line, while age (sex F)
// leaves plain age. A known premise name also lets the value have two words, as in South America.
TEST(DataFacts, ConjectureLinesAreReadByTheFunctionNames) {
  DataRules d = Facts({"residuals Chile = Low", "savings ratio (%) Chile = High", "world region Chile = South America",
                       "age Tom = Old", "age (years) Tom = Old", "sex Tom = M"});
  struct Case {
    const char* line;
    const char* conclusion;
    const char* premise;
    const char* premiseValue;
    const char* conclusionValue;
  } cases[] = {
      {"residuals (savings ratio (%) VeryHigh) = VeryHigh", "residuals", "savings ratio (%)", "VeryHigh", "VeryHigh"},
      {"savings ratio (%) (world region South America) = Low", "savings ratio (%)", "world region", "South America",
       "Low"},
      {"age (years) (sex F) = Old", "age (years)", "sex", "F", "Old"},
      {"age (sex F) = Old", "age", "sex", "F", "Old"},
      // Functions that the facts do not hold: a word before " (", the
      // bracket's last word its value.
      {"voice (sex Male) = Low", "voice", "sex", "Male", "Low"},
      {"voice (tone of it High) = Low", "voice", "tone of it", "High", "Low"},
  };
  for (const auto& c : cases) {
    const auto parts = d.ReadConjecture(c.line);
    ASSERT_TRUE(parts) << c.line;
    EXPECT_EQ(parts->Conclusion, c.conclusion) << c.line;
    EXPECT_EQ(parts->Premise, c.premise) << c.line;
    EXPECT_EQ(parts->PremiseValue, c.premiseValue) << c.line;
    EXPECT_EQ(parts->ConclusionValue, c.conclusionValue) << c.line;
  }
  EXPECT_FALSE(d.ReadConjecture("no bracket = x"));
  // The conjectured value of a function whose name holds brackets.
  d.SConjectures = StringVector();
  // Peru meets this premise through the fact added below, which gives VeryHigh.
  d.SConjectures->Append("residuals (savings ratio (%) High) = VeryHigh");
  d.SConjectures->Append("age (years) (sex M) = Young");
  d.AddFromString("savings ratio (%) Peru = High");
  EXPECT_EQ(d.ConjectureReduce(*MakeTerm("residuals Peru")), "VeryHigh");
  // Tom is M, so the line for age (years) would give Young if the names were confused. His own
  // fact, Old, is not returned either: only conjectures are consulted.
  EXPECT_EQ(d.ConjectureReduce(*MakeTerm("age Tom")), "") << "a line of age (years) is no line of age";
}

// The last word before the equals sign is the person and what precedes it the function, less one
// separating space; of the three spaces after weight, two therefore stay in the name. A single
// word is a person of the function with the empty name.
TEST(DataFacts, ReadsFactLines) {
  struct Case {
    const char* line;
    const char* function;
    const char* person;
    const char* value;
  } cases[] = {
      {"blood pressure Tom = High", "blood pressure", "Tom", "High"},
      {"age Zed=Tall", "age", "Zed", "Tall"},
      {"tall = Yes", "", "tall", "Yes"},
      {"  weight   Ann  =  Heavy  ", "weight  ", "Ann", "Heavy"},
      {"colour Ann =", "colour", "Ann", ""},
  };
  for (const auto& c : cases) {
    DataRules d;
    ASSERT_TRUE(d.AddFromString(c.line)) << c.line;
    ASSERT_EQ(d.NumberOfFunctions(), 1) << c.line;
    EXPECT_EQ(d.Functions[1], c.function) << c.line;
    EXPECT_EQ(d.Names[1].Name[1], c.person) << c.line;
    EXPECT_EQ(d.Values[1].Name[1], c.value) << c.line;
    EXPECT_TRUE(d.Categorical[1]);
    EXPECT_EQ(d.Clusters[1], nullptr);
    // Only slot 0: a fact line creates the function but no levels.
    EXPECT_EQ(d.Subsets[1].Name.size(), 1u);
  }
  DataRules refused;
  EXPECT_FALSE(refused.AddFromString("age Tom \xE2\x89\xA0 30"));
  EXPECT_EQ(refused.NumberOfFunctions(), 0);
}

TEST(DataFacts, LooksUpFunctionsOfSeveralWordsAndWholePersons) {
  DataRules d = Facts({"blood pressure Tom = High", "tall = Yes", "tall = No"});
  EXPECT_EQ(Look(d, "blood pressure Tom"), "High");
  // The third function, after blood pressure and the nameless one that both tall lines share. It
  // is entered by hand because a fact line would take only Smith as the person.
  d.Functions.push_back("height");
  d.Categorical.push_back(true);
  d.Names.emplace_back();
  d.Values.emplace_back();
  d.Subsets.emplace_back(0);
  d.Clusters.push_back(nullptr);
  d.Names[3].Append("Tom Smith");
  d.Values[3].Append("Tall");
  EXPECT_EQ(Look(d, "height Smith"), "");
  EXPECT_EQ(d.StringReduce("height", "Tom Smith"), "Tall");
  EXPECT_EQ(d.FunctionID(""), 2);
  EXPECT_EQ(d.Values[2].Number(), 2);
}

// Two functions share a name in different case. Exact spelling is sought through both before any
// other: Ann is found in the second although ann stands in the first. ANN matches neither exactly
// and falls to the first, and Tom, exact in both, is answered by the first.
TEST(DataFacts, APersonIsLookedUpInTheFunctionOfANameThatHoldsThem) {
  DataRules d = Facts({"age Tom = Old", "age ann = VeryOld"});
  d.Functions.push_back("AGE");
  d.Names.emplace_back();
  d.Values.emplace_back();
  d.Names[2].Append("Ann");
  d.Values[2].Append("Young");
  d.Names[2].Append("Tom");
  d.Values[2].Append("Young");
  // The first function that has the person's fact, written exactly so
  // before written otherwise.
  EXPECT_EQ(Look(d, "age Ann"), "Young");
  EXPECT_EQ(Look(d, "age ANN"), "VeryOld");
  EXPECT_EQ(Look(d, "age Tom"), "Old");
  EXPECT_EQ(Look(d, "age Bea"), "");
  EXPECT_EQ(d.FunctionID("AGE"), 1);
  EXPECT_EQ(d.FunctionID(""), 0);
}

// Slot 0 of the means is unused, so 31 is nearest 30, which is cluster 3, the middle word. A value
// that is no number is kept as written, and so is a number where the function has no clusters, as
// for shoe.
TEST(DataFacts, NumbersOfAClusteredFunctionBecomeCategoryWords) {
  DataRules d;
  auto clusters = std::make_shared<Numerics::Clustering>();
  clusters->CopyMeans({0, 10, 20, 30, 40, 50});
  d.Functions.push_back("age");
  d.Categorical.push_back(false);
  d.Clusters.push_back(clusters);
  d.Names.emplace_back();
  d.Values.emplace_back();
  d.Subsets.emplace_back(0);
  EXPECT_TRUE(d.AddFromString("age Tom = 31"));
  EXPECT_TRUE(d.AddFromString("age Ann = Old"));
  EXPECT_EQ(Look(d, "age Tom"), "Average");
  EXPECT_EQ(Look(d, "age Ann"), "Old");
  DataRules shoe = Facts({"shoe Tom = 42", "shoe Ann = 40"});
  EXPECT_EQ(Look(shoe, "shoe Ann"), "40");
}

// The start of the name picks the set of words, in any letter case: rates counts as a rate, heart
// rate does not. Numbers outside 1 to 5 give an empty word.
TEST(DataFacts, CategoryWordsFollowTheFunctionName) {
  struct Case {
    const char* name;
    Integer k;
    const char* word;
  } cases[] = {{"age of onset", 2, "Young"}, {"heart rate", 5, "VeryHigh"}, {"rates", 1, "VerySlow"},
               {"Height", 4, "Tall"},        {"ag", 2, "Low"},              {"age", 0, ""},
               {"age", 6, ""}};
  for (const auto& c : cases) EXPECT_EQ(DataRules::Category(c.name, c.k), c.word) << c.name << c.k;
}

// The search ends at the person's first fact even when its value is empty; it does not go on to
// Red.
TEST(DataFacts, AnEmptyValueHidesLaterFacts) {
  DataRules d = Facts({"colour Ann =", "colour Ann = Red"});
  EXPECT_EQ(Look(d, "colour Ann"), "");
}

// Copy takes the facts and leaves the predictions behind. Facts added later to either side stay
// there, and the copy must have all its parallel lists in step to take a new function.
TEST(DataFacts, ACopyAnswersAloneAndSharesNothing) {
  DataRules d = Facts({"age Tom = Old", "size Tom = Big"});
  d.Predictions = StringVector();
  d.Predictions->Append("hue Tom = Red");
  DataRules copy;
  copy.Copy(d);
  EXPECT_EQ(Look(copy, "size Tom"), "Big");
  EXPECT_FALSE(copy.Predictions.has_value());
  EXPECT_EQ(copy.ConjectureReduce(*MakeTerm("hue Tom")), "");
  EXPECT_EQ(d.ConjectureReduce(*MakeTerm("hue Tom")), "Red");
  d.AddFromString("age Ann = Young");
  EXPECT_EQ(Look(copy, "age Ann"), "");
  EXPECT_TRUE(copy.AddFromString("hue Tom = Red"));
  EXPECT_EQ(copy.Categorical.size(), copy.Functions.size());
  EXPECT_EQ(Look(copy, "hue Tom"), "Red");
  EXPECT_EQ(Look(d, "age Ann"), "Young");
}

// The lines are tried against the person's own facts: Tom fails the premise Female and meets Male.
// Ann has no sex fact, so neither line applies.
TEST(DataFacts, SubsetConjecturesGiveValuesUnderTheirCondition) {
  DataRules d = Facts({"sex Tom = Male"});
  d.SConjectures = StringVector();
  d.SConjectures->Append("voice (sex Female) = High");
  d.SConjectures->Append("voice (sex Male) = Low");
  EXPECT_EQ(d.ConjectureReduce(*MakeTerm("voice Tom")), "Low");
  EXPECT_EQ(d.ConjectureReduce(*MakeTerm("voice Ann")), "");
}

// Positions count from 1 and 0 means not found, also while AllNames is unset. Letter case is
// ignored here, unlike in HasFacts.
TEST(DataFacts, NamesAreFoundInAllNames) {
  DataRules d;
  EXPECT_EQ(d.NameID("Tom"), 0);
  d.AllNames = StringVector();
  d.AllNames->Append("Ann");
  d.AllNames->Append("Tom");
  EXPECT_EQ(d.NameID("TOM"), 2);
}

}  // namespace
