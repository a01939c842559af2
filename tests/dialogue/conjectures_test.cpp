// Facts collected from data sets, and the subset and function conjectures
// and the theory text drawn from them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "data/datawindow.h"
#include "dialogue/collect.h"
#include "dialogue/datarules.h"
#include "dialogue/reasonerwork.h"
#include "dialogue/term.h"
#include "support.h"
#include "support/datasets.h"

namespace conjectures_test {

using ReasonerTest::Bars;

// d <- data.frame(Name = c("Ann", "Bob", "Cal", "Dee", "Eve"), sex = ..., eyes = ...,
//                 height = c(150, 180, 175, 160, 165), age = c(23, 35, 41, 29, 62))
const char* const kD =
    "Name,sex,eyes,height,age\n"
    "Ann,F,Blue,150,23\nBob,M,Brown,180,35\nCal,M,Brown,175,41\nDee,F,Blue,160,29\nEve,F,Green,165,62\n";

// What one collecting run leaves behind, kept together so that a test can check all of it: the
// rules with their facts, levels and conjectures, the lines reported on the way, and the text that
// came back.
struct Collected {
  DataRules data;
  std::vector<String> log;
  String page;
};

// Titles the windows W1, W2 and so on in the order given and draws the conjectures in the same
// run. Support is the least number of persons a premise level needs; the default of 1 still shuts
// out levels that nobody holds.
Collected Collect(const std::vector<const DataWindow*>& windows, Integer support = 1) {
  Collected c;
  std::vector<Dialogue::TitledData> titled;
  for (std::size_t i = 0; i < windows.size(); ++i) titled.push_back({windows[i], "W" + std::to_string(i + 1)});
  c.page = Dialogue::CollectAllData(c.data, titled, support, [&](const String& line) { c.log.push_back(line); });
  return c;
}

// Entry 0 of a StringVector is a filler, so the lines start at entry 1. An absent list and an
// empty one both give no lines; a test that must tell them apart looks at the optional itself.
std::vector<String> Lines(const std::optional<StringVector>& v) {
  if (!v) return {};
  return std::vector<String>(v->Name.begin() + 1, v->Name.end());
}

// Writes the facts of the first function of that name as Person=Value, in stored order. Number 0
// means that no function has the name, which here looks the same as a function without facts.
std::vector<String> Facts(const DataRules& d, const String& function) {
  Integer f = d.FunctionID(function);
  if (f == 0) return {};
  std::vector<String> out;
  for (Integer j = 1; j <= d.Names[f].Number(); ++j) out.push_back(d.Names[f].Name[j] + "=" + d.Values[f].Name[j]);
  return out;
}

// For height the starting means run from 153 to 177 in steps of 6. So 150 goes to cluster 1, 160
// to 2 and 165 to 3, while 175 and 180 share cluster 5 and nobody takes cluster 4.
TEST(Collecting, ContinuousVariablesBecomeCategoryWords) {
  auto w = TestDriver::DataSetFromText(kD);
  Collected c = Collect({w.get()});
  // The k-means of the program as an R loop: m <- min + (2 * 1:5 - 1) * (max - min) / 10, then five
  // passes of cl <- sapply(x, function(v) which.min((v - m)^2)); m[k] <- mean(x[cl == k]) for the
  // clusters that received values (no convergence test, empty clusters never chosen).
  EXPECT_EQ(Facts(c.data, "height"), (std::vector<String>{"Ann=VeryShort", "Bob=VeryTall", "Cal=VeryTall",
                                                          "Dee=Short", "Eve=Average"}));
  // Ages start from the means 26.9, 34.7, 42.5, 50.3 and 58.1: 23 and 29 are both nearest the
  // first, 35 the second, 41 the third and 62 the last.
  EXPECT_EQ(Facts(c.data, "age"), (std::vector<String>{"Ann=VeryYoung", "Bob=Young", "Cal=Average",
                                                       "Dee=VeryYoung", "Eve=VeryOld"}));
  ASSERT_EQ(c.data.NumberOfFunctions(), 4);
  EXPECT_EQ(c.data.Functions[1], "sex");
  EXPECT_EQ(c.data.Functions[2], "eyes");
  EXPECT_EQ(c.data.Functions[3], "height");
  EXPECT_TRUE(c.data.Categorical[2]);
  EXPECT_FALSE(c.data.Categorical[3]);
  ASSERT_NE(c.data.Clusters[3], nullptr);
  // Five clusters and the unused slot 0, so that a cluster's number is also its index.
  EXPECT_EQ(c.data.Clusters[3]->Means.size(), 6u);
  EXPECT_EQ(c.data.Subsets[3].Name[2], "Short");
  EXPECT_EQ(Bars(c.data.Subsets[3].Vector[5].ToString()), "Bob|Cal|");
  // Cluster 4, the word Tall, received no height, yet its level stays in place without persons;
  // level and cluster numbers therefore keep matching.
  EXPECT_EQ(c.data.Subsets[3].Vector[4].Number(), 0);
  EXPECT_EQ(Bars(c.data.AllNames->ToString()), "Ann|Bob|Cal|Dee|Eve|");
  EXPECT_EQ(c.log, (std::vector<String>{"Collected data from W1"}));
  // An asserted number takes the word of its nearest mean.
  ASSERT_TRUE(c.data.AddFromString("age Zed = 60"));
  // The passes leave the age means at 26, 35, 41, 50.3 and 62; 60 is 2 away from the last and 9.7
  // from the one before.
  EXPECT_EQ(c.data.Reduce(*MakeTerm("age Zed")), "VeryOld");
}

TEST(Collecting, SubsetConjecturesHoldForEnoughPersons) {
  auto w = TestDriver::DataSetFromText(kD);
  // The reference lines enumerate every (premise, conclusion) pair of functions and of their levels,
  // keeping those whose premise persons, at least s of them, all hold the conclusion level.
  Collected one = Collect({w.get()}, 1);
  // By premise: 2 lines from sex, 7 from eyes and 11 each from height and age. A level held by one
  // person gives a line for each of the other three functions, which is why so many go at a
  // support of 2.
  EXPECT_EQ(one.data.SConjectures->Number(), 31);
  // The premise function changes slowest, then the conclusion function, then the premise level.
  // Hence both sex (eyes ...) lines come before height (eyes Brown) and age (eyes Blue).
  const std::vector<String> two = {
      "eyes (sex M) = Brown",      "height (sex M) = VeryTall",       "sex (eyes Blue) = F",
      "sex (eyes Brown) = M",      "height (eyes Brown) = VeryTall",  "age (eyes Blue) = VeryYoung",
      "sex (height VeryTall) = M", "eyes (height VeryTall) = Brown", "sex (age VeryYoung) = F",
      "eyes (age VeryYoung) = Blue"};
  // Drawing again from the same facts replaces the list; none of the single-person lines drawn
  // before may be left in it.
  one.data.Support = 2;
  one.data.SubsetConjectures();
  EXPECT_EQ(Lines(one.data.SConjectures), two);
  // Raising the support keeps the lines of enough persons, in their order.
  std::vector<String> kept;
  Collected again = Collect({w.get()}, 1);
  for (const String& line : Lines(again.data.SConjectures))
    if (std::find(two.begin(), two.end(), line) != two.end()) kept.push_back(line);
  EXPECT_EQ(kept, two);
  // The page opens with the subset lines; 21 is the length of the first one with its line end.
  EXPECT_EQ(Collect({w.get()}, 2).page.substr(0, 21), "eyes (sex M) = Brown\n");
  EXPECT_EQ(Collect({w.get()}, 2).data.Support, 2);
}

TEST(Collecting, ConjecturesAnswerWhatTheFactsLeaveOpen) {
  auto w = TestDriver::DataSetFromText(kD);
  Collected c = Collect({w.get()}, 2);
  ASSERT_TRUE(c.data.AddFromString("sex Zed = M"));
  // Zed is known only by the added fact, which meets the premise of eyes (sex M) = Brown.
  EXPECT_EQ(c.data.ConjectureReduce(*MakeTerm("eyes Zed")), "Brown");
  // A conjecture answers here, not Ann's own fact: her age is VeryYoung, and eyes (age VeryYoung)
  // = Blue has the two persons it needs, Ann and Dee.
  EXPECT_EQ(c.data.ConjectureReduce(*MakeTerm("eyes Ann")), "Blue");
  EXPECT_EQ(c.data.ConjectureReduce(*MakeTerm("eyes Nobody")), "");
}

TEST(Collecting, SubsetConjecturesCompareLetterCaseAndEmptyLevels) {
  // The function lists run parallel and already hold a filler at 0, so each function needs an
  // entry in every one of them. The levels are pushed further down in the same order, hair before
  // eyes.
  DataRules d;
  for (const char* f : {"hair", "eyes"}) {
    d.Functions.push_back(f);
    d.Categorical.push_back(true);
    d.Names.emplace_back();
    d.Values.emplace_back();
    d.Clusters.push_back(nullptr);
  }
  StringVectors hair(2), eyes(1);
  hair.Name[1] = "fair";
  hair.Vector[1].Append("anna");
  hair.Name[2] = "none";  // nobody
  eyes.Name[1] = "blue";
  eyes.Vector[1].Append("Anna");
  eyes.Vector[1].Append("Tom");
  d.Subsets.push_back(hair);
  d.Subsets.push_back(eyes);
  d.Support = 1;
  d.SubsetConjectures();
  // The blue level holds anna as Anna, so the line stands. The reverse, from blue to fair, fails
  // because Tom is not in fair.
  EXPECT_EQ(Lines(d.SConjectures), (std::vector<String>{"eyes (hair fair) = blue"}));
  d.Support = 0;
  d.SubsetConjectures();
  // At support 0 the level without persons passes as well, since an empty set lies in every level.
  EXPECT_EQ(Lines(d.SConjectures), (std::vector<String>{"eyes (hair fair) = blue", "eyes (hair none) = blue"}));
  EXPECT_TRUE(DataRules::SubsetQ(StringVector(), eyes.Vector[1]));
  EXPECT_FALSE(DataRules::SubsetQ(eyes.Vector[1], hair.Vector[1]));
}

// With no spread the five starting means coincide and the tie goes to cluster 1. Sizes 1 and 2
// give means from 1.1 to 1.9 by 0.2, so the values land in clusters 1 and 5. Rates 1, 2 and 3 give
// 1.2 to 2.8 by 0.4, where 2 is exactly the third mean.
TEST(Collecting, TheEdgesOfTheDataSets) {
  struct Case {
    const char* why;
    const char* text;
    const char* function;
    // Facts and allNames can differ: in the case of empty cells Cal has a name but no value and so
    // joins allNames without a fact, while the row without a name joins neither.
    std::vector<String> facts;
    const char* allNames;
  } cases[] = {
      {"a heading NAME", "NAME,Eye Colour\nAnn,Blue\nBob,Brown\n", "eye colour", {"Ann=Blue", "Bob=Brown"},
       "Ann|Bob|"},
      {"a heading name", "name,x\nAnn,a\nBob,b\n", "x", {"Ann=a", "Bob=b"}, "Ann|Bob|"},
      {"empty name and value cells", "Name,x\nAnn,a\n,b\nCal,\nDee,d\n", "x", {"Ann=a", "Dee=d"}, "Ann|Cal|Dee|"},
      {"repeated names", "Name,x\nAnn,a\nAnn,b\n", "x", {"Ann=a", "Ann=b"}, "Ann|Ann|"},
      {"all values equal", "Name,age\nAnn,30\nBob,30\nCal,30\n", "age",
       {"Ann=VeryYoung", "Bob=VeryYoung", "Cal=VeryYoung"}, "Ann|Bob|Cal|"},
      {"two values", "Name,size\nAnn,1\nBob,2\nCal,1\n", "size", {"Ann=VeryLow", "Bob=VeryHigh", "Cal=VeryLow"},
       "Ann|Bob|Cal|"},
      {"three evenly spaced values", "Name,rate\nAnn,1\nBob,2\nCal,3\n", "rate",
       {"Ann=VerySlow", "Bob=Average", "Cal=VeryFast"}, "Ann|Bob|Cal|"},
  };
  for (const auto& c : cases) {
    auto w = TestDriver::DataSetFromText(c.text);
    Collected got = Collect({w.get()});
    EXPECT_EQ(Facts(got.data, c.function), c.facts) << c.why;
    // Asserted, because the next line dereferences the optional.
    ASSERT_TRUE(got.data.AllNames) << c.why;
    EXPECT_EQ(Bars(got.data.AllNames->ToString()), c.allNames) << c.why;
    EXPECT_EQ(got.data.FunctionID("name"), 0) << c.why;
  }
}

TEST(Collecting, AWindowWithoutNamesGivesNothing) {
  auto named = TestDriver::DataSetFromText(kD);
  auto plain = TestDriver::DataSetFromText("sex,height\nF,150\nM,180\n");
  // A numeric Name column is no categorical variable.
  auto numeric = TestDriver::DataSetFromText("Name,x\n1,a\n2,b\n");
  // Each window is announced before its names are looked for, so a window that gives nothing still
  // has its Collected line. The four functions of the middle window must survive a nameless one on
  // either side.
  Collected c = Collect({plain.get(), named.get(), numeric.get()});
  EXPECT_EQ(c.log, (std::vector<String>{"Collected data from W1", "No names in W1", "Collected data from W2",
                                        "Collected data from W3", "No names in W3"}));
  EXPECT_EQ(c.data.NumberOfFunctions(), 4);
  Collected none = Collect({plain.get()});
  EXPECT_EQ(none.data.NumberOfFunctions(), 0);
  // Without names in any window AllNames stays unset, which is not the same as set and empty.
  EXPECT_FALSE(none.data.AllNames);
  EXPECT_EQ(none.page, "");
}

// Functions of one name are not merged: each window adds its own, the front window's first. A
// lookup has to pick the one that holds the person.
TEST(Collecting, TwoDataWindowsGiveFunctionsOfOneName) {
  auto front = TestDriver::DataSetFromText("Name,sex\nAnn,F\nBob,M\n");
  auto back = TestDriver::DataSetFromText("Name,sex\nCal,M\nDee,F\n");
  Collected c = Collect({front.get(), back.get()});
  ASSERT_EQ(c.data.NumberOfFunctions(), 2);
  EXPECT_EQ(c.data.Functions[2], "sex");
  EXPECT_EQ(c.data.Reduce(*MakeTerm("sex Bob")), "M");
  EXPECT_EQ(c.data.Reduce(*MakeTerm("sex Cal")), "M") << "from the function of the window that holds Cal";
  EXPECT_EQ(c.data.FunctionOf("sex", "Cal"), 2);
  EXPECT_EQ(c.data.FunctionOf("sex", "Zoe"), 1) << "the first of the name for a person of neither";
  EXPECT_EQ(Bars(c.data.AllNames->ToString()), "Cal|Dee|") << "the persons of the window furthest back";
}

TEST(Collecting, ANumericGroupingColumnGivesTwoFunctions) {
  String text = "Name,grade\n";
  // Odd persons get 2 and even ones 1, so the column is numeric but has only two distinct values.
  for (int i = 1; i <= 20; ++i) text += "P" + std::to_string(i) + "," + std::to_string(i % 2 + 1) + "\n";
  auto w = TestDriver::DataSetFromText(text);
  ASSERT_EQ(w->CategoricalID("grade"), 2) << "the column is offered for grouping";
  Collected c = Collect({w.get()});
  ASSERT_EQ(c.data.NumberOfFunctions(), 2);
  EXPECT_TRUE(c.data.Categorical[1]);
  EXPECT_FALSE(c.data.Categorical[2]);
  EXPECT_EQ(c.data.Functions[1], c.data.Functions[2]);
  // Both functions hold P1, spelt alike, so the first of them answers.
  EXPECT_EQ(c.data.Reduce(*MakeTerm("grade P1")), "2") << "the cell text of the categorical function";
  // The grades run from 1 to 2, so 2 is nearest the top starting mean, 1.9, and takes the fifth
  // word.
  EXPECT_EQ(c.data.Values[2].Name[1], "VeryHigh");
}

// Keeps the rows whose sex cell is exactly F. The tests hand a window the address of a local
// declared after that window, which is therefore destroyed first; so they take the slice out again
// before the scope ends.
class OnlyLevel : public SliceCondition {
 public:
  String SliceVariableName() const override { return "sex"; }
  bool IncludeCase(const String& value) const override { return value == "F"; }
};

TEST(Collecting, RowsOutsideTheSliceGiveFactsAndJoinNoLevel) {
  auto w = TestDriver::DataSetFromText(kD);
  OnlyLevel slice;
  w->AddSlice(&slice);
  w->UpdateSliced();
  Collected c = Collect({w.get()});
  EXPECT_EQ(Facts(c.data, "eyes").size(), 5u);
  // Bob and Cal lie outside the slice: in no level of eyes, whose levels are those inside it.
  const StringVectors& eyes = c.data.Subsets[2];
  // Slot 0, Blue and Green. Brown is held only by Bob and Cal and so is no level here.
  ASSERT_EQ(eyes.Name.size(), 3u);
  EXPECT_EQ(Bars(eyes.Vector[1].ToString()), "Ann|Dee|");
  EXPECT_EQ(eyes.Name[2], "Green");
  EXPECT_EQ(Bars(eyes.Vector[2].ToString()), "Eve|");
  // Heights inside the slice are 150, 160, 165 (starting means 151.5 to 163.5 by 3: clusters 1, 4
  // and 5); 180 and 175 lie beyond them and take the top word.
  EXPECT_EQ(Facts(c.data, "height"), (std::vector<String>{"Ann=VeryShort", "Bob=VeryTall", "Cal=VeryTall",
                                                          "Dee=Tall", "Eve=VeryTall"}));
  w->RemoveSlice(slice.ChildID);
}

// Nobody has sex F, so there is no age to cluster. The clustering must still exist with all its
// slots, because the facts are turned into words through it.
TEST(Collecting, AVariableWithNoValueInTheSliceMapsEveryoneToWordOne) {
  auto w = TestDriver::DataSetFromText("Name,sex,age\nAnn,M,30\nBob,M,40\n");
  OnlyLevel slice;
  w->AddSlice(&slice);
  w->UpdateSliced();
  Collected c = Collect({w.get()});
  EXPECT_EQ(Facts(c.data, "age"), (std::vector<String>{"Ann=VeryYoung", "Bob=VeryYoung"}));
  EXPECT_EQ(c.data.Clusters[2]->Means.size(), 6u);
  w->RemoveSlice(slice.ChildID);
}

TEST(Collecting, ASnapshotKeepsTheDataAsTheyWereWhenTaken) {
  auto w = TestDriver::DataSetFromText(kD);
  const Dialogue::DataSnapshot taken = Dialogue::TakeSnapshot(*w, "W1");
  // Rows and columns count from 0, with Name as column 0: the two edits turn Ann's sex from F to M
  // and her height from 150 to 190.
  ASSERT_TRUE(w->EditCell(0, 1, "M"));
  ASSERT_TRUE(w->EditCell(0, 3, "190"));
  const auto quiet = [](const String&) {};
  DataRules then, now;
  // Both collections run after the edits, so the old values can come only from the copy taken
  // before them.
  Dialogue::CollectData(then, taken, quiet);
  Dialogue::CollectData(now, *w, "W1", quiet);
  EXPECT_EQ(then.Reduce(*MakeTerm("sex Ann")), "F");
  EXPECT_EQ(then.Reduce(*MakeTerm("height Ann")), "VeryShort");
  EXPECT_EQ(now.Reduce(*MakeTerm("sex Ann")), "M");
  EXPECT_EQ(now.Reduce(*MakeTerm("height Ann")), "VeryTall");
}

// Sixty persons, two of whose functions name twenty of them, so that the
// drawing composes functions and finds function conjectures besides subset
// ones.
String Households() {
  String text = "Name,sex,eyes,mother,guardian,height\n";
  // Row 1 reads P1,F,Blue,P8,P8,153. As 7 and 20 share no factor, any twenty rows in sequence name
  // each of P1 to P20 once as mother, and these are persons of the table, so functions can be
  // applied to the result. Guardian differs from mother only in rows 10, 30 and 50, with P1
  // against P11; in rows 20, 40 and 60 both are P1.
  for (int r = 1; r <= 60; ++r) {
    const String mother = "P" + std::to_string((r * 7) % 20 + 1);
    text += "P" + std::to_string(r) + (r % 2 ? ",F," : ",M,") + (r % 3 ? "Blue," : "Brown,") + mother + "," +
            (r % 10 ? mother : "P1") + "," + std::to_string(140 + (r * 13) % 50) + "\n";
  }
  return text;
}

// An empty part begins every list. That covers a halt before a list was made, since Lines gives
// nothing for an absent one.
bool Begins(const std::vector<String>& part, const std::vector<String>& whole) {
  return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

TEST(Collecting, StopsWhereTheWorkHaltsWithWhatItReached) {
  auto w = TestDriver::DataSetFromText(Households());
  const std::vector<Dialogue::DataSnapshot> copy{Dialogue::TakeSnapshot(*w, "W1")};
  const auto quiet = [](const String&) {};
  // The steps of each part: collecting, the subset and the function conjectures.
  DataRules full;
  ReasonerWork counted;
  counted.ReportHalts = false;
  // Running totals, each read as its part ends, so the steps of one part are the difference
  // between two neighbours.
  Integer collecting = 0, subsets = 0, total = 0;
  {
    WorkScope scope(counted);
    Dialogue::CollectData(full, copy[0], quiet, &counted);
    collecting = counted.Used();
    // Must equal the support passed to CollectAllData below, or the pages could not be compared.
    full.Support = 1;
    full.SubsetConjectures(&counted);
    subsets = counted.Used();
    full.FunctionConjectures(&counted);
    total = counted.Used();
  }
  ASSERT_FALSE(counted.Halted());
  ASSERT_GT(full.FConjectures->Number(), 0);
  DataRules unbounded;
  // One call without a ReasonerWork has to print the same page as the three parts run one by one
  // under a counter.
  EXPECT_EQ(Dialogue::CollectAllData(unbounded, copy, 1, quiet), Dialogue::ConjectureText(full, true));

  // The halts fall on the first step, then inside collecting, the subset part and the function
  // part, then on the last step; the final budget just suffices. For example, (collecting +
  // subsets) / 2 lies midway between the totals before and after the subset part.
  for (Integer budget : {Integer{0}, collecting / 2, (collecting + subsets) / 2, (subsets + total) / 2, total - 1,
                         total}) {
    ReasonerWork work;
    work.ReportHalts = false;
    work.Budget = budget;
    DataRules d;
    String page;
    {
      WorkScope scope(work);
      page = Dialogue::CollectAllData(d, copy, 1, quiet, &work);
    }
    if (budget == total) {
      EXPECT_FALSE(work.Halted());
      EXPECT_EQ(page, Dialogue::ConjectureText(full, true)) << "just enough work draws everything";
      continue;
    }
    EXPECT_EQ(work.Reason(), Halt::OutOfWork) << budget;
    // The step that breaks the budget is still counted, hence one more than allowed. A higher
    // count would mean that a loop went on after the halt.
    EXPECT_EQ(work.Used(), budget + 1) << "no step after the halt, at " << budget;
    const std::size_t n = d.Functions.size();
    // One index serves all these lists, so a halt must not leave a function entered in some of
    // them only.
    EXPECT_TRUE(d.Names.size() == n && d.Values.size() == n && d.Subsets.size() == n && d.Clusters.size() == n &&
                d.Categorical.size() == n)
        << "the function lists stay parallel, at " << budget;
    // Lines drawn before the halt must be the start of the full list; a line drawn from facts cut
    // short could be one that the full data refute.
    EXPECT_TRUE(Begins(Lines(d.SConjectures), Lines(full.SConjectures))) << budget;
    EXPECT_TRUE(Begins(Lines(d.FConjectures), Lines(full.FConjectures))) << budget;
    EXPECT_TRUE(Begins(Lines(d.Predictions), Lines(full.Predictions))) << budget;
  }

  // The flag is up before any work. Unlike the step over budget, the refused step is not counted,
  // and the list of subset conjectures is not even created.
  std::atomic<bool> cancel{true};
  ReasonerWork cancelled;
  cancelled.ReportHalts = false;
  cancelled.CancelFlag = &cancel;
  DataRules d;
  {
    WorkScope scope(cancelled);
    Dialogue::CollectAllData(d, copy, 1, quiet, &cancelled);
  }
  EXPECT_EQ(cancelled.Reason(), Halt::Cancelled);
  EXPECT_EQ(cancelled.Used(), 0) << "a cancel stops at the first step";
  EXPECT_FALSE(d.SConjectures);
}

// The facts of the function-conjecture example: mother and guardian over Ann, Ben and Cal.
DataRules Family() {
  DataRules d;
  // EXPECT and not ASSERT, since a failing ASSERT returns without a value and so does not compile
  // in a function that returns DataRules.
  for (const char* line : {"mother Ann = Cal", "mother Ben = Cal", "guardian Ann = Cal", "guardian Cal = Ann"})
    EXPECT_TRUE(d.AddFromString(line));
  // The order here is the order of the cells in each row of FValues.
  d.AllNames = StringVector();
  for (const char* p : {"Ann", "Ben", "Cal"}) d.AllNames->Append(p);
  return d;
}

TEST(FunctionConjectures, TheWorkedExample) {
  DataRules d = Family();
  d.FunctionConjectures();
  // The filler, two functions and three compositions. The fourth, mother mother, is left out: the
  // mother of Ann and Ben is Cal, who has none, so it has no value for anyone.
  ASSERT_EQ(d.FValues.size(), 6u);
  // The cells stand for Ann, Ben and Cal, and the right-hand function applies first. For guardian
  // mother, mother Ann = Cal and guardian Cal = Ann put Ann in the first cell; Cal has no mother,
  // so the last is empty.
  const char* rows[][2] = {{"mother", "Cal|Cal||"},
                           {"guardian", "Cal||Ann|"},
                           {"mother guardian", "||Cal|"},
                           {"guardian mother", "Ann|Ann||"},
                           {"guardian guardian", "Ann||Cal|"}};
  for (std::size_t e = 1; e <= 5; ++e) {
    EXPECT_EQ(d.FValues[e].Name, rows[e - 1][0]);
    EXPECT_EQ(Bars(d.FValues[e].Values.ToString()), rows[e - 1][1]) << e;
  }
  // mother and guardian share only Ann, where both say Cal, and one agreement is enough. mother
  // and guardian mother share Ann and Ben but say Cal against Ann, so that pair is dropped.
  EXPECT_EQ(Lines(d.FConjectures), (std::vector<String>{"mother = guardian", "mother guardian = guardian guardian",
                                                        "guardian mother = guardian guardian"}));
  // Where one side of an accepted pair has a value and the other has none, the value is carried
  // over: Ben has the mother Cal and no guardian, which gives guardian Ben = Cal.
  EXPECT_EQ(Lines(d.Predictions),
            (std::vector<String>{"guardian Ben = Cal", "mother Cal = Ann", "mother guardian Ann = Ann",
                                 "guardian guardian Ben = Ann", "guardian mother Cal = Cal"}));
  EXPECT_EQ(d.ConjectureReduce(*MakeTerm("mother Cal")), "Ann");
  Term flagged;
  flagged.FromString("mother Cal");
  flagged.Conjecture = true;
  EXPECT_EQ(d.ConjectureReduce(flagged), "") << "a conjecture's text carries its mark";
}

// An equality needs a person with both values and no person whose two values differ. Without the
// first condition, functions that share nobody would count as equal.
TEST(FunctionConjectures, DisagreementCaseAndMissingPersons) {
  struct Case {
    const char* why;
    std::vector<const char*> facts;
    std::vector<String> conjectures;
    std::vector<String> predictions;
  } cases[] = {
      {"one disagreement cancels the pair", {"f Ann = X", "g Ann = X", "f Ben = Y", "g Ben = Z"}, {}, {}},
      {"no person in common", {"f Ann = X", "g Ben = X"}, {}, {}},
      {"letter case agrees; the prediction keeps its case",
       {"f Ann = Big", "g Ann = BIG", "f Ben = Small"},
       {"f = g"},
       {"g Ben = Small"}},
      {"a person outside AllNames is not laid out", {"f Zed = X", "g Zed = X"}, {}, {}},
  };
  for (const auto& c : cases) {
    DataRules d;
    for (const char* line : c.facts) d.AddFromString(line);
    d.AllNames = StringVector();
    for (const char* p : {"Ann", "Ben"}) d.AllNames->Append(p);
    d.FunctionConjectures();
    EXPECT_EQ(Lines(d.FConjectures), c.conjectures) << c.why;
    EXPECT_EQ(Lines(d.Predictions), c.predictions) << c.why;
  }
  DataRules noNames;
  noNames.AddFromString("f Ann = X");
  noNames.FunctionConjectures();
  // The list is made even when there is nobody to lay out, so it can be dereferenced, and FValues
  // holds its filler alone.
  EXPECT_EQ(noNames.FConjectures->Number(), 0);
  EXPECT_EQ(noNames.FValues.size(), 1u);
}

// The rule puts the premise first, both in its name and left of the arrow, while the conjecture
// line has it in brackets after the conclusion. AllNames is not set: the persons are gathered from
// the facts, each listed once.
TEST(TheoryText, TheWorkedExample) {
  DataRules d;
  for (const char* line : {"sex Ann = Female", "sex Bob = Male", "height Ann = Short", "height Bob = Tall"})
    d.AddFromString(line);
  d.SConjectures = StringVector();
  d.SConjectures->Append("height (sex Male) = Tall");
  EXPECT_EQ(d.IsabelleString(),
            "sexMaleheightTall_rule \"(x,Male) : sex ==> (x,Tall) : height\"\n"
            "data person = Ann | Bob \n"
            "data sex_discrete = Female | Male \n"
            "data height_discrete = Short | Tall \n"
            "sex :: person -> sex_discrete\n"
            "height :: person -> height_discrete\n"
            "sex_def \"sex== {(Ann, Female), (Bob, Male)}\"\n"
            "height_def \"height== {(Ann, Short), (Bob, Tall)}\"\n");
}

TEST(TheoryText, WritesWhatItHas) {
  DataRules empty;
  EXPECT_EQ(empty.IsabelleString(), "data person \n") << "no function and no conjecture list";
  DataRules d;
  d.AddFromString("sex Ann = male");
  d.AddFromString("sex Bob = Male");
  d.AddFromString("city Ann =");
  d.SConjectures = StringVector();
  d.SConjectures->Append("sex (city New York) = Male");
  // male and Male make one level under the spelling met first, while each pair keeps the spelling
  // of its own fact. The empty value of city still yields a level and a pair. Bars shows each line
  // end as a bar.
  EXPECT_EQ(Bars(d.IsabelleString()),
            "city NewYorksexMale_rule \"(x,York) : city New ==> (x,Male) : sex\"|"
            "data person = Ann | Bob |"
            "data sex_discrete = male |"
            "data city_discrete =  |"
            "sex :: person -> sex_discrete|city :: person -> city_discrete|"
            "sex_def \"sex== {(Ann, male), (Bob, Male)}\"|city_def \"city== {(Ann, )}\"|");
}

}  // namespace
