// What the dialogue window answers: statements judged as they stand,
// questions that the deduced facts settle, questions about persons, words
// that nothing is known about, the facts asserted on the Beliefs page, and
// data sets that give no persons.

#include "window_support.h"

using namespace TestDriver;
using namespace DialogueTests;

namespace window_answers_test {

// Bob's father is Carl, and Carl's mother is Ann.
const char* const kFamily = "Name,father,mother\nBob,Carl,\nCarl,,Ann\nAnn,,\n";

TEST_F(DialogueTest, AStatementIsKnownOnlyWhenItHoldsAsStated) {
  // The ages 23, 29, 35, 41 and 62 make four clusters: 35 and 36 share the
  // word Young, 29 and 30 the word VeryYoung.
  QuorlaneWindow& w = OpenOnD();
  const Exchange cases[] = {
      {"age Bob = 35", "I already know that."},
      {"age Bob = 36", "I cannot believe that."},
      {"The age of Bob is 36.", "I cannot believe that."},
      {"36 = age Bob", "I cannot believe that."},
      {"age Bob \xE2\x89\xA0 36", "I already know that."},
      {"age Bob \xE2\x89\xA0 35", "I cannot believe that."},
      {"Age BOB = 35", "I already know that."},
      {"age Bob = Young", "I already know that."},
      // A number asserted is kept as it was said.
      {"age Zed = 30", "Okay"},
      {"age Zed = 29", "I cannot believe that."},
      {"age Zed = 30", "I already know that."},
      {"What age is Zed?", "Zed is very young."},
  };
  ExpectAnswers(w, cases);
}

// Tom is 30, Bob 35 and Cal 35.123456, a number of more figures than the
// standard number text shows; MazdaRX4's mileage is written 21.0.
const char* const kAges = "Name,age\nAnn,23\nBob,35\nTom,30\nCal,35.123456\nEve,62\n";
const char* const kCars = "Name,mpg\nMazdaRX4,21.0\nDatsun710,22.8\nValiant,18.1\n";

TEST_F(DialogueTest, AStatedNumberIsJudgedByTheNumberTheDataHold) {
  DeliverFiles({WriteFile("ages.csv", kAges), WriteFile("cars.csv", kCars)});
  QuorlaneWindow& w = OpenDialogue();
  const Exchange cases[] = {
      {"age Tom = 30", "I already know that."},
      {"age Tom = 30?", "Yes"},
      {"age Tom = 31?", "No"},
      {"age Tom \xE2\x89\xA0 30?", "No"},
      {"age Tom \xE2\x89\xA0 31?", "Yes"},
      {"30 = age Tom?", "Yes"},
      {"mpg MazdaRX4 = 21?", "Yes"},
      {"mpg MazdaRX4 = 22.8?", "No"},
      // Another form of the same number is that number.
      {"age Bob = 35.0", "I already know that."},
      {"age Bob = 36.0", "I cannot believe that."},
      {"age Bob = 3.6e1", "I cannot believe that."},
      {"age Bob = 3.5E1?", "Yes"},
      {"age Bob = 36.0?", "No"},
      // Equal as numbers, not as the texts of seven figures.
      {"age Cal = 35.123456", "I already know that."},
      {"age Cal = 35.12346", "I cannot believe that."},
      {"age Cal = 35.12346?", "No"},
      {"age Cal = 35.123456?", "Yes"},
  };
  ExpectAnswers(w, cases);
  EXPECT_EQ(w.BasicBeliefsField->Text(), "") << "nothing judged was added";
}

TEST_F(DialogueTest, AValueGivenToAWordIsTheOnlyValueItHas) {
  QuorlaneWindow& w = OpenOnD();
  const Exchange cases[] = {
      {"p = Tom", "Okay"},
      {"p = Bob", "I cannot believe that."},
      {"Bob = p", "I cannot believe that."},
      {"p = Tom", "I already know that."},
      {"Tom = Bob?", "No"},
      {"p = Tom?", "Yes"},
      {"p = Bob?", "No"},
      {"p?", "Tom|"},
  };
  ExpectAnswers(w, cases);
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "p = Tom|");
  Reactivate(w);
  EXPECT_EQ(Say(w, "p = Bob"), "I cannot believe that.") << "the page read back holds the same belief";
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "p = Tom|");
}

