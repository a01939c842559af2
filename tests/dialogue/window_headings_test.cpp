// The dialogue window on a lesson file whose headings hold blanks and units,
// and on names as the data write them.

#include "window_support.h"

using namespace TestDriver;
using namespace DialogueTests;

namespace window_headings_test {

// A lesson file: every heading holds a blank, two of them a unit in brackets,
// and a region's name two words.
const char* const kLesson =
    "Name,Savings ratio (%),Income growth (%),Residuals,World region\n"
    "Chile,0.6,1.2,-8.2,South America\n"
    "Peru,12.7,1.1,0.6,South America\n"
    "Brazil,12.6,1.3,1.0,South America\n"
    "Japan,21.1,8.2,5.3,Asia\n"
    "Korea,3.0,5.1,-6.1,Asia\n"
    "India,8.9,2.9,0.4,Asia\n"
    "Italy,14.3,4.0,1.2,Europe\n"
    "Ireland,11.3,4.1,-0.6,Europe\n"
    "Zambia,18.6,5.2,5.3,Africa\n"
    "Libya,8.9,3.0,0.7,Africa\n";

// Ann and ANN are two rows, dee is named in lower case; Bob's father is
// Carl and his mother Eve.
const char* const kPeople =
    "Name,Age,Shoe size,Height (cm),Sex,father,mother\n"
    "Ann,20,38,160,F,,\n"
    "ANN,80,38,170,F,,\n"
    "dee,30,41,165,F,Bob,Eve\n"
    "Bob,50,44,185,M,Carl,Eve\n"
    "Carl,75,43,180,M,,\n"
    "Eve,70,36,155,F,,\n";

// Follows headings with blanks and units through questions, formulas and one assertion, all in a
// single window. A reply repeats the heading in the letter case typed but with its unit put back:
// "income growth" comes back as "income growth (%)", while Savings ratio (%) keeps the data's
// spelling where it is only the premise of a conjecture.
TEST_F(DialogueTest, AVariableIsReachedByItsHeadingAsWritten) {
  // The file has to be delivered before the dialogue opens, since the first build collects from
  // the data windows open at that moment.
  DeliverFiles({WriteFile("lesson.csv", kLesson)});
  // The first build has ended when this returns, so the first sentence meets a finished base.
  QuorlaneWindow& w = OpenDialogue();
  // The order of the rows matters. The assertion about Uruguay, which no row of the lesson names,
  // must come before the two questions about it. Its 21 lies next to Japan's 21.1, the top of the
  // column, and so counts as very high; the conjecture that residuals is very high when Savings
  // ratio (%) is very high then gives the answer on residuals. Sentences spell a value out as
  // "very low", whereas a formula such as "savings ratio Chile?" returns the bare VeryLow with a
  // line end, shown as "|".
  const Exchange cases[] = {
      {"Tell me about Savings ratio (%).",
       "I have 10 observations about Savings ratio (%).|"
       "Values are split into very low, low, moderate, high, and very high.|"
       "I think that Savings ratio (%) is moderate when Income growth (%) is low.|"
       "I think that Savings ratio (%) is very high when Income growth (%) is very high.|"
       "I think that Savings ratio (%) is very low when Residuals is very low.|"
       "I think that Savings ratio (%) is moderate when Residuals is moderate.|"
       "I think that Savings ratio (%) is very high when Residuals is very high.|"},
      // The name in a conjecture is taken whole, and the value follows it.
      {"Tell me about residuals.",
       "I have 10 observations about residuals.|"
       "Values are split into very low, low, moderate, high, and very high.|"
       "I think that residuals is very low when Savings ratio (%) is very low.|"
       "I think that residuals is high when Savings ratio (%) is high.|"
       "I think that residuals is very high when Savings ratio (%) is very high.|"
       "I think that residuals is high when Income growth (%) is low.|"
       "I think that residuals is very high when Income growth (%) is very high.|"},
      {"Tell me about world region?",
       "I have 10 observations about world region.|"
       "I think that world region is south america when Income growth (%) is very low.|"
       "I think that world region is asia when Income growth (%) is very high.|"
       "I think that world region is europe when Residuals is moderate.|"},
      // A heading is reached without its unit too.
      {"Tell me about income growth.",
       "I have 10 observations about income growth (%).|"
       "Values are split into very low, low, moderate, high, and very high.|"
       "I think that income growth (%) is very low when World region is south america.|"
       "I think that income growth (%) is moderate when World region is europe.|"
       "I think that income growth (%) is moderate when Residuals is moderate.|"},
      {"What is the savings ratio of Chile?", "Chile is very low."},
      {"What is the SAVINGS RATIO (%) of Chile?", "Chile is very low."},
      {"Who is the Income growth (%) of Japan?", "Japan's Income growth (%) is very high."},
      {"What world region is Peru?", "Peru is south america."},
      {"savings ratio Chile?", "VeryLow|"},
      {"Savings ratio (%) Chile = VeryLow?", "Yes"},
      {"savings ratio Chile = High?", "No"},
      {"The residuals of Chile is High", "End the sentence with \".\" or \"?\", or write it with \"=\""},
      {"The savings ratio of Uruguay is 21.", "Okay"},
      // A conjecture whose premise is a heading with its unit gives its value.
      {"What is the residuals of Uruguay?", "I think that Uruguay is very high."},
      {"Tell me about Uruguay.", "I have 1 fact about Uruguay.|Uruguay's Savings ratio (%) is very high.|"},
      {"Tell me about Chile.",
       "I have 4 facts about Chile.|Chile's World region is south america.|Chile's Savings ratio (%) is very low.|"
       "Chile's Income growth (%) is very low.|Chile's Residuals is very low.|"},
      {"Tell me about Atlantis.", "I don't know anything about Atlantis."},
  };
  // A wrong answer doesn't end the loop, so one early failure, such as a refused assertion, can
  // bring down later rows that build on it.
  ExpectAnswers(w, cases);
  // Only the sentence answered with "Okay" leaves a line on the beliefs page. It is kept as a
  // formula under the full heading, unit included, though it was typed without the unit, and with
  // the number 21 rather than its category.
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "savings ratio (%) Uruguay = 21|");
}

