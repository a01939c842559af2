#pragma once
// ReasonerWork: the allowance of work, and the way to stop, shared by one
// command of the reasoner and every rewriting, completion and proof nested in
// it.
//
// Ownership: a belief base holds its work object through a shared pointer
// (Equations::Work); a proof hands the same object to the copy it completes,
// so nested proofs draw on one budget and see one stop.
//
// Every loop of the reasoner calls Step() once per element or pass, where it
// yields to the cooperative scheduler. Step() yields, counts its units and
// answers False once the work has halted: the budget of the outermost
// operation is used up, the caller's cancel flag is set, or a completion has
// grown past its bound (Stop(Halt::GrowthBound)). A step whose cost grows
// with what it looks at (a term tried against every rule) counts that many
// units, so that the budget bounds the time and memory of the work, not only
// its number of steps. After a halt every loop
// returns at once and leaves what it was changing unfinished; the halt
// travels up as the result of KnuthBendixAll and as Equations::Stopped of a
// proof's result, and no caller may answer or prune from such a base.
//
// An operation that begins while no other runs on the same work object (the
// outermost one) starts with the full Budget and a clear halt; when it ends
// halted, the halt reporter is called once with the reason. The default
// reporter shows the message "Possibly unbounded"; tests replace it.

#include <atomic>
#include <functional>
#include <memory>

#include "platform/types.h"

enum class Halt { None, GrowthBound, OutOfWork, Cancelled };

class ReasonerWork {
 public:
  // About a second of the work where a unit takes longest (a word compared
  // with a word of a rule, or copied into a term made), so that no sentence
  // keeps the dialogue waiting longer.
  static constexpr Integer DefaultBudget = 100'000'000;

  // Units of work allowed to each outermost operation.
  Integer Budget = DefaultBudget;
  // Read at every step; the work halts with Halt::Cancelled once it is set.
  // Owned by the caller, who keeps it alive while the work runs.
  const std::atomic<bool>* CancelFlag = nullptr;
  // Whether the steps yield to the main thread's cooperative scheduler; work
  // on a worker thread only counts its budget and reads the cancel flag.
  bool YieldToScheduler = true;
  // Whether the outermost operation reports its halt; off for work whose
  // owner reports it later, on the main thread (ReportHalt).
  bool ReportHalts = true;

  // Units of work (at least one) at a yield point. False once the work has
  // halted.
  bool Step(Integer units = 1);
  bool Halted() const { return reason_ != Halt::None; }
  Halt Reason() const { return reason_; }
  // Inside a step whose elements are many (a function's persons): whether
  // the cancel flag is set, which halts the work (Halt::Cancelled) and has
  // it return at once. It counts nothing and never yields, so that a stop
  // is heard at once while the work that is not stopped runs as before.
  bool StopAsked();
  // Halts the work; the first reason given stays.
  void Stop(Halt why);
  // Units used since the outermost operation began.
  Integer Used() const { return used_; }

 private:
  friend class WorkScope;
  Integer depth_ = 0;
  Integer used_ = 0;
  Halt reason_ = Halt::None;
};

// Brackets one operation on a work object: the outermost bracket resets the
// budget and the halt when it opens and reports a halt when it closes.
class WorkScope {
 public:
  explicit WorkScope(ReasonerWork& work);
  ~WorkScope();
  WorkScope(const WorkScope&) = delete;
  WorkScope& operator=(const WorkScope&) = delete;

 private:
  ReasonerWork& work_;
};

// Called when an outermost operation ends halted. Returns the reporter it
// replaces; an empty function restores the default.
using HaltReporter = std::function<void(Halt)>;
HaltReporter SetHaltReporter(HaltReporter reporter);
// Reports a halt as an outermost operation does.
void ReportHalt(Halt why);

// The message the default reporter shows.
const String& UnboundedMessage();

// For tests, the work's clock: called at every step, on the thread doing the
// work, before the step is counted, so that a test counts the steps each
// side takes and can hold a job's work at one of them. Set it only while no
// work runs. Returns the watcher it replaces; an empty function removes it.
using StepWatcher = std::function<void(const ReasonerWork&)>;
StepWatcher SetStepWatcher(StepWatcher watcher);
// For tests, the same at every StopAsked, before the flag is read, so that a
// test can hold a job's work inside a long step.
StepWatcher SetInsideWatcher(StepWatcher watcher);
