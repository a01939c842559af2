#pragma once
// Keys, modifier keys and pointer positions as the program sees them.
//
// The program names four modifier keys. On Linux: Command is Ctrl (so menu
// shortcuts written "Cmd+W" are Ctrl+W), Option is Alt, Control is Meta (the
// Super key) and Shift is Shift. The mapping lives in one place, in the Qt
// implementation of CurrentModifiers.

#include <optional>

#include "platform/types.h"

namespace Platform {

struct Modifiers {
  bool Shift = false;
  bool Option = false;
  bool Control = false;
  bool Command = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

// The keys held at this moment (the physical state, not that of the event
// that started the running command).
Modifiers CurrentModifiers();

// Tests fix the modifier state with this; std::nullopt returns to the real
// keyboard.
void SetModifiersForTesting(std::optional<Modifiers> held);

// One typed key: a one-character text. Return and Enter are character 13,
// Tab 9, Backspace 8, Escape 27, Delete 127, the arrows left 28, right 29,
// up 30, down 31.
struct KeyPress {
  String Text;
  Modifiers Held;
  Integer Code() const;  // code of the first character, 0 for none
};

// A press of the mouse in a canvas, in the canvas's own pixels.
struct PointerEvent {
  double X = 0;
  double Y = 0;
  // The secondary button, or the primary one with Control held.
  bool Contextual = false;
  Modifiers Held;
};

}  // namespace Platform
