#pragma once
// The term list of a multiple or logistic regression model, as the model
// builders read it: for every term the variable number, the categorical flag
// and the level number of each of its one or two factors.

#include <vector>

#include "data/datawindow.h"
#include "numerics/vectors.h"
#include "platform/types.h"

class ModelClass {
 public:
  // The variable number given to a factor whose name resolves to nothing.
  // It is no variable and not the constant (0): a builder that meets it must
  // not build the model; Unknown names the texts concerned.
  static constexpr Integer UnknownVariable = -1;

  virtual ~ModelClass() = default;

  // Adds a one-factor term (or the constant, for the name "Constant").
  virtual void AddSingle(const String& name, bool categorical);
  // Appends the model-list row of a term.
  virtual void AddIndex(Integer index);
  // Adds a two-factor term.
  virtual void AddInteraction(const String& name1, const String& name2, bool categorical1, bool categorical2);
  // Adds the term name times name.
  virtual void AddSquare(const String& name, bool categorical);
  // The variable number (id) and level number (code) of one factor's text:
  // "Constant" (any letter case) is id 0; a continuous name its continuous
  // number; a categorical "name:level" its categorical number and the number
  // of the (last) level equal to the text after the first ":"; a categorical
  // name alone its number and code 0. False, with id set to
  // UnknownVariable and the text added to Unknown, when the name is no
  // variable of DataSet (or the level no level of it).
  virtual bool GetID(const String& name, bool categorical, Integer& id, Integer& code);

  std::vector<Integer> Index = std::vector<Integer>(1);
  std::vector<IntegerVector> Variable = std::vector<IntegerVector>(1);
  Integer Interactions = 0;
  Integer Mains = 0;
  std::vector<BooleanVector> Categorical = std::vector<BooleanVector>(1);
  Integer Variables = 0;
  const DataWindow* DataSet = nullptr;  // only read
  std::vector<IntegerVector> Code = std::vector<IntegerVector>(1);
  // The factor texts that resolved to no variable or level, in the order
  // met (elements 1 onwards). The model may be built only when it is empty.
  std::vector<String> Unknown = std::vector<String>(1);
};
