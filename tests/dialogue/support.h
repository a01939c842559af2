#pragma once
// Helpers for the reasoner's tests: belief bases from lines, their text with
// "|" for the line ends, and a recorder that stands in for the halt message.

#include <initializer_list>
#include <memory>
#include <vector>

#include "dialogue/equations.h"
#include "dialogue/metaroutines.h"
#include "platform/text.h"

namespace ReasonerTest {

// A base read from the lines, its lexicon built and sorted as the dialogue
// builds it.
inline std::unique_ptr<Equations> Base(std::initializer_list<const char*> lines) {
  auto b = std::make_unique<Equations>();
  String text;
  for (const char* line : lines) text += String(line) + "\r";
  b->FromString(text);
  b->Lex.AddWordsFromEquations(*b);
  b->Lex.SortWords();
  return b;
}

inline String Bars(const String& text) {
  return Platform::ReplaceEvery(Platform::ReplaceEvery(text, "\r", "|"), Platform::LineEnd(), "|");
}

inline String Lines(const Equations& b) { return Bars(b.ToString()); }

inline String NormalForms(Equations& b, const char* term) { return Bars(b.Reduce(*MakeTerm(term)).ToString()); }

// Records the halts reported while it lives, in place of the message box.
class HaltRecorder {
 public:
  HaltRecorder() : old_(SetHaltReporter([this](Halt h) { halts.push_back(h); })) {}
  ~HaltRecorder() { SetHaltReporter(old_); }
  std::vector<Halt> halts;

 private:
  HaltReporter old_;
};

}  // namespace ReasonerTest
