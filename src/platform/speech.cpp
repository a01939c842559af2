#include "platform/speech.h"

#include <vector>

#ifdef PARVEX_HAVE_SPEECH
#include <QTextToSpeech>
#endif

namespace Platform {

namespace {

struct FailureListeners {
  String last;
  std::vector<std::weak_ptr<std::function<void(const String&)>>> listeners;
};

FailureListeners& Failures() {
  static auto* failures = new FailureListeners();  // lives to the end of the run
  return *failures;
}

#ifdef PARVEX_HAVE_SPEECH
// The framework's speech service, made on first use. An engine that fails to
// load stays silent; one that fails (to find an audio device, say) reports
// why, at once when it knew before speaking, and is tried again next time.
class SystemSpeech : public SpeechEngine {
 public:
  void Say(const String& text) override {
    QTextToSpeech* tts = Engine();
    if (!tts) {
      Failed(loadFailure_);
      return;
    }
    // An engine may know before speaking that nothing will be heard.
    if (tts->errorReason() != QTextToSpeech::ErrorReason::NoError) Failed(tts->errorString().toStdString());
    tts->stop();
    tts->say(QString::fromStdString(text));
  }
  void Stop() override {
    if (tts_ && tts_->state() != QTextToSpeech::Error) tts_->stop();
  }
  bool Loads() { return Engine() != nullptr; }

 private:
  QTextToSpeech* Engine() {
    if (!tried_) {
      tried_ = true;
      tts_ = std::make_unique<QTextToSpeech>();
      if (tts_->state() == QTextToSpeech::Error &&
          tts_->errorReason() != QTextToSpeech::ErrorReason::Playback) {
        loadFailure_ = tts_->errorString().isEmpty() ? String("no speech engine could be loaded")
                                                     : tts_->errorString().toStdString();
        tts_.reset();
      } else {
        QObject::connect(tts_.get(), &QTextToSpeech::errorOccurred,
                         [](QTextToSpeech::ErrorReason, const QString& why) { Failed(why.toStdString()); });
      }
    }
    return tts_.get();
  }
  bool tried_ = false;
  String loadFailure_;
  std::unique_ptr<QTextToSpeech> tts_;
};
#else
class SystemSpeech : public SpeechEngine {
 public:
  void Say(const String&) override { Failed("this build of the program has no speech"); }
  void Stop() override {}
  bool Loads() { return false; }
};
#endif

SystemSpeech& System() {
  static SystemSpeech* system = new SystemSpeech();  // lives to the end of the run
  return *system;
}

std::shared_ptr<SpeechEngine>& Replacement() {
  static std::shared_ptr<SpeechEngine> engine;
  return engine;
}

SpeechEngine& Current() {
  if (Replacement()) return *Replacement();
  return System();
}

}  // namespace

void SpeechEngine::Failed(const String& why) {
  FailureListeners& f = Failures();
  f.last = why.empty() ? String("speaking failed") : why;
  // A listener may start or stop listening while it is told.
  const auto listeners = f.listeners;
  for (const auto& weak : listeners)
    if (auto listener = weak.lock()) (*listener)(f.last);
}

namespace Speech {

void Say(const String& text) {
  Current().Stop();
  Current().Say(text);
}

void Stop() { Current().Stop(); }

std::shared_ptr<SpeechEngine> SetEngine(std::shared_ptr<SpeechEngine> engine) {
  std::shared_ptr<SpeechEngine> old = std::move(Replacement());
  Replacement() = std::move(engine);
  Failures().last.clear();
  return old;
}

bool SystemEngineLoads() { return System().Loads(); }

String Failure() { return Failures().last; }

std::shared_ptr<void> OnFailure(std::function<void(const String& why)> listener) {
  auto kept = std::make_shared<std::function<void(const String&)>>(std::move(listener));
  auto& listeners = Failures().listeners;
  std::erase_if(listeners, [](const auto& weak) { return weak.expired(); });
  listeners.push_back(kept);
  return kept;
}

}  // namespace Speech

}  // namespace Platform
