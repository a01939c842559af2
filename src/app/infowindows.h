#pragma once
// The shell's own small windows: About, the licence and the debug log.

#include <vector>

#include "platform/controls.h"
#include "platform/gridlist.h"
#include "platform/window.h"

// The program's licence text, shown by Help > Licence.
const char* LicenceText();

class TextWindow : public Platform::TopWindow {
 public:
  TextWindow(String title, String text, Integer width, Integer height)
      : title_(std::move(title)), text_(std::move(text)), width_(width), height_(height) {}
  Platform::TextLabel* Body = nullptr;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;

 private:
  String title_, text_;
  Integer width_, height_;
};

// The debug log: one row per entry; every entry after the first ends with
// the seconds since the one before, " (1.25)".
class LogWindow : public Platform::TopWindow {
 public:
  Platform::GridList* Entries = nullptr;
  void Append(const String& message);
  std::vector<String> Lines() const;

 protected:
  void BuildForm() override;
  void MakeControls() override;
  void BindMenus() override;
  void OnUpdateMenus(Platform::MenuModel& menus) override;

 private:
  bool any_ = false;
  double lastMicros_ = 0;
};
