/*
 * Reads one file ahead on a worker thread and hands the result to a later caller that asks for the
 * same path. StartEarlyRead fills a single slot, the lookups answer from it, and TakeEarlyRead or
 * KeepEarlyReadOf empties it. The lookups therefore have to come before TakeEarlyRead.
 */
#include "data/earlyread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/clock.h"

namespace DataFiles {

namespace {

struct EarlyRead {
  String path;
  String putBack;
  double began = 0;
  std::optional<Platform::FileStamp> stamp;
  std::atomic<double> fraction{0};
  // Declared last, so destroyed first: a future from std::async blocks in its destructor until the
  // worker ends, which keeps path and fraction alive for it.
  std::future<ReadResult> result;
};

// Only the main thread starts, takes or drops the read.
std::unique_ptr<EarlyRead>& Pending() {
  static std::unique_ptr<EarlyRead> pending;
  return pending;
}

}  // namespace

void StartEarlyRead(const std::vector<String>& arguments) {
  if (Pending()) return;
  // The empty check guards a[0]: {"-x", "", "b.csv"} gives "b.csv".
  const auto named = std::find_if(arguments.begin(), arguments.end(),
                                  [](const String& a) { return !a.empty() && a[0] != '-'; });
  if (named == arguments.end()) return;
  auto read = std::make_unique<EarlyRead>();
  read->path = *named;
  read->began = Platform::MicrosecondsSinceStart();
  read->putBack = Platform::PutBackCutOffSave(read->path);
  // Stamped after the put-back, which may change the file, and before the read, so a change made
  // during the read still shows.
  read->stamp = Platform::StampOf(read->path);
  // Stays valid when the unique_ptr moves, as the object itself does not.
  EarlyRead* r = read.get();
  try {
    read->result = std::async(std::launch::async, [r] {
      ReadOptions options;
      options.Progress = [r](double fraction) {
        // Relaxed order is enough for a progress figure; the future synchronizes the result
        // itself.
        r->fraction.store(fraction, std::memory_order_relaxed);
        return true;
      };
      return ReadDataFile(r->path, options);
    });
  } catch (const std::system_error&) {
    return;  // no thread to be had: the file is read when it is opened
  }
  Pending() = std::move(read);
}

std::optional<ReadResult> TakeEarlyRead(const String& path, const std::function<void(double)>& whileWaiting) {
  std::unique_ptr<EarlyRead>& pending = Pending();
  if (!pending || pending->path != path) return std::nullopt;
  // Empties the slot before waiting, so whileWaiting already finds nothing pending.
  const std::unique_ptr<EarlyRead> read = std::move(pending);
  while (read->result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
    if (whileWaiting) whileWaiting(read->fraction.load(std::memory_order_relaxed));
  return read->result.get();
}

std::optional<double> EarlyReadBegan(const String& path) {
  const std::unique_ptr<EarlyRead>& pending = Pending();
  if (!pending || pending->path != path) return std::nullopt;
  return pending->began;
}

std::optional<Platform::FileStamp> EarlyReadStamp(const String& path) {
  const std::unique_ptr<EarlyRead>& pending = Pending();
  if (!pending || pending->path != path) return std::nullopt;
  return pending->stamp;
}

String EarlyReadPutBack(const String& path) {
  const std::unique_ptr<EarlyRead>& pending = Pending();
  if (!pending || pending->path != path) return "";
  return pending->putBack;
}

void KeepEarlyReadOf(const std::vector<String>& files) {
  std::unique_ptr<EarlyRead>& pending = Pending();
  // An empty list matches nothing, so it drops the read.
  if (!pending || std::find(files.begin(), files.end(), pending->path) != files.end()) return;
  pending->result.wait();
  pending.reset();
}

}  // namespace DataFiles