TEST_F(DialogueTest, WhatTheDeducedFactsGiveIsProvedAndPersonsAreAnsweredWithPersons) {
  DeliverFiles({WriteFile("family.csv", kFamily)});
  QuorlaneWindow& w = OpenDialogue();
  TypeOnItsPage(w, "BasicBeliefsField", "mother father = grandmother\r");
  Reactivate(w);
  const Exchange cases[] = {
      {"Who is the grandmother of Bob?", "I think that Bob's grandmother is Ann."},
      {"grandmother Bob = Ann?", "Yes"},
      {"Ann = grandmother Bob?", "Yes"},
      {"grandmother Bob = Eve?", "No"},
      {"Who is the mother of the father of Bob?", "The mother of Bob's father is Ann."},
      {"Who is the father of the father of Bob?", "I don't know."},
      {"Who is the mother of the mother of Bob?", "I don't know."},
      // A name keeps its capitals.
      {"Who is the father of Bob?", "Bob's father is Carl."},
      // Rewriting gives "grandmother Bob", a term whose value is known.
      {"mother father Bob?", "Ann|"},
      {"grandmother Bob?", "Ann?|"},
      {"father father Bob?", "Unknown."},
      // What the beliefs deduce about a person is told as a guess.
      {"Tell me about Bob.", "I have 2 facts about Bob.|Bob's father is Carl.|I think that Bob's grandmother is Ann.|"},
  };
  ExpectAnswers(w, cases);
  EXPECT_TRUE(AlertsShown().empty());
}

TEST_F(DialogueTest, WordsNothingIsKnownAboutAreNotKnown) {
  QuorlaneWindow& w = OpenOnD();
  const Exchange cases[] = {
      {"a a a a a = e?", "I don't know"},
      {"a a a a a \xE2\x89\xA0 e?", "I don't know"},
      {"a a = a a?", "Yes"},
      {"a \xE2\x89\xA0 a?", "No"},
      // Entities are told apart even when nothing else is known of them.
      {"Zed = Yan?", "No"},
  };
  ExpectAnswers(w, cases);
  EXPECT_TRUE(AlertsShown().empty()) << "no completion ran to its bound";
  // Once a belief holds the words, the reasoner answers.
  TypeOnItsPage(w, "BasicBeliefsField", "a a = e\r");
  Reactivate(w);
  EXPECT_EQ(Say(w, "a a a a = e e?"), "Yes");
}

TEST_F(DialogueTest, AQuestionReadsTheBeliefsPageAsItStands) {
  // With "a e = e e" the question below grows past the bound.
  QuorlaneWindow& w = OpenOnD();
  TypeOnItsPage(w, "BasicBeliefsField", "a e = e e\r");
  Reactivate(w);
  TypeOnItsPage(w, "BasicBeliefsField", String(10, '\b'));
  ASSERT_EQ(w.BasicBeliefsField->Text(), "");
  AlertsShown();
  const Exchange cases[] = {
      {"a a a = e?", "I don't know"},
      {"a a a = e?", "I don't know"},
  };
  ExpectAnswers(w, cases);
  EXPECT_TRUE(AlertsShown().empty());
  TypeOnItsPage(w, "BasicBeliefsField", "a a = e\r");
  EXPECT_EQ(Say(w, "a a a a = e e?"), "Yes") << "a belief typed since is taken in too";
}