// An exact spelling wins over a match in another letter case: ANN gives 80 and Ann gives 20, while
// BOB, which no row writes, falls back to Bob and gives 50.
TEST_F(DialogueTest, APersonIsTheNameAsTheDataWriteIt) {
  DeliverFiles({WriteFile("people.csv", kPeople)});
  QuorlaneWindow& w = OpenDialogue();
  // No row here is answered with "Okay", so the beliefs stay as the data gave them. A conjecture
  // needs its rows to agree: Bob and Carl, the two rows with Sex M, have shoe sizes 44 and 43,
  // both very high, which gives a line for Sex M; their ages 50 and 75 fall in different
  // categories, so the report on age has none. "father Bob = dee" is refused because Bob's father
  // is already Carl, another person.
  const Exchange cases[] = {
      {"age ANN = 80?", "Yes"},
      {"age ANN = 20?", "No"},
      {"age Ann = 20?", "Yes"},
      {"Ann = ANN?", "No"},
      {"What age is ANN?", "ANN is very old."},
      // A name that no row writes so is found in any letter case.
      {"age BOB = 50?", "Yes"},
      // Ann and ANN share a shoe size: it says nothing of the age.
      {"Tell me about age.",
       "I have 6 observations about age.|"
       "Values are split into very young, young, average, old, and very old.|"
       "I think that age is very young when father is Bob.|"
       "I think that age is average when father is Carl.|"
       "I think that age is very old when Shoe size is very low.|"
       "I think that age is very young when Shoe size is high.|"
       "I think that age is very young when Height (cm) is short.|"
       "I think that age is very old when Height (cm) is average.|"},
      {"What age is dee?", "dee is very young."},
      {"age dee = 30?", "Yes"},
      {"Who is the father of dee?", "dee's father is Bob."},
      {"Who is the mother of the father of dee?", "The mother of dee's father is Eve."},
      {"father dee = Bob", "I already know that."},
      {"father Bob = dee", "I cannot believe that."},
      {"Tell me about Bob.",
       "I have 6 facts about Bob.|Bob's Sex is m.|Bob's father is Carl.|Bob's mother is Eve.|Bob's Age is average.|"
       "Bob's Shoe size is very high.|Bob's Height (cm) is very tall.|"},
      {"Tell me about Shoe size.",
       "I have 6 observations about Shoe size.|"
       "Values are split into very low, low, moderate, high, and very high.|"
       "I think that Shoe size is very high when Sex is M.|"
       "I think that Shoe size is high when father is Bob.|"
       "I think that Shoe size is very high when father is Carl.|"
       "I think that Shoe size is very high when Age is average.|"
       "I think that Shoe size is high when Height (cm) is short.|"
       "I think that Shoe size is low when Height (cm) is average.|"
       "I think that Shoe size is very high when Height (cm) is very tall.|"},
      {"shoe size Bob = 44?", "Yes"},
      {"What is the shoe size of Bob?", "Bob is very high."},
      {"The age of Bob is 50", "End the sentence with \".\" or \"?\", or write it with \"=\""},
      {"hello", "Sentence has no verb"},
  };
  // The answers are compared whole, so a conjecture too many, one missing or a changed order fails
  // the row.
  ExpectAnswers(w, cases);
}

}  // namespace
