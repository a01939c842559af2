// Message boxes, with the recording seam that tests use.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstddef>
#include <deque>

#include "platform/alerts.h"
#include "platform/qt/native.h"

namespace Platform {

// Above zero while a paint is running; ShowAlert then puts its message off rather than start a
// modal loop inside the paint.
int paintDepth = 0;

namespace {
bool recording = false;
std::vector<String> recorded;
std::deque<String> queued;
std::deque<SaveChoice> saveAnswers;
std::deque<Integer> answers;

void ShowQueued() {
  while (!queued.empty() && paintDepth == 0) {
    String text = queued.front();
    // The message leaves the queue before its box opens: the box runs an event loop, where another
    // timer may call ShowQueued and would otherwise show it again.
    queued.pop_front();
    ShowAlert(text);
  }
}
}  // namespace

void ShowAlert(const String& text) {
  if (recording) {
    recorded.push_back(text);
    return;
  }
  if (paintDepth > 0) {
    queued.push_back(text);
    // The zero timer fires once control is back in the event loop. Each queued message starts its
    // own timer, and one that finds the queue already empty does nothing.
    QTimer::singleShot(0, [] { ShowQueued(); });
    return;
  }
  QMessageBox box(QMessageBox::Information, "Parvex", Q(text), QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  NestedLoop loop;
  box.exec();
}

SaveChoice AskSaveChanges(const String& text) {
  // A queued answer is used even when recording is off. Recording with no answer queued gives
  // Cancel, so nothing is saved or discarded by default.
  if (recording || !saveAnswers.empty()) {
    recorded.push_back(text);
    if (saveAnswers.empty()) return SaveChoice::Cancel;
    const SaveChoice choice = saveAnswers.front();
    saveAnswers.pop_front();
    return choice;
  }
  QMessageBox box(QMessageBox::Warning, "Parvex", Q(text), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Discard)->setText("Don't Save");
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  NestedLoop loop;
  switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
  }
}

void AnswerNextSaveQuestion(SaveChoice choice) { saveAnswers.push_back(choice); }

Integer AskChoice(const String& text, const std::vector<String>& choices) {
  // The last choice is the fallback. With three choices it is 2, so a queued answer of 5, or none
  // while recording, gives 2; with no choices the result is -1.
  const Integer last = static_cast<Integer>(choices.size()) - 1;
  if (recording) {
    recorded.push_back(text);
    Integer answer = last;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    return answer >= 0 && answer <= last ? answer : last;
  }
  if (last < 0) return -1;
  QMessageBox box(QMessageBox::Question, "Parvex", Q(text), QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  std::vector<QAbstractButton*> buttons;
  for (Integer k = 0; k <= last; ++k) {
    const auto role = k == last ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    buttons.push_back(box.addButton(Q(choices[static_cast<std::size_t>(k)]), role));
  }
  // Escape and Enter both lead to the last choice, the one given the reject role.
  box.setEscapeButton(buttons.back());
  box.setDefaultButton(qobject_cast<QPushButton*>(buttons.back()));
  NestedLoop loop;
  box.exec();
  // With custom buttons the value of exec does not name a choice, so the clicked button is matched
  // by pointer to its index.
  for (Integer k = 0; k <= last; ++k)
    if (box.clickedButton() == buttons[static_cast<std::size_t>(k)]) return k;
  return last;
}

void QueueChoiceAnswer(Integer answer) { answers.push_back(answer); }

void SetAlertsRecorded(bool on) { recording = on; }

std::vector<String> TakeRecordedAlerts() {
  std::vector<String> out = std::move(recorded);
  // A moved-from vector has no guaranteed contents, so it is cleared before the next recording.
  recorded.clear();
  return out;
}

}  // namespace Platform
