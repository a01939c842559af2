#pragma once
// The data facts of the open data windows: every row of a data set with a
// categorical "Name" variable is a person; every other categorical variable
// becomes a function whose value for a person is the person's cell, and
// every continuous variable a function whose values are five category words
// chosen by k-means clustering of the values inside the slice.
//
// Data windows live on the main thread, and collecting may run on a worker:
// so it reads a snapshot, a copy of the cells, levels and slice that it
// needs, taken on the main thread (TakeSnapshot, which does no reasoning).
// A row outside the slice gives its categorical facts but joins no level
// list (its level code is 0); its continuous values take the word of the
// nearest mean, although they did not shape the clusters.
//
// Collecting and the drawing of conjectures are bounded by the work given
// (see ReasonerWork): a step is taken at every fact, and once the work halts
// (its budget spent or its cancel flag set) collecting returns with the
// functions begun so far complete in their lists, only shorter.

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogue/datarules.h"
#include "platform/types.h"

class DataWindow;
class ReasonerWork;

namespace Dialogue {

using LogLine = std::function<void(const String&)>;

// What collecting reads of one data window (1-based like the window's arrays).
struct DataSnapshot {
  String Title;
  // The categorical variable "Name" (letter case ignored); 0 when there is
  // none, and then nothing else is copied.
  Integer NameVariable = 0;
  Integer Observations = 0;
  // The names of the rows (the cells of NameVariable), by observation.
  std::vector<String> Persons = std::vector<String>(1);
  std::vector<bool> Sliced = std::vector<bool>(1);
  struct CategoricalColumn {
    String Name;
    // Whether the variable is named "name": it gives the persons, no function.
    bool Names = false;
    std::vector<String> Levels = std::vector<String>(1);
    std::vector<String> Cells = std::vector<String>(1);
    std::vector<std::int32_t> Codes = std::vector<std::int32_t>(1);
  };
  struct ContinuousColumn {
    String Name;
    std::vector<Double> Values = std::vector<Double>(1);
    std::vector<char> Present = std::vector<char>(1);
  };
  std::vector<CategoricalColumn> Categorical;
  std::vector<ContinuousColumn> Continuous;
};

// Copies what collecting reads of a data window; the copy owes nothing to
// the window afterwards.
DataSnapshot TakeSnapshot(const DataWindow& window, const String& title);

// Appends the functions of one data window to data. Logs "Collected data
// from " + title, and "No names in " + title for a data window without a
// "Name" variable, which gives nothing. Without work, the steps are the
// main thread's yields.
void CollectData(DataRules& data, const DataSnapshot& window, const LogLine& log, ReasonerWork* work = nullptr);
void CollectData(DataRules& data, const DataWindow& window, const String& title, const LogLine& log);

struct TitledData {
  const DataWindow* Data = nullptr;
  String Title;
};

// Collects every data window in the order given (front to back), sets the
// support and draws the subset and function conjectures. Returns the text of
// the Conjectures page: the subset-conjecture lines, the function
// conjectures and the predictions. With work, returns early once it halts.
String CollectAllData(DataRules& data, const std::vector<DataSnapshot>& windows, Integer support, const LogLine& log,
                      ReasonerWork* work = nullptr);
String CollectAllData(DataRules& data, const std::vector<TitledData>& windows, Integer support, const LogLine& log);

// The text of the Conjectures page after a drawing; with work, cut short
// once a stop is asked (the text of a stopped rebuild is never shown).
String ConjectureText(const DataRules& data, bool withFunctions, ReasonerWork* work = nullptr);

}  // namespace Dialogue
