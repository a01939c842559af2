#pragma once
// What the dialogue window does with the words of a sentence, apart from the
// window and its controls: the sentence templates (matching a sentence and
// filling a template's argument), the value that a term about a person has,
// the test whether a question holds only words that the beliefs know nothing
// about, and the judgement of a number stated for a measured variable.
//
// Nothing here keeps state. The reasoning runs on the belief base given, as
// steps of its work (see ReasonerWork): once that halts, the answers here
// are those of "nothing found".

#include <optional>
#include <vector>

#include "dialogue/equations.h"
#include "platform/types.h"

namespace Dialogue {

// The default template table: one template a line, lines joined by
// character 13; each line the pattern, the command, the argument and the
// answer prefix, separated by ",".
const String& DefaultTemplates();

// What the first line of the table that a sentence fits says to do: its
// command, argument and answer prefix, each with its slots filled.
struct TemplateFit {
  String Command, Argument, Prefix;
};

// The first line of the table that the sentence fits, its slots filled with
// the sentence's words; none when no line fits. The line is split into its
// fields before the words go in, so a word holding "," ("Weight, kg") stays
// in its field. A "#" that comes with a word of the sentence is no mark.
// With data, a slot takes as one the words that name a variable: its
// heading as written in any letter case, the longest first ("Tell me about
// Shoe size" tells about "Shoe size"), or its heading without a unit in
// brackets as its last word, which is then filled in ("savings ratio" binds
// "savings ratio (%)").
std::optional<TemplateFit> MatchTemplate(const String& sentence, const String& table, const DataRules* data = nullptr);

// The sentence with each heading that is written without its unit named by
// the function's name ("savings ratio Chile" becomes "savings ratio (%)
// Chile"), wherever it stands; the sentence as it stands when it has none.
String NamedByHeadings(const DataRules& data, const String& sentence);

// The question with each side whose words, joined by single blanks, are a
// level of a variable that holds blanks ("current smoker") made that one
// word, as the facts hold the level: a value is one word of a term.
void LevelsAsWords(const DataRules& data, Equation& question);

// The value of a term of function words applied to a person: the one word
// that the facts, conjectures and beliefs give it, found from the innermost
// function outwards when the term as a whole has none ("mother father Bob"
// is the mother of Bob's father). None when some step has no value. The
// value is a conjecture when any step took a conjectured or deduced value.
std::optional<Term> PersonValue(Equations& beliefs, const Term& t);

// Whether every word of the question is one that the beliefs know nothing
// about: no entity, no word of a belief, of a data function, of a person
// or of a value, and no identity or erasure mark. Nothing can then rewrite
// either side, so the question holds only when both sides are the same.
bool KnowsNothingAbout(const Equations& beliefs, const Equation& question);

// For a statement that gives a number, in any form a number is written in
// ("age Tom = 31", "age Tom = 3.1e1"), for a function of a person whose
// fact keeps the number it was measured or stated as: whether the two
// numbers are equal. None for every other statement.
std::optional<bool> StatedNumberHolds(const DataRules& data, const Equation& statement);

}  // namespace Dialogue
