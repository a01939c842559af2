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
  char special = 0;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: special = 13; break;
    case Qt::Key_Tab: special = 9; break;
    case Qt::Key_Backspace: special = 8; break;
    case Qt::Key_Escape: special = 27; break;
    case Qt::Key_Delete: special = 127; break;
    case Qt::Key_Left: special = 28; break;
    case Qt::Key_Right: special = 29; break;
    case Qt::Key_Up: special = 30; break;
    case Qt::Key_Down: special = 31; break;
    // The grave accent is a dead key on many layouts.
    case Qt::Key_Dead_Grave:
    case Qt::Key_QuoteLeft: special = 96; break;
    default: break;
  }
  if (special != 0) {
    k.Text = String(1, special);
    return k;
  }
  if (!text.isEmpty() && text.at(0).isPrint()) k.Text = S(text.left(text.at(0).isHighSurrogate() ? 2 : 1));
  return k;
}

}  // namespace Platform
