#pragma once
// The process's memory as the system sees it: what is free to use, and
// handing the heap's freed pages back.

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

}  // namespace Platform
