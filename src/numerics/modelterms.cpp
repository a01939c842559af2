/*
 * Builds the term list of a regression model by appending one entry per term to the parallel
 * arrays Variable, Categorical and Code, so the same position in each describes the same term.
 * Every factor text is resolved by GetID at the moment its term is added, so DataSet has to be set
 * first. AddIndex keeps a separate list with its own count, which adding terms does not touch.
 */
#include "numerics/modelterms.h"

#include <algorithm>

#include "platform/text.h"

void ModelClass::AddIndex(Integer index) {
  Index.push_back(index);
  ++Variables;
}

bool ModelClass::GetID(const String& name, bool categorical, Integer& id, Integer& code) {
  // Tested before DataSet is looked at, so the constant resolves even without a data set and
  // whatever the categorical flag says.
  if (Platform::SameText(name, "Constant")) {
    id = 0;
    code = 0;
    return true;
  }
  bool resolved = false;
  if (DataSet == nullptr) {
    resolved = false;
  } else if (!categorical) {
    id = DataSet->ContinuousID(name);
    code = 0;
    resolved = id != 0;
  } else {
    Integer colon = Platform::FindText(name, ":");
    if (colon > 0) {
      // For "Sex:Male" colon is 4: the first 3 characters give the variable, and the text from
      // character 5 on gives the level.
      String variable = Platform::LeftChars(name, colon - 1);
      String level = Platform::MidChars(name, colon + 1);
      id = DataSet->CategoricalID(variable);
      bool levelFound = false;
      if (id > 0 && id < static_cast<Integer>(DataSet->Group.size())) {
        const StringVector& levels = DataSet->Group[static_cast<std::size_t>(id)];
        // The smaller of the two counts keeps the loop inside the level names when they disagree.
        const Integer count = std::min<Integer>(DataSet->LevelCount(id), levels.Number());
        for (Integer i = 1; i <= count; ++i) {
          if (Platform::SameText(levels.Name[static_cast<std::size_t>(i)], level)) {
            code = i;  // every level is compared: the last equal one wins
            levelFound = true;
          }
        }
      }
      resolved = id != 0 && levelFound;
    } else {
      id = DataSet->CategoricalID(name);
      code = 0;
      resolved = id != 0;
    }
  }
  if (!resolved) {
    // This also replaces the number of a variable that was found but whose level was not.
    id = UnknownVariable;
    Unknown.push_back(name);
  }
  return resolved;
}

void ModelClass::AddSingle(const String& name, bool categorical) {
  Integer id = 0;
  Integer code = 0;
  // The result is not checked: an unresolved name still gets its term, with UnknownVariable as its
  // number, which keeps the arrays in step.
  GetID(name, categorical, id, code);
  IntegerVector v;
  v.Element.push_back(id);
  Variable.push_back(v);
  BooleanVector c;
  c.Element.push_back(categorical);
  Categorical.push_back(c);
  IntegerVector l;
  l.Element.push_back(code);
  Code.push_back(l);
  ++Mains;
}

void ModelClass::AddInteraction(const String& name1, const String& name2, bool categorical1, bool categorical2) {
  Integer id1 = 0, code1 = 0, id2 = 0, code2 = 0;
  GetID(name1, categorical1, id1, code1);
  GetID(name2, categorical2, id2, code2);
  IntegerVector v;
  v.Element.push_back(id1);
  v.Element.push_back(id2);
  Variable.push_back(v);
  BooleanVector c;
  c.Element.push_back(categorical1);
  c.Element.push_back(categorical2);
  Categorical.push_back(c);
  IntegerVector l;
  l.Element.push_back(code1);
  l.Element.push_back(code2);
  Code.push_back(l);
  ++Interactions;
}

// The name is resolved twice, so an unknown one appears twice in Unknown, and the square counts
// under Interactions.
void ModelClass::AddSquare(const String& name, bool categorical) { AddInteraction(name, name, categorical, categorical); }
