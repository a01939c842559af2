#pragma once
// The data set of the logistic regression tests: 40 people, whether each
// has condition Y, their age, sex and smoking. Level order by count: Y
// "No" (21) before "Yes", Sex "Female" (29) before "Male", Smoker "No" (25)
// before "Yes". The reference values in the tests are glm(family =
// binomial) fits of this data, computed independently in 50-digit
// arithmetic (logistic_reference.py).

namespace LogisticTest {

inline const char* const kPeople =
    "Y,Age,Sex,Smoker\n"
    "No,40,Female,No\nNo,24,Male,No\nYes,23,Male,No\nYes,47,Female,No\nNo,55,Female,No\n"
    "No,27,Female,Yes\nNo,23,Male,Yes\nNo,34,Female,Yes\nNo,38,Female,No\nYes,56,Female,Yes\n"
    "No,31,Female,Yes\nNo,32,Female,No\nNo,24,Male,No\nYes,51,Male,Yes\nNo,40,Female,Yes\n"
    "No,43,Female,No\nYes,64,Female,No\nNo,53,Female,No\nYes,38,Male,No\nYes,46,Female,No\n"
    "No,51,Female,No\nNo,24,Male,Yes\nYes,40,Female,Yes\nYes,51,Male,No\nNo,25,Female,No\n"
    "No,24,Female,Yes\nNo,61,Male,Yes\nNo,38,Male,No\nYes,42,Female,No\nYes,59,Female,No\n"
    "Yes,69,Female,No\nYes,45,Female,No\nYes,48,Female,Yes\nYes,28,Female,Yes\nNo,46,Female,Yes\n"
    "Yes,34,Female,No\nYes,34,Male,No\nYes,57,Female,No\nYes,29,Female,Yes\nNo,56,Female,No\n";

}  // namespace LogisticTest
