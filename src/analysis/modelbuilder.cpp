/*
 * Keeps the list of candidate terms and turns its ticked rows into a model that a fit can read. A
 * row's text is the one source of what its term means: FactorsOf splits it, and the names to copy,
 * the model's terms and the derived X values all go through that split. GetVariables then looks
 * the factors up in the data set. No state is held between calls; the caller owns the rows, and
 * row 0 is taken as the constant. When a fit runs on a copy of the data, NamesRead tells what the
 * copy must hold, and Renumber and RenumberedKey carry variable numbers between the two
 * numberings.
 */
#include "analysis/modelbuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "analysis/onevariable.h"
#include "numerics/descriptive.h"
#include "numerics/stringroutines.h"
#include "platform/alerts.h"
#include "platform/checked.h"
#include "platform/numtext.h"
#include "platform/text.h"
#include "platform/textroom.h"

namespace ModelBuilder {

namespace {

// Positions count from 1, so anything above 0 is a find, even at the first character.
bool ReadsAsOperator(const String& text) {
  return Platform::FindText(text, "*") > 0 || Platform::FindText(text, "^") > 0;
}

String RefusedName(const String& text) {
  return "\"" + text + "\" is not offered as a term: a name holding \"*\" or \"^\" would read as a product or a square.";
}

// The text before the first colon, and the level after it (up to a second
// colon); false for a text without a colon.
bool SplitLevel(const String& text, String& name, String& level) {
  // "G:a:b" gives the name "G" and the level "a"; what follows the second colon is dropped.
  Integer colon = Platform::FindText(text, ":");
  if (colon <= 0) return false;
  name = Platform::LeftChars(text, colon - 1);
  level = Platform::FieldAt(Platform::MidChars(text, colon + 1), ":", 1);
  return true;
}

}  // namespace

String MeanValue(const DataWindow& data, Integer variable) {
  std::vector<Double> values;
  std::vector<Integer> map;
  OneVariable::ValuesInSlice(data, variable, values, map);
  return StringRoutines::SigFigs(Numerics::Mean(values), 4);
}

VariableList MakeVariableList(const DataWindow& data, const String& response, const DefaultValueOf& defaultValue) {
  VariableList list;
  list.Rows.push_back({"Constant", false, false, "1", ""});
  for (std::size_t v = 1; v < data.Variable.size(); ++v) {
    const String& name = data.Variable[v];
    if (Platform::SameText(name, response)) continue;
    // Tested before the kind of the variable, so a categorical variable with such a name gives one
    // sentence rather than one for each level.
    if (ReadsAsOperator(name)) {
      list.Refused.push_back(RefusedName(name));
      continue;
    }
    if (data.IsCategorical(name)) {
      Integer id = data.CategoricalID(name);
      std::vector<String> levels = OneVariable::LevelNames(data, id);
      // Levels count from 1 and the loop stops one short: of a, b and c only a and b get rows.
      // With a row for every level the level columns would add up to the constant's column, and
      // the model would be collinear.
      for (std::size_t j = 1; j + 1 < levels.size(); ++j) {
        String text = name + ":" + levels[j];
        if (ReadsAsOperator(levels[j])) {
          list.Refused.push_back(RefusedName(text));
          continue;
        }
        list.Rows.push_back({text, false, true, "0", ""});
      }
    } else {
      const Integer id = data.ContinuousID(name);
      list.Rows.push_back({name, false, false, defaultValue ? defaultValue(data, id) : MeanValue(data, id), ""});
    }
  }
  return list;
}

// The result may hold a name more than once. A ticked row that cannot be read is passed over here
// without a word, since GetVariables reports it.
std::vector<String> NamesRead(const ModelList& rows, const String& response) {
  std::vector<String> names = {response};
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::vector<String> factors;
    String message;
    if (!rows[r].Ticked || !FactorsOf(rows, static_cast<Integer>(r), factors, message)) continue;
    for (const String& f : factors) {
      names.push_back(f);
      // Both "G:a" and "G" are given: without the data set, the text alone does not tell whether a
      // colon belongs to a variable's name or sets off a level.
      if (const std::size_t colon = f.find(':'); colon != String::npos) names.push_back(f.substr(0, colon));
    }
  }
  return names;
}

