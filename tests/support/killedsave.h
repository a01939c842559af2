#pragma once
// Saves made in a child process that is killed or stopped on the way, and
// the files such a save leaves, for the tests of what the next open and the
// next save make of them.

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/files.h"

namespace KilledSave {

// Runs the save in a child process whose watcher raises the signal as the
// save reaches the step; the child's end status.
inline int SaveInterrupted(const std::string& path, const std::string& bytes, Platform::SaveStep at, int signal) {
  const pid_t child = fork();
  if (child == 0) {
    Platform::WatchSaveSteps([at, signal](Platform::SaveStep step) {
      if (step == at) raise(signal);
    });
    std::string reason;
    const bool saved = Platform::ReplaceFile(path, bytes, reason);
    _exit(saved ? 10 : 11);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Runs the work in a child process that is killed outright (SIGKILL) the
// given number of microseconds after it calls the `go` it is handed (a
// save's watcher can call it as the save reaches a step), unless it ends
// first. The child kills itself by a timer, so that the moment is as
// exact on a busy machine as on an idle one. Whether it was killed.
template <typename Work>
bool KilledAfter(double microseconds, Work work) {
  const pid_t child = fork();
  if (child == 0) {
    timer_t timer;
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) _exit(2);
    const auto nanoseconds = static_cast<long long>(microseconds * 1000) + 1;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
    when.it_value.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    bool armed = false;
    auto go = [&] {
      if (!armed && timer_settime(timer, 0, &when, nullptr) != 0) _exit(2);
      armed = true;
    };
    work(go);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Runs the work in a child process; when it reached each step of its save
// and when it ended, in microseconds from its start.
template <typename Work>
std::vector<double> StepTimes(Work work) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::vector<double> reached;
    const auto start = std::chrono::steady_clock::now();
    auto now = [&start] {
      return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    Platform::WatchSaveSteps([&](Platform::SaveStep) { reached.push_back(now()); });
    work();
    reached.push_back(now());
    const auto bytes = static_cast<ssize_t>(reached.size() * sizeof(double));
    _exit(write(out[1], reached.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
  }
  close(out[1]);
  std::vector<double> reached(16);
  const ssize_t n = read(out[0], reached.data(), reached.size() * sizeof(double));
  close(out[0]);
  waitpid(child, nullptr, 0);
  reached.resize(n > 0 ? static_cast<std::size_t>(n) / sizeof(double) : 0);
  return reached;
}

}  // namespace KilledSave
