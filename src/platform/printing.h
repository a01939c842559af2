#pragma once
// Printing through the platform's printer dialog.
//
// A page is a drawing surface in page units, one unit per canvas pixel, with
// (0, 0) at the top left of the printable area; vector pictures drawn on it
// stay vectors. The page prints when the PrintPage is destroyed.

#include <memory>
#include <optional>

#include "platform/surface.h"
#include "platform/types.h"

namespace Platform {

class TopWindow;
struct PrintNative;

class PrintPage {
 public:
  explicit PrintPage(std::unique_ptr<PrintNative> native);
  PrintPage(PrintPage&&) noexcept;
  PrintPage& operator=(PrintPage&&) noexcept;
  ~PrintPage();

  // The surface of the page.
  Surface& Page();

 private:
  void Finish();
  std::unique_ptr<PrintNative> native_;
};

// Shows the printer dialog for the window with the platform's default page
// setup. Nothing when the user cancels or the printer cannot be started.
std::optional<PrintPage> AskPrintPage(TopWindow& parent);

// Test seam: the next printer dialog is not shown; a path answers Print and
// the page goes into that PDF file, std::nullopt answers Cancel. While
// dialogs are answered by tests (the headless start) a printer dialog with
// no queued answer is cancelled, never shown.
void AnswerNextPrintDialog(std::optional<String> pdfPath);

}  // namespace Platform
