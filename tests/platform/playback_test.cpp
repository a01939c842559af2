// The playback facilities: the thread's wait that a stop ends at once, the
// timer, the player's key range and channel, and the real synthesizer
// rendered off line, whose WAV file is checked for its onsets and pitches.
#include "platform/playback.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fakeplayback.h"
#include "platform/notesynth.h"
#include "platform/ticker.h"
#include "support/disklimit.h"
#include "support/driver.h"

namespace playback_test {

using Platform::NoteEvent;

// The steady clock, telling the test when a thread has begun to sleep on
// it: the stop is then sure to come during the wait, not before it.
class SleepSignallingClock : public Platform::PlaybackClock {
 public:
  explicit SleepSignallingClock(Platform::PlaybackClock& steady) : steady_(steady) {}
  Integer NowMs() override { return steady_.NowMs(); }
  void Sleep(Integer deadline, std::unique_lock<std::mutex>& lock, std::condition_variable& wake,
             const std::function<bool()>& stopped) override {
    // Signalled under the thread's lock, which a stop request must take:
    // the stop cannot slip in before the sleep starts to wait.
    std::call_once(signalled_, [this] { asleep.set_value(); });
    steady_.Sleep(deadline, lock, wake, stopped);
  }
  std::promise<void> asleep;

 private:
  Platform::PlaybackClock& steady_;
  std::once_flag signalled_;
};

TEST(PlaybackThread, AStopEndsAWaitAtOnceAndTheRunIsJoined) {
  SleepSignallingClock clock(Platform::CurrentPlaybackClock());
  Platform::SetPlaybackClock(&clock);
  struct SteadyAgain {
    ~SteadyAgain() { Platform::SetPlaybackClock(nullptr); }
  } steadyAgain;
  Platform::CoopThread thread;
  std::promise<bool> result;
  std::future<bool> waited = result.get_future();
  thread.Launch([&result](Platform::CoopThread& t) {
    // Ten minutes ahead on the steady clock.
    result.set_value(t.WaitUntil(Platform::CurrentPlaybackClock().NowMs() + 600000));
  });
  EXPECT_TRUE(thread.IsRunning());
  clock.asleep.get_future().wait();
  thread.RequestStop();
  ASSERT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_FALSE(waited.get());
  thread.Join();
  EXPECT_FALSE(thread.IsRunning());
  // A new run starts afresh, without the old stop request.
  bool reached = false;
  thread.Launch([&reached](Platform::CoopThread& t) { reached = t.WaitUntil(Platform::CurrentPlaybackClock().NowMs() + 5); });
  thread.Join();
  EXPECT_TRUE(reached);
}

TEST(PlaybackThread, TheFakeClockJumpsToEachDeadline) {
  Platform::FakeClock clock;
  Platform::SetPlaybackClock(&clock);
  Platform::CoopThread thread;
  thread.Launch([](Platform::CoopThread& t) {
    t.WaitUntil(125);
    t.WaitUntil(300);
  });
  thread.Join();
  EXPECT_EQ(clock.NowMs(), 300);
  Platform::SetPlaybackClock(nullptr);
}

TEST(NotePlayers, KeysOutsideTheRangeAreDropped) {
  Platform::FakeClock clock;
  Platform::SetPlaybackClock(&clock);
  Platform::FakeNotePlayer player(3);
  for (Integer key : {-1, 0, 60, 127, 128}) player.PlayNote(key, 127);
  Platform::SetPlaybackClock(nullptr);
  const std::vector<NoteEvent> expected = {{0, 3, 0, 127}, {0, 3, 60, 127}, {0, 3, 127, 127}};
  EXPECT_EQ(player.Events(), expected);
}

TEST(NotePlayers, EachLivePlayerHasAChannelOfItsOwnNeverAPercussionOne) {
  std::vector<std::shared_ptr<Platform::NotePlayer>> players;
  std::set<Integer> channels;
  for (int i = 0; i < 20; ++i) {
    players.push_back(Platform::MakeNotePlayer());
    const Integer c = players.back()->Channel();
    EXPECT_GE(c, 0);
    EXPECT_LT(c, Platform::kSynthChannels);
    EXPECT_FALSE(Platform::IsPercussionChannel(c)) << c;
    channels.insert(c);
  }
  EXPECT_EQ(channels.size(), 20u);
  // A player that ends leaves its channel to the next one made.
  const Integer freed = players[7]->Channel();
  players[7].reset();
  EXPECT_EQ(Platform::MakeNotePlayer()->Channel(), freed);
}

TEST(NotePlayers, PastTheLastFreeChannelPlayersShareTheLeastHeld) {
  Platform::ChannelPool pool;
  std::vector<Integer> taken;
  for (int i = 0; i < 240; ++i) taken.push_back(pool.Take());
  EXPECT_EQ(std::set<Integer>(taken.begin(), taken.end()).size(), 240u);
  for (const Integer c : taken) EXPECT_FALSE(Platform::IsPercussionChannel(c)) << c;
  EXPECT_EQ(taken[8], 8);
  EXPECT_EQ(taken[9], 10);
  EXPECT_EQ(taken[24], 26);
  EXPECT_EQ(taken.back(), 255);
  // Every channel held: each is shared once before any twice, lowest first.
  EXPECT_EQ(pool.Take(), 0);
  EXPECT_EQ(pool.Take(), 1);
  // A channel given back goes before any shared one.
  pool.Give(200);
  EXPECT_EQ(pool.Take(), 200);
  // Channels never taken are ignored.
  pool.Give(25);
  pool.Give(-1);
  pool.Give(256);
  EXPECT_EQ(pool.Take(), 2);
}

// The WAV file's samples (mono, 16-bit), and its sample rate.
std::vector<double> ReadWav(const String& path, int& rate) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto u32 = [&bytes](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  rate = static_cast<int>(u32(24));
  std::vector<double> samples;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8);
    samples.push_back(v / 32768.0);
  }
  return samples;
}

