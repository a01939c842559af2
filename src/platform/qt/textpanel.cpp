// The multi-line text panel, on the framework's plain-text editor, and the
// texts made ready for it on another thread.

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QThread>

#include <memory>

#include "platform/controls.h"
#include "platform/paintguard.h"
#include "platform/qt/native.h"

namespace Platform {

namespace {
class PanelWidget : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  bool writing = false;
};
}  // namespace

TextPanel::TextPanel(TopWindow& owner, const String& name, PixelRect rect, const String& text)
    : ControlBase(owner, name, rect) {
  auto* edit = new PanelWidget(ContentOf(owner));
  edit->setTabChangesFocus(true);
  edit->setPlainText(ToLineFeeds(text));
  QObject::connect(edit, &QPlainTextEdit::textChanged, [this, edit] {
    if (!edit->writing && !Quiet() && OnTextChange) OnTextChange();
  });
  AttachWidget(*this, edit);
}

String TextPanel::Text() const {
  NotInPaint("TextPanel::Text", Name());
  return ToCarriageReturns(static_cast<QPlainTextEdit*>(Native().widget.data())->toPlainText()); }

void TextPanel::SetText(const String& text) {
  auto* edit = static_cast<PanelWidget*>(Native().widget.data());
  edit->writing = true;
  edit->setPlainText(ToLineFeeds(text));
  edit->writing = false;
  if (!Quiet() && OnTextChange) OnTextChange();
}

// The document is made as a panel makes its own, with the plain-text layout
// that lays out only the lines shown; it belongs to no thread until a panel
// takes it on the main thread.
struct PanelText::Made {
  std::unique_ptr<QTextDocument> document;
};

PanelText::PanelText(const String& text) : made_(std::make_unique<Made>()) {
  made_->document = std::make_unique<QTextDocument>();
  QTextDocument& document = *made_->document;
  document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
  document.setPlainText(ToLineFeeds(text));
  document.moveToThread(nullptr);
}

PanelText::PanelText(PanelText&&) noexcept = default;
PanelText& PanelText::operator=(PanelText&&) noexcept = default;
PanelText::~PanelText() = default;

void TextPanel::SetText(PanelText text) {
  auto* edit = static_cast<PanelWidget*>(Native().widget.data());
  QTextDocument* shown = edit->document();
  QTextDocument* document = text.made_->document.release();
  document->moveToThread(edit->thread());
  // What the panel has set on its document (font, tab stops, margin) holds
  // for the new one; the wrapping the panel sets again itself.
  document->setDefaultFont(shown->defaultFont());
  document->setDefaultTextOption(shown->defaultTextOption());
  document->setDocumentMargin(shown->documentMargin());
  document->setUndoRedoEnabled(shown->isUndoRedoEnabled());
  // The panel's text control owns the document it shows. The one it lets go
  // of is deleted once this event has been answered, not within it: freeing
  // a large text takes as long as showing it.
  document->setParent(shown->parent());
  shown->setParent(nullptr);
  edit->writing = true;
  edit->setDocument(document);
  edit->writing = false;
  shown->deleteLater();
  if (!Quiet() && OnTextChange) OnTextChange();
}

void TextPanel::AppendText(const String& text) { SetText(Text() + text); }

void TextPanel::SetReadOnly(bool readOnly) { static_cast<QPlainTextEdit*>(Native().widget.data())->setReadOnly(readOnly); }

void TextPanel::Type(const String& text) {
  auto* edit = static_cast<QPlainTextEdit*>(Native().widget.data());
  edit->moveCursor(QTextCursor::End);
  TypeInto(edit, text);
}

}  // namespace Platform
