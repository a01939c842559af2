/*
 * Answers each query afresh from Linux's proc files, glibc's heap counters or the scheduler,
 * keeping no state between calls.
 */
#include "platform/memory.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <fstream>
#include <thread>

namespace Platform {

Integer AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  String key;
  Integer value = 0;
  String unit;
  while (meminfo >> key >> value >> unit) {
    // The file counts in kB: 2048 becomes 2097152 bytes.
    if (key == "MemAvailable:") return value * 1024;
  }
  return 0;
}

MemoryFigures CurrentMemory() {
  MemoryFigures figures;
  std::ifstream status("/proc/self/status");
  String key;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> figures.Resident;
      figures.Resident *= 1024;
      break;
    }
    status.ignore(1 << 12, '\n');
  }
  const struct mallinfo2 heap = ::mallinfo2();
  // uordblks leaves out blocks mapped on their own, which hblkhd counts.
  figures.HeapInUse = static_cast<Integer>(heap.uordblks + heap.hblkhd);
  figures.HeapFreeKept = static_cast<Integer>(heap.fordblks);
  return figures;
}

void ReturnFreedMemory() { ::malloc_trim(0); }

// At least 1, since glibc takes 0 as no fixed limit.
void LimitThreadHeaps(int heaps) { ::mallopt(M_ARENA_MAX, std::max(heaps, 1)); }

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // Reached when the affinity call fails; hardware_concurrency may itself return 0.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace Platform
