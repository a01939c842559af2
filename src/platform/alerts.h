#pragma once
// Message boxes: modal, one text and an OK button.

#include <vector>

#include "platform/types.h"

namespace Platform {

// Shows the text and returns when the user dismisses it. Asked for during a
// paint, the box is queued and shown as soon as the paint has returned (a
// modal loop inside a paint is not safe); the caller then continues at once.
void ShowAlert(const String& text);

// Test seam: while recording (the headless test start turns it on), boxes are
// not shown; their texts are kept in order instead.
void SetAlertsRecorded(bool recorded);
std::vector<String> TakeRecordedAlerts();

}  // namespace Platform