// With '*' and no end mark, "1*c2:1*v3:0" keeps "1" as its head. If categorical 2 becomes 1 and
// continuous 3 becomes 5, the result is "1*c1:1*v5:0". A key without a separator is all head and
// comes back unchanged.
String RenumberedKey(const String& key, char separator, bool endMark, const Renumbering& renumber) {
  String head;
  std::vector<String> parts;
  std::size_t at = 0;
  if (!endMark) {
    // The text before the first separator is no factor.
    at = std::min(key.find(separator), key.size());
    head = key.substr(0, at);
    if (at < key.size()) ++at;
  }
  while (at < key.size()) {
    const std::size_t end = std::min(key.find(separator, at), key.size());
    String part = key.substr(at, end - at);
    at = end + 1;
    const std::size_t colon = part.find(':');
    Integer number = 0;
    // The digits must run right up to the colon, so "c2x:1" throws instead of being renumbered as
    // 2.
    if (part.empty() || colon == String::npos ||
        std::from_chars(part.data() + 1, part.data() + colon, number).ptr != part.data() + colon)
      throw std::invalid_argument("\"" + key + "\" is no term key");
    parts.push_back(part.substr(0, 1) + std::to_string(renumber(part[0] == 'c', number)) + part.substr(colon));
  }
  // New numbers can change the order, and keys are compared as whole texts, so the parts are
  // sorted again. The order is that of text: "v10:0" comes before "v2:0".
  std::sort(parts.begin(), parts.end());
  String out = head;
  for (const String& part : parts) out += endMark ? part + separator : separator + part;
  return out;
}

void Renumber(ModelClass& model, const std::vector<Integer>& continuous, const std::vector<Integer>& categorical) {
  model.DataSet = nullptr;
  for (Integer k = 1; k <= model.Variables && static_cast<std::size_t>(k) < model.Variable.size(); ++k) {
    auto& ids = model.Variable[static_cast<std::size_t>(k)].Element;
    const auto& flags = model.Categorical[static_cast<std::size_t>(k)].Element;
    for (std::size_t j = 1; j < ids.size(); ++j) {
      const std::vector<Integer>& from = j < flags.size() && flags[j] ? categorical : continuous;
      // Number 0 stays 0, and a number beyond the table is left as it is. With a table of 0, 4, 7,
      // the copy's variable 2 becomes 7.
      if (ids[j] > 0 && static_cast<std::size_t>(ids[j]) < from.size()) ids[j] = from[static_cast<std::size_t>(ids[j])];
    }
  }
}

void ReportRefused(const std::vector<String>& refused) {
  if (refused.empty()) return;
  String text;
  for (const String& sentence : refused) text += (text.empty() ? "" : " ") + sentence;
  Platform::ShowAlert(text);
}

AddButton AddButtonFor(const ModelList& rows, const std::vector<Integer>& selected) {
  Integer count = 0;
  for (Integer r : selected)
    if (r >= 1 && r < static_cast<Integer>(rows.size())) ++count;
  if (count == 1) return {"Add Square", true};
  if (count == 2) return {"Add Interaction", true};
  return {};
}

AddOutcome AddTerm(ModelList& rows, const std::vector<Integer>& selected, const String& caption) {
  AddOutcome out;
  std::vector<Integer> chosen;
  // Walking the rows instead of the selection puts the factors in list order, each once. Selecting
  // B before A still gives "A * B", so the duplicate test below finds it.
  for (Integer r = 1; r < static_cast<Integer>(rows.size()); ++r)
    if (std::find(selected.begin(), selected.end(), r) != selected.end()) chosen.push_back(r);
  if (chosen.empty()) return out;
  const bool square = Platform::SameText(caption, "Add Square");
  String text;
  for (Integer r : chosen) {
    const String& row = rows[static_cast<std::size_t>(r)].Text;
    if (text.empty()) {
      if (square) {
        std::vector<String> factors;
        String message;
        // FactorsOf gives "A^2" as two factors, so a square is refused here as well as a product.
        if (!FactorsOf(rows, r, factors, message) || factors.size() != 1) {
          out.Message = "Only a variable or a level can be squared: the square of " + row +
                        " would read as another term. Add it as a product instead.";
          return out;
        }
        text = row + "^2";
      } else {
        text = row;
      }
    } else {
      text += " * " + row;
    }
  }
  // The comparison is of whole texts, not of factors, which is why the list order kept above
  // matters.
  if (VariableIndex(rows, text) >= 0) return out;
  rows.push_back({text, false, false, "", ""});
  out.Added = true;
  return out;
}