// The fundamental frequency in samples[from, to): the first autocorrelation
// peak within 90% of the highest for periods of 150 to 1000 Hz, refined by
// a parabola through its neighbours.
double Pitch(const std::vector<double>& x, std::size_t from, std::size_t to, int rate) {
  const int lo = rate / 1000, hi = rate / 150;
  std::vector<double> r(static_cast<std::size_t>(hi) + 2, 0.0);
  for (int lag = lo - 1; lag <= hi + 1; ++lag) {
    double s = 0;
    for (std::size_t i = from; i + static_cast<std::size_t>(lag) < to; ++i) s += x[i] * x[i + static_cast<std::size_t>(lag)];
    r[static_cast<std::size_t>(lag)] = s;
  }
  double best = 0;
  for (int lag = lo; lag <= hi; ++lag) best = std::max(best, r[static_cast<std::size_t>(lag)]);
  for (int lag = lo; lag <= hi; ++lag) {
    const double a = r[static_cast<std::size_t>(lag - 1)], b = r[static_cast<std::size_t>(lag)],
                 c = r[static_cast<std::size_t>(lag + 1)];
    if (b >= 0.9 * best && b >= a && b >= c) {
      const double shift = 0.5 * (a - c) / (a - 2 * b + c);
      return rate / (lag + shift);
    }
  }
  return 0;
}

