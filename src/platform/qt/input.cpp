// Keys and modifier keys. The one table of the modifier mapping: Command is
// Ctrl, Option is Alt, Control is Meta, Shift is Shift.

#include <QGuiApplication>

#include "platform/input.h"
#include "platform/qt/native.h"
#include "platform/text.h"

namespace Platform {

namespace {
std::optional<Modifiers> fixedModifiers;
}

Modifiers ModifiersFromQt(Qt::KeyboardModifiers mods) {
  Modifiers m;
  m.Shift = mods.testFlag(Qt::ShiftModifier);
  m.Option = mods.testFlag(Qt::AltModifier);
  m.Control = mods.testFlag(Qt::MetaModifier);
  m.Command = mods.testFlag(Qt::ControlModifier);
  return m;
}

Modifiers CurrentModifiers() {
  if (fixedModifiers) return *fixedModifiers;
  return ModifiersFromQt(QGuiApplication::queryKeyboardModifiers());
}

void SetModifiersForTesting(std::optional<Modifiers> held) { fixedModifiers = held; }

Integer KeyPress::Code() const { return CodeOfFirst(Text); }

KeyPress KeyFromQt(int key, const QString& text, Qt::KeyboardModifiers mods) {
  KeyPress k;
  k.Held = ModifiersFromQt(mods);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: k.Text = "\r"; return k;
    case Qt::Key_Tab: k.Text = "\t"; return k;
    case Qt::Key_Backspace: k.Text = "\b"; return k;
    case Qt::Key_Escape: k.Text = "\x1b"; return k;
    case Qt::Key_Delete: k.Text = "\x7f"; return k;
    case Qt::Key_Left: k.Text = "\x1c"; return k;
    case Qt::Key_Right: k.Text = "\x1d"; return k;
    case Qt::Key_Up: k.Text = "\x1e"; return k;
    case Qt::Key_Down: k.Text = "\x1f"; return k;
    // The grave accent is a dead key on many layouts.
    case Qt::Key_Dead_Grave:
    case Qt::Key_QuoteLeft: k.Text = "`"; return k;
    default: break;
  }
  if (!text.isEmpty() && text.at(0).isPrint()) k.Text = S(text.left(text.at(0).isHighSurrogate() ? 2 : 1));
  return k;
}

}  // namespace Platform
