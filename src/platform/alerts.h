#pragma once
// Message boxes: modal, one text and an OK button; and the question whether
// to save changes.

#include <vector>

#include "platform/types.h"

namespace Platform {

// Shows the text and returns when the user dismisses it. Asked for during a
// paint, the box is queued and shown as soon as the paint has returned (a
// modal loop inside a paint is not safe); the caller then continues at once.
void ShowAlert(const String& text);

// Asks whether to save changes before a document closes: "Save",
// "Don't Save" or "Cancel" (Cancel also for Escape or the close box).
enum class SaveChoice { Save, Discard, Cancel };
SaveChoice AskSaveChanges(const String& text);
// Asks a question with one button per answer (the last one cancels: Escape
// and the close box choose it); returns the index of the answer chosen.
Integer AskChoice(const String& text, const std::vector<String>& answers);

// Test seam: while recording (the headless test start turns it on), boxes are
// not shown; their texts are kept in order instead.
void SetAlertsRecorded(bool recorded);
std::vector<String> TakeRecordedAlerts();
// The next AskSaveChanges is not shown but answered with this choice
// (answers queue in order); its text is recorded as a box's. While boxes are
// recorded, a question with no queued answer is answered Cancel, so nothing
// is ever lost unasked.
void AnswerNextSaveQuestion(SaveChoice choice);
// While recording, a question is kept with the alerts and answered by the
// next answer queued here (an index into its answers); with none queued, or
// one out of range, by its last answer (the cancelling one).
void QueueChoiceAnswer(Integer answer);

}  // namespace Platform
