#pragma once
// The model list of the Multiple Regression window ("Model" tab, ModelBox)
// and the term list read from it. A row's text says what its term is:
//
//   row text                    term                         X value at start
//   "Constant" (always row 0)   the constant                 "1"
//   a continuous variable A     A                            mean of A in the slice
//   G:a                         1 where G is a, else 0       "0"
//   A * B (any rows joined)     the product of the factors   "" until derived
//   A^2                         A times A                    "" until derived
//
// A product is read as written, with every factor it names: A * A * B is A
// squared times B, A * B^2 is A times B squared. Only a row of one factor
// can be squared (the square of A * B would read as A * B^2); a variable or
// level whose text holds "*" or "^" is not listed, since its row would read
// as a product or a square; a row naming a variable or level that no longer
// exists is reported by name and nothing is fitted.

#include <functional>
#include <vector>

#include "data/datawindow.h"
#include "numerics/modelterms.h"
#include "platform/gridlist.h"
#include "platform/types.h"
#include "platform/window.h"

namespace ModelBuilder {

struct ModelRow {
  String Text;
  bool Ticked = false;
  bool Categorical = false;  // a level row made by MakeVariableList
  String CurrentValue;       // the X value text of the intervals
  String Estimate;           // column "Estimate", written by the fit
};

// Row 0 is always "Constant".
using ModelList = std::vector<ModelRow>;

struct VariableList {
  ModelList Rows;
  // Variables and levels left out because their text would not read as a
  // term, one sentence each.
  std::vector<String> Refused;
};

// The list for the response: "Constant", then in column order each
// continuous variable and the levels 1 .. Groups - 1 of each categorical
// variable; the response is never listed. Nothing is ticked. A continuous
// row's X value is defaultValue of the data and the variable's number;
// without one, the mean of its values in the slice to four significant
// figures.
using DefaultValueOf = std::function<String(const DataWindow& data, Integer variable)>;
// That mean, the X value a row has without defaultValue.
String MeanValue(const DataWindow& data, Integer variable);
VariableList MakeVariableList(const DataWindow& data, const String& response,
                              const DefaultValueOf& defaultValue = {});

// Tells the user, in one alert, of the variables and levels a list left out
// (nothing when none was).
void ReportRefused(const std::vector<String>& refused);

// The caption and state of AddTermButton for the selected rows (row 0 is
// not counted): one row "Add Square", two "Add Interaction", else "Add Term"
// disabled.
struct AddButton {
  String Caption = "Add Term";
  bool Enabled = false;
};
AddButton AddButtonFor(const ModelList& rows, const std::vector<Integer>& selected);

struct AddOutcome {
  bool Added = false;  // a row was appended (the window then refits)
  String Message;      // why nothing was added, when it was refused
};
// Adds the square or the product of the selected rows as a new, unticked
// last row. A duplicate text (letter case ignored) adds nothing silently.
AddOutcome AddTerm(ModelList& rows, const std::vector<Integer>& selected, const String& caption);

// The Option-click on a level row: its level becomes the first level of its
// variable that no level row of that variable lists. Only plain level rows
// take part. True when the text changed (the window then refits).
bool SwapLevel(ModelList& rows, Integer row, const DataWindow& data);

// The factor texts of a row text: the fields between "*", trimmed, each
// "base^2" given as base twice. Row 0 is "Constant" whatever its text. False
// with a message for a text that reads as no term (an empty factor, a power
// other than 2).
bool FactorsOf(const ModelList& rows, Integer row, std::vector<String>& factors, String& message);

// The first row whose text equals name (letter case ignored); -1 for none.
Integer VariableIndex(const ModelList& rows, const String& name);

struct Terms {
  ModelClass Model;
  std::vector<String> Texts = std::vector<String>(1);  // term k's row text
  // Empty unless the ticked rows cannot be read (an unknown name or level,
  // a malformed text); the model must not be fitted then.
  String Message;
};
// The terms of the ticked rows, in row order.
Terms GetVariables(const DataWindow& data, const ModelList& rows);
// A variable's number in another numbering of the same variables (the data
// set's and a copy's), continuous or categorical; 0 for none there.
using Renumbering = std::function<Integer(bool categorical, Integer variable)>;
// A term's key (its factors as parts "<kind><number>:<code>", sorted, each
// after a separator or before an end mark) with every factor's number
// renumbered and the parts sorted again; kind 'c' is categorical.
String RenumberedKey(const String& key, char separator, bool endMark, const Renumbering& renumber);

// A model fitted on a copy of some variables of a data set, numbered as
// the data set numbers them: continuous(k) and categorical(k) are the data
// set's numbers of the copy's variables k. The model then names no data set.
// The names a fit of the ticked rows reads: the response, each factor of
// the ticked terms and, of a level factor "name:level", the name.
std::vector<String> NamesRead(const ModelList& rows, const String& response);
void Renumber(ModelClass& model, const std::vector<Integer>& continuous, const std::vector<Integer>& categorical);

// Reads the X value of a row; false for a text that gives no number.
using ReadValue = std::function<bool(Integer row, Double& value)>;

// The X value of the term of `row` at full precision: 1 for the constant, a
// row of one factor its own value, a product or a square the product of its
// factors' rows' values. The four-figure text shown for a product or a
// square never enters it: a square or product is that of the values as
// typed. False when there is no value: `failed` is then the row whose value
// could not be read, or -1 when the text of `row` reads as no term or names a
// factor that no row holds (or there is no such row).
bool TermValue(const ModelList& rows, Integer row, const ReadValue& read, Double& value, Integer& failed);

// Why the term of `row` has no X value, after TermValue gave false with
// `failed`: "The X value of Age is not a number." or that the term names a
// factor no row holds.
String NoTermValue(const ModelList& rows, Integer row, Integer failed);

// X values of the product and square rows among terms, derived from their
// factors' rows (four significant figures); a factor that no row names
// leaves the row's value as it was, and a factor whose X value is not a
// number gives "*", never a product made of the text as if it were 0.
void UpdateCurrentValues(ModelList& rows, const std::vector<Integer>& termRows);

// A list of the model's terms and the widths text its columns take.
struct TermList {
  Platform::GridList* List;
  const char* Widths;
};
// Each list's first column shows every term whole (Platform::FitFirstColumn);
// with `widen` the window first grows for the terms, as far as the screen
// allows, so that the columns after them stay in view.
void FitTermColumns(Platform::TopWindow& window, const std::vector<TermList>& lists, bool widen);

}  // namespace ModelBuilder