// With levels a, b, c and the rows G:a and G:b, a click on G:a makes it G:c; the next click on
// that row finds a free again and turns it back.
bool SwapLevel(ModelList& rows, Integer row, const DataWindow& data) {
  if (row < 1 || row >= static_cast<Integer>(rows.size())) return false;
  const String text = rows[static_cast<std::size_t>(row)].Text;
  String name, level;
  if (ReadsAsOperator(text) || !SplitLevel(text, name, level)) return false;
  Integer id = data.CategoricalID(name);
  if (id <= 0) return false;
  std::vector<String> candidates = OneVariable::LevelNames(data, id);
  // Entry 0 of the level names is no level and must go before the front candidate is taken.
  candidates.erase(candidates.begin());
  // The clicked row is walked too, so its own level is struck out and a successful swap gives a
  // different level.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    String otherName, otherLevel;
    if (ReadsAsOperator(rows[r].Text) || !SplitLevel(rows[r].Text, otherName, otherLevel)) continue;
    if (!Platform::SameText(otherName, name)) continue;
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const String& c) { return Platform::SameText(c, otherLevel); }),
                     candidates.end());
  }
  if (candidates.empty()) return false;
  rows[static_cast<std::size_t>(row)].Text = name + ":" + candidates.front();
  return true;
}

// "A * B^2" gives A, B, B. On a false return the factors read before the fault may still be in the
// list, so callers must not use them.
bool FactorsOf(const ModelList& rows, Integer row, std::vector<String>& factors, String& message) {
  factors.clear();
  if (row == 0) {
    factors.push_back("Constant");
    return true;
  }
  const String& text = rows[static_cast<std::size_t>(row)].Text;
  Integer fields = Platform::FieldCount(text, "*");
  for (Integer f = 1; f <= fields; ++f) {
    String field = Platform::TrimBlanks(Platform::FieldAt(text, "*", f));
    Integer caret = Platform::FindText(field, "^");
    if (caret > 0) {
      String base = Platform::TrimBlanks(Platform::LeftChars(field, caret - 1));
      String power = Platform::TrimBlanks(Platform::MidChars(field, caret + 1));
      if (base.empty() || power != "2") {
        message = "The term " + text + " cannot be read: only a square (^2) of a variable or a level is written with ^.";
        return false;
      }
      factors.push_back(base);
      factors.push_back(base);
    } else if (field.empty()) {
      message = "The term " + text + " cannot be read: it has an empty factor.";
      return false;
    } else {
      factors.push_back(field);
    }
  }
  // A text with no fields at all ends here as false with the message untouched.
  return !factors.empty();
}

Integer VariableIndex(const ModelList& rows, const String& name) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (Platform::SameText(rows[r].Text, name)) return static_cast<Integer>(r);
  return -1;
}

// An unreadable row does not stop the walk; the first message is kept. Index and Texts grow
// together, after the row has been read, so term k leads back to its row and its text.
Terms GetVariables(const DataWindow& data, const ModelList& rows) {
  Terms t;
  t.Model.DataSet = &data;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].Ticked) continue;
    std::vector<String> factors;
    String message;
    if (!FactorsOf(rows, static_cast<Integer>(r), factors, message)) {
      if (t.Message.empty()) t.Message = message;
      continue;
    }
    ModelClass& m = t.Model;
    m.AddIndex(static_cast<Integer>(r));
    t.Texts.push_back(rows[r].Text);
    if (factors.size() == 1) {
      // Row 0 is not looked up, so a variable that happens to be called "Constant" cannot make the
      // constant categorical.
      m.AddSingle(factors[0], r == 0 ? false : data.IsCategorical(factors[0]));
    } else if (factors.size() == 2) {
      m.AddInteraction(factors[0], factors[1], data.IsCategorical(factors[0]), data.IsCategorical(factors[1]));
    } else {
      // Three or more factors are put together here by hand. Number, flag and code are pushed in
      // step because readers of the model walk the three lists with one index, counted from 1.
      IntegerVector ids, codes;
      BooleanVector flags;
      for (const String& f : factors) {
        bool categorical = data.IsCategorical(f);
        Integer id = 0, code = 0;
        m.GetID(f, categorical, id, code);
        ids.Element.push_back(id);
        codes.Element.push_back(code);
        flags.Element.push_back(categorical);
      }
      m.Variable.push_back(ids);
      m.Categorical.push_back(flags);
      m.Code.push_back(codes);
      ++m.Interactions;
    }
  }
  // Names that were not found count from 1, so a size above 1 means there is at least one. Only
  // the first is reported, and a malformed row's message goes before it.
  if (t.Message.empty() && t.Model.Unknown.size() > 1) {
    const String& name = t.Model.Unknown[1];
    String variable, level;
    if (SplitLevel(name, variable, level) && data.CategoricalID(variable) > 0)
      t.Message = level + " is no longer a level of " + variable + ": untick or remove the term " + name + ".";
    else
      t.Message = name + " is no longer a variable of the data set: untick the terms that use it.";
  }
  return t;
}

