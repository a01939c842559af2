#pragma once
// The data facts of the open data windows: every row of a data set with a
// categorical "Name" variable is a person; every other categorical variable
// becomes a function whose value for a person is the person's cell, and
// every continuous variable a function whose values are five category words
// chosen by k-means clustering of the values inside the slice.
//
// Collecting reads the data windows and changes nothing of them. A row
// outside the slice gives its categorical facts but joins no level list (its
// level code is 0); its continuous values take the word of the nearest mean,
// although they did not shape the clusters.

#include <functional>
#include <vector>

#include "dialogue/datarules.h"
#include "platform/types.h"

class DataWindow;

namespace Dialogue {

using LogLine = std::function<void(const String&)>;

// Appends the functions of one data window to data. Logs "Collected data
// from " + title, and "No names in " + title for a data window without a
// "Name" variable, which gives nothing.
void CollectData(DataRules& data, const DataWindow& window, const String& title, const LogLine& log);

struct TitledData {
  const DataWindow* Data = nullptr;
  String Title;
};

// Collects every data window in the order given (front to back), sets the
// support and draws the subset and function conjectures. Returns the text of
// the Conjectures page: the subset-conjecture lines, the function
// conjectures and the predictions.
String CollectAllData(DataRules& data, const std::vector<TitledData>& windows, Integer support, const LogLine& log);

// The text of the Conjectures page after a drawing.
String ConjectureText(const DataRules& data, bool withFunctions);

}  // namespace Dialogue
