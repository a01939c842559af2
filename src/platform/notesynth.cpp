// The note players on the process's one software synthesizer (FluidSynth
// with a General MIDI sound font). Without the library, a sound font or an
// audio device, players are made but not Ready and send nothing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/notesynth.h"
#include "platform/playback.h"

#ifdef PARVEX_HAVE_FLUIDSYNTH
#include <dlfcn.h>
#include <fluidsynth.h>

#include <type_traits>
#endif

namespace Platform {

namespace {

// Only a regular file is opened to see that it can be read: opening a FIFO
// would wait for a writer, and the program with it.
bool FileExists(const String& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error) && std::ifstream(path).good();
}

// The process's channels, kept to the end: a player may end after the
// statics have gone.
std::mutex channelMutex;
ChannelPool& Channels() {
  static ChannelPool* pool = new ChannelPool();
  return *pool;
}

Integer TakeChannel() {
  std::lock_guard<std::mutex> lock(channelMutex);
  return Channels().Take();
}

void GiveChannel(Integer channel) {
  std::lock_guard<std::mutex> lock(channelMutex);
  Channels().Give(channel);
}

}  // namespace

Integer ChannelPool::Take() {
  std::size_t best = 0;  // a melodic channel
  for (std::size_t c = 0; c < holders_.size(); ++c) {
    if (IsPercussionChannel(static_cast<Integer>(c))) continue;
    if (holders_[c] < holders_[best]) best = c;
    if (holders_[best] == 0) break;
  }
  ++holders_[best];
  return static_cast<Integer>(best);
}

void ChannelPool::Give(Integer channel) {
  if (channel < 0 || channel >= kSynthChannels) return;
  Integer& holders = holders_[static_cast<std::size_t>(channel)];
  if (holders > 0) --holders;
}

String SoundFontPath() {
  if (const char* setting = std::getenv("PARVEX_SOUNDFONT")) return FileExists(setting) ? String(setting) : String();
  for (const char* path : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                           "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
    if (FileExists(path)) return path;
  }
  return "";
}

#ifdef PARVEX_HAVE_FLUIDSYNTH

namespace {

// The synthesizer's library, loaded at the first note rather than with the
// program: it brings some forty audio libraries with it, whose loading
// every launch would otherwise wait for (about 10 ms before main starts).
// The functions used, each under its own name.
#define PARVEX_FLUID_FUNCTIONS(X)                                                                       \
  X(new_fluid_settings) X(fluid_settings_setnum) X(fluid_settings_setint) X(new_fluid_synth)             \
  X(fluid_synth_sfload) X(fluid_synth_program_change) X(new_fluid_audio_driver) X(delete_fluid_audio_driver) \
  X(delete_fluid_synth) X(delete_fluid_settings) X(fluid_synth_noteon) X(fluid_synth_noteoff)            \
  X(fluid_synth_write_float)

struct FluidLibrary {
#define PARVEX_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
  PARVEX_FLUID_FUNCTIONS(PARVEX_FLUID_MEMBER)
#undef PARVEX_FLUID_MEMBER
  bool Loaded = false;
};

const FluidLibrary& Fluid() {
  static const FluidLibrary library = [] {
    FluidLibrary f;
    void* handle = nullptr;
    for (const char* name : {"libfluidsynth.so.3", "libfluidsynth.so"})
      if (!handle) handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return f;
    bool all = true;
    auto take = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(::dlsym(handle, name));
      all = all && function != nullptr;
    };
#define PARVEX_FLUID_TAKE(name) take(f.name, #name);
    PARVEX_FLUID_FUNCTIONS(PARVEX_FLUID_TAKE)
#undef PARVEX_FLUID_TAKE
    f.Loaded = all;
    return f;
  }();
  return library;
}
#undef PARVEX_FLUID_FUNCTIONS

// A synthesizer with its sound font loaded and every melodic channel on GM
// program 0; null (with the reason) when it cannot be made.
struct Synth {
  fluid_settings_t* Settings = nullptr;
  fluid_synth_t* Engine = nullptr;
  fluid_audio_driver_t* Driver = nullptr;
  String Why;

  explicit Synth(bool withAudio) {
    const String font = SoundFontPath();
    if (font.empty()) {
      Why = "No General MIDI sound font is installed.";
      return;
    }
    const FluidLibrary& fluid = Fluid();
    if (!fluid.Loaded) {
      Why = "The synthesizer's library could not be loaded.";
      return;
    }
    Settings = fluid.new_fluid_settings();
    if (!Settings) {
      Why = "The synthesizer could not be set up.";
      return;
    }
    fluid.fluid_settings_setnum(Settings, "synth.sample-rate", 44100.0);
    fluid.fluid_settings_setint(Settings, "synth.midi-channels", static_cast<int>(kSynthChannels));
    Engine = fluid.new_fluid_synth(Settings);
    if (!Engine || fluid.fluid_synth_sfload(Engine, font.c_str(), 1) == FLUID_FAILED) {
      Why = "The sound font could not be loaded.";
      return;
    }
    for (int c = 0; c < kSynthChannels; ++c) {
      if (!IsPercussionChannel(c)) fluid.fluid_synth_program_change(Engine, c, 0);
    }
    if (withAudio) {
      Driver = fluid.new_fluid_audio_driver(Settings, Engine);
      if (!Driver) Why = "No audio device is available.";
    }
  }
  ~Synth() {
    if (Driver) Fluid().delete_fluid_audio_driver(Driver);
    if (Engine) Fluid().delete_fluid_synth(Engine);
    if (Settings) Fluid().delete_fluid_settings(Settings);
  }
  bool Ok() const { return Why.empty() && Engine; }
};

