#pragma once
// The process's memory and processors as the system sees them: what is free
// to use, handing the heap's freed pages back, and the cores it may run on.

#include "platform/types.h"

namespace Platform {

// Bytes the system can give the program without swapping; 0 when it does
// not say.
Integer AvailableMemory();

// Hands the pages of blocks freed on the heap back to the system, on every
// thread's heap. The heap keeps freed memory for reuse, so after a large
// structure of many small blocks is gone the process would hold memory it
// no longer uses, which the large arrays built next cannot take.
void ReturnFreedMemory();

// Lets the process's threads share at most heaps heaps. Each heap keeps
// what was freed on it for its own reuse (and pages part used by blocks
// still alive), so that with one heap for each of many threads the freed
// leftovers of every heap add up. Called before the threads start.
void LimitThreadHeaps(int heaps);

// The process's memory as the system and the heap count it, in bytes: the
// pages it holds in memory now (resident), the blocks in use on the heap,
// and the freed blocks the heaps keep for reuse (counted whether or not
// their pages have gone back to the system).
struct MemoryFigures {
  Integer Resident = 0;
  Integer HeapInUse = 0;
  Integer HeapFreeKept = 0;
};
MemoryFigures CurrentMemory();

// The processor cores this process may run on (fewer than the machine has
// when it was started bound to some of them); at least 1.
int UsableProcessors();

}  // namespace Platform
