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

// The processor cores this process may run on (fewer than the machine has
// when it was started bound to some of them); at least 1.
int UsableProcessors();

}  // namespace Platform