std::mutex synthMutex;
Synth* processSynth = nullptr;  // made at the first note, kept to the end

Synth& TheSynth() {
  std::lock_guard<std::mutex> lock(synthMutex);
  if (!processSynth) processSynth = new Synth(true);
  return *processSynth;
}

class SynthPlayer : public NotePlayer {
 public:
  SynthPlayer() : NotePlayer(TakeChannel()) {}
  ~SynthPlayer() override { GiveChannel(Channel()); }
  bool Ready(String& why) override {
    Synth& s = TheSynth();
    why = s.Why;
    return s.Ok();
  }

 protected:
  void Send(Integer note, Integer velocity) override {
    Synth& s = TheSynth();
    if (!s.Ok()) return;
    if (velocity == 0) {
      Fluid().fluid_synth_noteoff(s.Engine, static_cast<int>(Channel()), static_cast<int>(note));
    } else {
      Fluid().fluid_synth_noteon(s.Engine, static_cast<int>(Channel()), static_cast<int>(note), static_cast<int>(velocity));
    }
  }
};

void PutLE(String& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::shared_ptr<NotePlayer> MakeSynthPlayer() { return std::make_shared<SynthPlayer>(); }

bool RenderNotes(const std::vector<NoteEvent>& events, Integer lengthMs, const String& wavPath, String& why) {
  Synth s(false);
  if (!s.Ok()) {
    why = s.Why;
    return false;
  }
  const int rate = 44100;
  const auto total = static_cast<std::size_t>(lengthMs) * rate / 1000;
  std::vector<float> left(total, 0.0f), right(total, 0.0f);
  std::size_t done = 0;
  auto renderTo = [&](std::size_t end) {
    while (done < end) {
      const int n = static_cast<int>(std::min<std::size_t>(end - done, 64));
      Fluid().fluid_synth_write_float(s.Engine, n, left.data() + done, 0, 1, right.data() + done, 0, 1);
      done += static_cast<std::size_t>(n);
    }
  };
  for (const NoteEvent& e : events) {
    renderTo(std::min(total, static_cast<std::size_t>(e.Ms) * rate / 1000));
    if (e.Note < 0 || e.Note > 127) continue;
    if (e.Velocity == 0) {
      Fluid().fluid_synth_noteoff(s.Engine, static_cast<int>(e.Channel), static_cast<int>(e.Note));
    } else {
      Fluid().fluid_synth_noteon(s.Engine, static_cast<int>(e.Channel), static_cast<int>(e.Note), static_cast<int>(e.Velocity));
    }
  }
  renderTo(total);
  const auto bytes = static_cast<std::uint32_t>(total * 2);
  String out = "RIFF";
  out.reserve(44 + bytes);
  PutLE(out, 36 + bytes, 4);
  out += "WAVEfmt ";
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);
  PutLE(out, 1, 2);
  PutLE(out, rate, 4);
  PutLE(out, rate * 2, 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out += "data";
  PutLE(out, bytes, 4);
  for (std::size_t i = 0; i < total; ++i) {
    float v = (left[i] + right[i]) / 2;
    v = v > 1 ? 1 : (v < -1 ? -1 : v);
    PutLE(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767))), 2);
  }
  // Written whole or not at all, as every file the program writes.
  String reason;
  if (!ReplaceFile(wavPath, out, reason)) {
    why = "The file could not be written: " + reason + ".";
    return false;
  }
  return true;
}

#else

namespace {
// Takes a channel as a sounding player would, so that the channels players
// get are the same in every build.
class SilentPlayer : public NotePlayer {
 public:
  SilentPlayer() : NotePlayer(TakeChannel()) {}
  ~SilentPlayer() override { GiveChannel(Channel()); }
  bool Ready(String& why) override {
    why = "This build has no synthesizer.";
    return false;
  }

 protected:
  void Send(Integer, Integer) override {}
};
}  // namespace

std::shared_ptr<NotePlayer> MakeSynthPlayer() { return std::make_shared<SilentPlayer>(); }

bool RenderNotes(const std::vector<NoteEvent>&, Integer, const String&, String& why) {
  why = "This build has no synthesizer.";
  return false;
}

#endif

}  // namespace Platform