bool TermValue(const ModelList& rows, Integer row, const ReadValue& read, Double& value, Integer& failed) {
  failed = -1;
  if (row < 0 || row >= static_cast<Integer>(rows.size())) return false;
  if (row == 0) {
    value = 1;
    return true;
  }
  std::vector<String> factors;
  String message;
  if (!FactorsOf(rows, row, factors, message)) return false;
  // The rows whose values multiply: the row itself, or its factors' rows.
  std::vector<Integer> at{row};
  // For "A^2" the row of A is listed twice, so an X value of 1.5 gives 2.25.
  if (factors.size() > 1) {
    at.clear();
    for (const String& f : factors) {
      at.push_back(VariableIndex(rows, f));
      if (at.back() < 0) return false;
    }
  }
  Double product = 1;
  for (Integer r : at) {
    Double v = 0;
    if (!read(r, v)) {
      failed = r;
      return false;
    }
    product *= v;
  }
  // Written only once every factor has been read, so a failure leaves the caller's value as it
  // was.
  value = product;
  return true;
}

// When `failed` is -1 the text of `row` itself is read, so the caller must have checked that the
// row exists, as ShowCI does.
String NoTermValue(const ModelList& rows, Integer row, Integer failed) {
  return failed >= 0 ? "The X value of " + rows[static_cast<std::size_t>(failed)].Text + " is not a number."
                     : rows[static_cast<std::size_t>(row)].Text +
                           " names a factor that no row of the model list holds, so it has no X value.";
}

void UpdateCurrentValues(ModelList& rows, const std::vector<Integer>& termRows) {
  const ReadValue read = [&rows](Integer at, Double& v) {
    // An empty X value is no number here, as the intervals take it.
    const Platform::TypedNumber typed =
        Platform::ReadTypedNumber(rows[static_cast<std::size_t>(at)].CurrentValue, std::nan(""));
    v = typed.Value;
    return typed.IsNumber() && !std::isnan(v);
  };
  for (Integer r : termRows) {
    if (r < 1 || r >= static_cast<Integer>(rows.size())) continue;
    std::vector<String> factors;
    String message;
    // Rows of one factor hold values of their own and are inputs. A factor's text holds no "*" or
    // "^", so no derived row feeds another and the order of termRows does not matter.
    if (!FactorsOf(rows, r, factors, message) || factors.size() < 2) continue;
    Double value = 0;
    Integer failed = 0;
    if (TermValue(rows, r, read, value, failed))
      rows[static_cast<std::size_t>(r)].CurrentValue = StringRoutines::SigFigs(value, 4);
    else if (failed >= 0)
      rows[static_cast<std::size_t>(r)].CurrentValue = "*";
  }
}

void FitTermColumns(Platform::TopWindow& window, const std::vector<TermList>& lists, bool widen) {
  const auto fit = [&lists] {
    double lack = 0;
    for (const TermList& l : lists) lack = std::max(lack, Platform::FitFirstColumn(*l.List, l.Widths));
    return lack;
  };
  const double lack = fit();
  if (!widen || lack <= 0) return;
  // Room is negative when the window is already wider than the screen; it then counts as 0 and the
  // size stays. Lacking 80 with room for 50, the window grows by 50.
  const double room = Platform::MainScreen().Available.Width - window.Frame().Width;
  const Integer wider = Platform::CeilToInteger(std::min(lack, std::max(room, 0.0)));
  if (wider <= 0) return;
  // The lists widen with the window: their columns are fitted again.
  window.SetSize(window.Width() + wider, window.Height());
  fit();
}

}  // namespace ModelBuilder
