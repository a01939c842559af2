// The dialogue window on users' files: headings that hold a comma, levels
// that hold blanks, and two data sets open at once that share their
// headings in other letter case.

#include "window_support.h"

using namespace TestDriver;
using namespace DialogueTests;

namespace window_users_test {

TEST_F(DialogueTest, AHeadingThatHoldsACommaIsAskedAboutWhole) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  QuorlaneWindow& w = OpenDialogue();
  const Exchange cases[] = {
      // 60, 65 | 80 | 95, 100: Bob's 80 is the middle cluster.
      {"What is the Weight, kg of Bob?", "Bob is moderate."},
      {"Who is the weight, KG of Eve?", "Eve's weight, KG is very high."},
      {"What weight, kg is Ann?", "Ann is very low."},
  };
  ExpectAnswers(w, cases);
  const String told = Bars(Say(w, "Tell me about Weight, kg."));
  EXPECT_EQ(told.substr(0, told.find('|')), "I have 5 observations about Weight, kg.");
}

TEST_F(DialogueTest, APersonIsAnsweredFromTheirOwnDataSetWhereHeadingsRepeat) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  DeliverFiles({WriteFile("ward.csv", kWard)});
  QuorlaneWindow& w = OpenDialogue();
  // The ward is in front, so its variables come first; the clinic's persons
  // are answered from the clinic's facts, never from a conjecture.
  const Exchange cases[] = {
      {"What is the Systolic blood pressure (mmHg) of Ann?", "Ann is very low."},
      {"What is the SYSTOLIC BLOOD PRESSURE (MMHG) of Zed?", "Zed is very high."},
      {"What is the weight, kg of Bob?", "Bob is moderate."},
      {"What is the Weight, kg of Yul?", "Yul is very high."},
      {"x Eve = VeryHigh?", "Yes"},
      {"x Zed = VeryLow?", "Yes"},
      {"systolic blood pressure (mmHg) Ann = 120?", "Yes"},
      {"systolic blood pressure (mmHg) Ann = 121?", "No"},
      {"Tell me about J\xC3\xBC" "rgen.",
       "I have 4 facts about J\xC3\xBC" "rgen.|J\xC3\xBC" "rgen's Systolic blood pressure (mmHg) is very low.|"
       "J\xC3\xBC" "rgen's Weight, kg is very low.|J\xC3\xBC" "rgen's x is high.|"
       "J\xC3\xBC" "rgen's Smoking status is never smoked.|"},
  };
  ExpectAnswers(w, cases);
}

TEST_F(DialogueTest, ALevelThatHoldsBlanksIsOneValueInAQuestion) {
  DeliverFiles({WriteFile("clinic.csv", kClinic)});
  QuorlaneWindow& w = OpenDialogue();
  const Exchange cases[] = {
      {"Smoking status Bob = current smoker?", "Yes"},
      {"smoking status Cal = former smoker.", "Yes"},
      {"current smoker = smoking status Eve?", "Yes"},
      {"What is the smoking status of Ann?", "Ann is never smoked."},
  };
  ExpectAnswers(w, cases);
}

}  // namespace window_users_test