// A sound file that cannot be written whole (here a limit on the file's size)
// is not left behind, short or long, and the rendering says so.
TEST(NoteSynth, ASoundFileThatCannotBeWrittenWholeIsNotLeftBehind) {
  if (Platform::SoundFontPath().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  const std::vector<NoteEvent> events = {{0, 0, 60, 127}, {5, 0, 60, 0}};
  const String path = ::testing::TempDir() + "parvex_notes_full.wav";
  for (Integer ms : {Integer{10}, Integer{2000}}) {
    std::remove(path.c_str());
    String why;
    bool rendered = true;
    {
      DiskFullAfter full(100);
      rendered = Platform::RenderNotes(events, ms, path, why);
    }
    EXPECT_FALSE(rendered) << ms << " ms";
    EXPECT_EQ(why, "The file could not be written: file too large.") << ms << " ms";
    EXPECT_FALSE(std::filesystem::exists(path)) << ms << " ms";
  }
}

// Each note on a channel of another block of sixteen, up to the last one a
// player may get: every one sounds the piano.
TEST(NoteSynth, TheRenderedNotesStartOnTimeAtTheirPitchesOnAnyPlayersChannel) {
  if (Platform::SoundFontPath().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  const std::vector<Integer> keys = {60, 64, 67, 72};
  const std::vector<Integer> channels = {0, 26, 138, 255};
  std::vector<NoteEvent> events;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const auto start = static_cast<Integer>(1000 * i);
    events.push_back({start + 100, channels[i], keys[i], 127});
    events.push_back({start + 500, channels[i], keys[i], 0});
  }
  const String path = ::testing::TempDir() + "parvex_notes.wav";
  String why;
  ASSERT_TRUE(Platform::RenderNotes(events, 4200, path, why)) << why;
  int rate = 0;
  const std::vector<double> x = ReadWav(path, rate);
  std::remove(path.c_str());
  ASSERT_EQ(rate, 44100);
  ASSERT_EQ(x.size(), 4200u * 441 / 10);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::size_t begin = (1000 * i + 50) * 441 / 10, end = (1000 * i + 600) * 441 / 10;
    double peak = 0;
    for (std::size_t s = begin; s < end; ++s) peak = std::max(peak, std::fabs(x[s]));
    ASSERT_GT(peak, 0.01) << keys[i];
    std::size_t onset = begin;
    while (onset < end && std::fabs(x[onset]) < 0.1 * peak) ++onset;
    const double onsetMs = static_cast<double>(onset) * 1000.0 / rate;
    EXPECT_NEAR(onsetMs, 1000.0 * static_cast<double>(i) + 100, 10) << keys[i];
    const double f = Pitch(x, onset + 2205, onset + 2205 + 8820, rate);
    const double semitones = 69 + 12 * std::log2(f / 440);
    EXPECT_NEAR(semitones, static_cast<double>(keys[i]), 0.1) << keys[i] << " at " << f << " Hz";
  }
}



// The sound font named by PARVEX_SOUNDFONT is taken only when it is a
// regular file; a FIFO, which opening would wait on for a writer, a folder
// and a missing file name none. A FIFO that held the look up is given a
// writer after five seconds, so that a failing run ends.
TEST(NoteSynth, TheSoundFontSettingNamesARegularFileOnly) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "parvex_soundfont_kinds";
  std::filesystem::create_directories(dir / "folder.sf2");
  std::ofstream(dir / "font.sf2", std::ios::binary) << "RIFF";
  std::filesystem::remove(dir / "fifo.sf2");
  ASSERT_EQ(mkfifo((dir / "fifo.sf2").c_str(), 0600), 0);
  std::filesystem::remove(dir / "missing.sf2");
  const char* before = std::getenv("PARVEX_SOUNDFONT");
  const std::optional<String> kept = before ? std::optional<String>(before) : std::nullopt;
  const struct {
    const char* name;
    bool taken;
  } cases[] = {{"font.sf2", true}, {"fifo.sf2", false}, {"folder.sf2", false}, {"missing.sf2", false}};
  for (const auto& c : cases) {
    const String path = (dir / c.name).string();
    setenv("PARVEX_SOUNDFONT", path.c_str(), 1);
    std::future<String> found = std::async(std::launch::async, [] { return Platform::SoundFontPath(); });
    if (found.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << c.name << ": the look up waits on the file";
      const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    EXPECT_EQ(found.get(), c.taken ? path : String()) << c.name;
  }
  if (kept) setenv("PARVEX_SOUNDFONT", kept->c_str(), 1);
  else unsetenv("PARVEX_SOUNDFONT");
}


}  // namespace
