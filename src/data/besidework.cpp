// The copy of the variables that a window's work beside the main thread
// reads.

#include "data/besidework.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/memory.h"
#include "platform/onebased.h"
#include "platform/text.h"

using Platform::At;
using Platform::UpperBound;

namespace BesideWork {

namespace {

// What is handed over to be freed beside, in the order handed, each with
// the seam as it stood then.
struct LettingGoQueue {
  struct Handed {
    std::shared_ptr<void> held;
    std::function<void(const std::atomic<bool>&)> atStart;
  };
  std::mutex lock;
  std::deque<Handed> waiting;
  Integer unfreed = 0;   // those waiting and the one being freed
  bool freeing = false;  // a thread frees them
};

// Never destroyed: what the end of the run leaves in it goes back to the
// system with the process.
LettingGoQueue& Handover() {
  static auto* queue = new LettingGoQueue();
  return *queue;
}

// Pages handed back while the main thread releases the windows just closed
// would hold it there (that release maps, unmaps and hands pages back
// too): the freeing waits for it, at most a moment, should a dialog hold it
// up longer.
void WaitForTheRelease(const std::atomic<bool>& cancelled) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  while (Platform::Windows::Releasing() && !cancelled.load() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Frees what is handed over till none waits, and then hands the heap's
// freed pages back to the system, as the release of a closed window does
// (what was freed here came after it); at the end of the run (cancelled)
// the rest stays.
void FreeHanded(const std::atomic<bool>& cancelled) {
  LettingGoQueue& queue = Handover();
  bool freed = false;
  while (true) {
    LettingGoQueue::Handed next;
    {
      std::lock_guard<std::mutex> hold(queue.lock);
      if (cancelled.load() || (queue.waiting.empty() && !freed)) {
        queue.freeing = false;
        return;
      }
      if (!queue.waiting.empty()) {
        next = std::move(queue.waiting.front());
        queue.waiting.pop_front();
      }
    }
    if (!next.held) {
      Platform::ReturnFreedMemory();
      freed = false;
      continue;
    }
    if (next.atStart) next.atStart(cancelled);
    WaitForTheRelease(cancelled);
    next.held.reset();
    freed = true;
    std::lock_guard<std::mutex> hold(queue.lock);
    --queue.unfreed;
  }
}

}  // namespace

void HandOver(std::shared_ptr<void> held) {
  if (!held) return;
  LettingGoQueue& queue = Handover();
  {
    std::lock_guard<std::mutex> hold(queue.lock);
    queue.waiting.push_back({std::move(held), AtLetGoStart});
    ++queue.unfreed;
    if (queue.freeing) return;
    queue.freeing = true;
  }
  Platform::BackgroundJob::Start(FreeHanded, [] {});
}

Integer LettingGo() {
  LettingGoQueue& queue = Handover();
  std::lock_guard<std::mutex> hold(queue.lock);
  return queue.unfreed;
}

std::unique_ptr<const DataWindow> ContinuousCopy(const DataWindow& data, const std::vector<String>& names) {
  return data.CopyOfVariables(names, {});
}

std::unique_ptr<const DataWindow> Copy(const DataWindow& data, const std::vector<String>& continuous,
                                       const std::vector<String>& categorical) {
  return data.CopyOfVariables(continuous, categorical);
}

namespace {

// The variables of the names (each once) that lookUp finds, and their names
// as the data set spells them.
template <typename LookUp, typename Names>
void Find(const std::vector<String>& names, LookUp lookUp, std::vector<Integer>& found, std::vector<String>& spelt,
          const Names& spelling) {
  for (const String& name : names)
    if (const Integer v = lookUp(name); v > 0 && std::find(found.begin() + 1, found.end(), v) == found.end()) {
      found.push_back(v);
      spelt.push_back(At(spelling, v));
    }
}

}  // namespace

PartCopy::PartCopy(const DataWindow& data, const std::vector<String>& continuous,
                   const std::vector<String>& categorical)
    : from_(1, 0), groups_(1, 0), levels_(1, 0), observations_(data.Observations) {
  Find(continuous, [&](const String& n) { return data.ContinuousID(n); }, from_, continuous_, data.ContinuousVariable);
  Find(categorical, [&](const String& n) { return data.CategoricalID(n); }, groups_, categorical_,
       data.CategoricalVariable);
  for (Integer k = 1; k <= UpperBound(groups_); ++k) levels_.push_back(data.LevelCount(At(groups_, k)));
}

Integer PartCopy::CopiedNumber(bool categorical, Integer v) const {
  const std::vector<Integer>& from = categorical ? groups_ : from_;
  const auto at = std::find(from.begin() + 1, from.end(), v);
  return v > 0 && at != from.end() ? static_cast<Integer>(at - from.begin()) : 0;
}

Integer PartCopy::DataNumber(bool categorical, Integer k) const {
  const std::vector<Integer>& from = categorical ? groups_ : from_;
  return k > 0 && k <= UpperBound(from) ? At(from, k) : 0;
}

void PartCopy::CarryColour(const DataWindow& data) {
  const Integer cv = data.ColourVariable;
  if (cv < 1 || cv > UpperBound(data.Variable)) return;
  colourFrom_ = cv;
  colour_ = At(data.Variable, cv);
  // A numeric colouring shades by the observations' colour levels: the copy
  // holds them as the data set gives them.
  colourLevels_ = !data.IsCategorical(colour_);
}

bool PartCopy::Stale(const DataWindow& data) const {
  if (data.Observations != observations_) return true;
  if (copy_ && uncoded_ && data.DataBox().Version() != version_) return true;
  if (colourFrom_ > 0 && (data.ColourVariable != colourFrom_ || colourFrom_ > UpperBound(data.Variable) ||
                          !Platform::SameText(At(data.Variable, colourFrom_), colour_)))
    return true;
  for (Integer k = 1; k <= UpperBound(from_); ++k)
    if (data.ContinuousID(continuous_[static_cast<std::size_t>(k - 1)]) != At(from_, k)) return true;
  for (Integer k = 1; k <= UpperBound(groups_); ++k) {
    const Integer v = At(groups_, k), levels = At(levels_, k);
    if (data.CategoricalID(categorical_[static_cast<std::size_t>(k - 1)]) != v || data.LevelCount(v) != levels)
      return true;
    // Codes copied before and after a renaming of the levels would mean
    // other levels: the names copied so far must stand.
    if (!copy_) continue;
    const std::vector<String>& names = copy_->Group[static_cast<std::size_t>(k)].Name;
    const std::vector<String>& now = data.Group[static_cast<std::size_t>(v)].Name;
    for (Integer c = 1; c <= std::min(levels, UpperBound(names)); ++c)
      if (c > UpperBound(now) || At(now, c) != At(names, c)) return true;
  }
  return false;
}

PartCopy::Step PartCopy::CopyStep(const DataWindow& data, Integer cells) {
  if (Stale(data)) return Step::Stale;
  const Integer n = observations_, count = UpperBound(from_), levelled = UpperBound(groups_);
  if (copied_ < 0) {
    // Room for the variables, named as CopyOfVariables names them.
    copy_ = data.CopyOfVariables({}, {});
    DataWindow& copy = *copy_;
    data.BeginCategoricalCopies(groups_, copy);
    copy.Continuous.Resize(count, n);
    copy.Present.Resize(count, n);
    std::vector<String> names(1);
    auto name = [&](const String& variable) {
      if (std::none_of(names.begin() + 1, names.end(), [&](const String& v) { return Platform::SameText(v, variable); }))
        names.push_back(variable);
    };
    for (Integer k = 1; k <= count; ++k) {
      const Integer v = At(from_, k);
      copy.ContinuousVariable.push_back(At(data.ContinuousVariable, v));
      copy.TreatAsContinuous.push_back(v < static_cast<Integer>(data.TreatAsContinuous.size()) &&
                                       data.TreatAsContinuous[static_cast<std::size_t>(v)]);
      name(At(data.ContinuousVariable, v));
    }
    for (Integer k = 1; k < static_cast<Integer>(copy.CategoricalVariable.size()); ++k)
      name(At(copy.CategoricalVariable, k));
    copy.Variable = std::move(names);
    for (Integer v = 1; colourFrom_ > 0 && v <= UpperBound(copy.Variable); ++v)
      if (Platform::SameText(At(copy.Variable, v), colour_)) copy.ColourVariable = v;
    if (colourLevels_) {
      copiedLevels_.reserve(static_cast<std::size_t>(n) + 1);
      copiedLevels_.push_back(0);
    }
    version_ = data.DataBox().Version();
    uncoded_ = std::any_of(categorical_.begin(), categorical_.end(), [&](const String& variable) {
      const Integer column = data.VariableID(variable) - 1;
      return column < 0 || data.DataBox().ColumnCodeCount(column) < 0;
    });
    copied_ = 0;
  }
  for (Integer budget = std::max(cells / 4, FewestLevels); levelsOf_ <= levelled; ++levelsOf_) {
    const Integer left = data.CopyLevels(At(groups_, levelsOf_), levelsOf_, budget, *copy_);
    if (left < 0) return Step::Stale;
    if (left > 0) return Step::More;
  }
  // Without variables there is nothing more to copy. A part ends before a
  // multiple of 64 observations where it can, so that the next begins a
  // word of the copy's codes.
  const Integer part = count + levelled > 0 ? std::max<Integer>(cells / (count + levelled), 1) : n;
  const Integer first = copied_ + 1;
  Integer last = std::min(n, copied_ + part);
  if (last < n && (last + 1) / 64 * 64 - 1 > copied_) last = (last + 1) / 64 * 64 - 1;
  for (Integer k = 1; k <= count; ++k) data.CopyContinuous(At(from_, k), k, first, last, *copy_);
  for (Integer k = 1; k <= levelled; ++k) data.CopyCategorical(At(groups_, k), k, first, last, *copy_);
  if (colourLevels_)
    for (Integer i = first; i <= last; ++i) copiedLevels_.push_back(data.ObservationLevel(i));
  copied_ = last;
  if (copied_ < n) return Step::More;
  copy_->Sliced = data.Sliced;
  if (colourLevels_) copy_->HoldColourLevels(std::move(copiedLevels_));
  return Step::Done;
}

PartCopy::Step PartCopy::CopyAll(const DataWindow& data) {
  Step step = Step::More;
  while (step == Step::More) step = CopyStep(data);
  return step;
}

}  // namespace BesideWork
