#pragma once
// The Naming dialog: a small window, opened by the data window's naming
// action only, that fills a column "Name" with a prefix followed by each
// observation's number, zero-padded to the digits of the last number but
// one (S01 ... S25; S1 ... S10; S01 ... S99, S100). A column "Name" the
// dialog made before is overwritten; one of the data set's own is written
// over only when the user says so.

#include <memory>
#include <vector>

#include "data/datasetwindow.h"
#include "platform/controls.h"

// What the sheet writes.
struct NamingSettings {
  String Prefix;  // PrefixField: the text before each number
};

class NamingWindow : public DataSetWindow {
 public:
  explicit NamingWindow(DataWindow& data) : DataSetWindow(data, 0) {}

  Platform::EntryField* PrefixField = nullptr;
  Platform::TextLabel* StaticText1 = nullptr;
  Platform::CommandButton* CreateButton = nullptr;

  void CreateButton_Action();
  NamingSettings Settings() const;

  // The names of observations 1 to n (1-based) for a prefix.
  static std::vector<String> Names(const String& prefix, Integer n);

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void OnOpened() override;
};

// The naming action's dialog on a data set; it registers with the data set,
// so it closes with the data window.
void OpenNamingWindow(DataWindow& data);
