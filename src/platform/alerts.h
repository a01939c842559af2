#pragma once
// Message boxes: modal, one text and an OK button.

#include <vector>

#include "platform/types.h"

namespace Platform {

// Shows the text and returns when the user dismisses it. Asked for during a
// paint, the box is queued and shown as soon as the paint has returned (a
// modal loop inside a paint is not safe); the caller then continues at once.
void ShowAlert(const String& text);

// Asks a question with one button per answer (the last one cancels: Escape
// and the close box choose it); returns the index of the answer chosen.
Integer AskChoice(const String& text, const std::vector<String>& answers);

// Test seam: while recording (the headless test start turns it on), boxes are
// not shown; their texts are kept in order instead.
void SetAlertsRecorded(bool recorded);
std::vector<String> TakeRecordedAlerts();
// While recording, a question is kept with the alerts and answered by the
// next answer queued here (an index into its answers); with none queued, or
// one out of range, by its last answer (the cancelling one).
void QueueChoiceAnswer(Integer answer);

}  // namespace Platform
