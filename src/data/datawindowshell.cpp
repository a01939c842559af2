/*
 * Holds one program-wide shell pointer, which Install overwrites and Current reads afresh on each
 * call.
 */
#include "data/datawindowshell.h"

namespace {
class NoShell : public DataWindowShell {
 public:
  DataWindow* FrontData() const override { return nullptr; }
  void CheckFrontDataWindow(DataWindow*) override {}
  void ChangeFrontDataWindow(DataWindow*) override {}
  void BuildColourMenu(DataWindow*) override {}
  void ClearColourMenu() override {}
  void TickColourMenu(DataWindow*) override {}
};

// Not owned: a shell must be replaced or removed before it is destroyed, or Current would return a
// dangling reference.
DataWindowShell* installedShell = nullptr;
}  // namespace

DataWindowShell& DataWindowShell::Current() {
  // Holds no state, so one instance serves every caller.
  static NoShell none;
  return installedShell ? *installedShell : none;
}

void DataWindowShell::Install(DataWindowShell* shell) { installedShell = shell; }
