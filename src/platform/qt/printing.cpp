// The printer dialog and printed pages, on Qt Print Support.

#include <QPrintDialog>
#include <QPrinter>

#include <deque>

#include "platform/printing.h"
#include "platform/qt/native.h"
#include "platform/qt/render_vector.h"
#include "platform/window.h"

namespace Platform {

struct PrintNative {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  std::optional<Surface> surface;
};

namespace {

std::deque<std::optional<String>> printAnswers;

// One page unit per canvas pixel: the printer works at 72 units per inch,
// the size at which a canvas pixel and a typographic point agree.
constexpr int kUnitsPerInch = 72;

std::optional<PrintPage> StartPage(std::unique_ptr<QPrinter> printer) {
  printer->setResolution(kUnitsPerInch);
  auto n = std::make_unique<PrintNative>();
  n->painter = std::make_unique<QPainter>();
  if (!n->painter->begin(printer.get())) return std::nullopt;
  double w = printer->width(), h = printer->height();
  n->printer = std::move(printer);
  n->surface.emplace(SurfaceOnPainter(*n->painter, w, h));
  return PrintPage(std::move(n));
}

}  // namespace

PrintPage::PrintPage(std::unique_ptr<PrintNative> native) : native_(std::move(native)) {}
PrintPage::PrintPage(PrintPage&&) noexcept = default;
PrintPage& PrintPage::operator=(PrintPage&& other) noexcept {
  if (this != &other) {
    Finish();
    native_ = std::move(other.native_);
  }
  return *this;
}
PrintPage::~PrintPage() { Finish(); }

void PrintPage::Finish() {
  if (!native_) return;
  // The surface refers to the painter; ending the painter prints the page.
  native_->surface.reset();
  if (native_->painter && native_->painter->isActive()) native_->painter->end();
  native_.reset();
}

Surface& PrintPage::Page() { return *native_->surface; }

std::optional<PrintPage> AskPrintPage(TopWindow& parent) {
  EnsureGuiApplication();
  if (!printAnswers.empty() || DialogsAnsweredByTests()) {
    std::optional<String> answer;
    if (!printAnswers.empty()) {
      answer = printAnswers.front();
      printAnswers.pop_front();
    }
    if (!answer) return std::nullopt;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(Q(*answer));
    return StartPage(std::move(printer));
  }
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get(), parent.Native().frame.data());
  {
    NestedLoop loop;
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  }
  return StartPage(std::move(printer));
}

void AnswerNextPrintDialog(std::optional<String> pdfPath) { printAnswers.push_back(std::move(pdfPath)); }

}  // namespace Platform