TEST_F(DialogueTest, FactsAssertedHereAreOnTheBeliefsPageAndGoWithTheirLines) {
  QuorlaneWindow& w = OpenOnD();
  EXPECT_EQ(Say(w, "sex Zed = M"), "Okay");
  EXPECT_EQ(Say(w, "p q = r"), "Okay");
  EXPECT_EQ(Say(w, "The eyes of Yan is Blue."), "Okay");
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "p q = r|sex Zed = M|eyes Yan = Blue|");
  Reactivate(w);
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "p q = r|sex Zed = M|eyes Yan = Blue|");
  EXPECT_EQ(Say(w, "What eyes is Yan?"), "Yan is blue.");
  // The last line taken off the page: its fact goes, the others stay.
  TypeOnItsPage(w, "BasicBeliefsField", String(16, '\b'));
  ASSERT_EQ(Bars(w.BasicBeliefsField->Text()), "p q = r|sex Zed = M|");
  Reactivate(w);
  const Exchange cases[] = {
      {"What eyes is Yan?", "I don't know."},
      {"What sex is Zed?", "Zed is m."},
      {"What eyes is Zed?", "I think that Zed is brown."},
      {"p q?", "r|"},
  };
  ExpectAnswers(w, cases);
}

TEST_F(DialogueTest, AFactWhoseLineWasDeletedStaysGoneWhenAnAssertionReadsThePage) {
  QuorlaneWindow& w = OpenOnD();
  EXPECT_EQ(Say(w, "sex Zed = M"), "Okay");
  EXPECT_EQ(Say(w, "eyes Yan = Blue"), "Okay");
  TypeOnItsPage(w, "BasicBeliefsField", String(16, '\b'));
  ASSERT_EQ(Bars(w.BasicBeliefsField->Text()), "sex Zed = M|");
  // No activation between: the assertion's own job reads the page first.
  EXPECT_EQ(Say(w, "p q = r"), "Okay");
  EXPECT_EQ(Bars(w.BasicBeliefsField->Text()), "p q = r|sex Zed = M|");
  Reactivate(w);
  EXPECT_EQ(Say(w, "What eyes is Yan?"), "I don't know.");
}

TEST_F(DialogueTest, ADataSetWithoutNamesIsToldOnTheDialoguePage) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> files;
    const char* status;
    const char* answer;
  } cases[] = {
      {{{"plain.csv", "sex,height\nF,150\nM,180\n"}},
       "Persons come from a column of names called \"Name\"; plain.csv has none.",
       "I don't know."},
      // A "Name" column of numbers is no column of names.
      {{{"numbers.csv", "Name,height\n1,150\n2,180\n"}, {"d.csv", kD}},
       "Persons come from a column of names called \"Name\"; numbers.csv has none.",
       "Ann is very short."},
      {{{"a.csv", "x\n1\n"}, {"b.csv", "y\n2\n"}, {"c.csv", "z\n3\n"}},
       "Persons come from a column of names called \"Name\"; c.csv, b.csv and a.csv have none.",
       "I don't know."},
      // A note of three lines.
      {{{"first-survey.csv", "x\n1\n"}, {"second-survey.csv", "y\n2\n"}, {"third-survey.csv", "z\n3\n"}},
       "Persons come from a column of names called \"Name\"; third-survey.csv, second-survey.csv and "
       "first-survey.csv have none.",
       "I don't know."},
      {{{"d.csv", kD}}, "", "Ann is very short."},
  };
  for (const Case& c : cases) {
    for (const auto& [name, text] : c.files) DeliverFiles({WriteFile(name, text)});
    QuorlaneWindow& w = OpenDialogue();
    EXPECT_EQ(Status(w), c.status);
    EXPECT_TRUE(w.StatusText->TextFits()) << "every line of the note shows whole: " << c.status;
    EXPECT_EQ(Say(w, "What height is Ann?"), c.answer);
    EXPECT_EQ(Status(w), c.status) << "the note stays after a sentence";
    CloseAllWindows();
  }
}

}  // namespace
