#include "platform/speech.h"

#ifdef PARVEX_HAVE_SPEECH
#include <QTextToSpeech>
#endif

namespace Platform {

namespace {

#ifdef PARVEX_HAVE_SPEECH
// The framework's speech service, made on first use. An engine that fails to
// load, or fails later, stays silent.
class SystemSpeech : public SpeechEngine {
 public:
  void Say(const String& text) override {
    QTextToSpeech* tts = Engine();
    if (!tts) return;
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
    }
    if (!tts_ || tts_->state() == QTextToSpeech::Error) return nullptr;
    return tts_.get();
  }
  bool tried_ = false;
  std::unique_ptr<QTextToSpeech> tts_;
};
#else
class SystemSpeech : public SpeechEngine {
 public:
  void Say(const String&) override {}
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

namespace Speech {

void Say(const String& text) {
  Current().Stop();
  Current().Say(text);
}

void Stop() { Current().Stop(); }

std::shared_ptr<SpeechEngine> SetEngine(std::shared_ptr<SpeechEngine> engine) {
  std::shared_ptr<SpeechEngine> old = std::move(Replacement());
  Replacement() = std::move(engine);
  return old;
}

bool SystemEngineLoads() { return System().Loads(); }

}  // namespace Speech

}  // namespace Platform
