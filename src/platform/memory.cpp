#include "platform/memory.h"

#include <malloc.h>

#include <fstream>

namespace Platform {

Integer AvailableMemory() {
  std::ifstream meminfo("/proc/meminfo");
  String key;
  Integer value = 0;
  String unit;
  while (meminfo >> key >> value >> unit) {
    if (key == "MemAvailable:") return value * 1024;
  }
  return 0;
}

void ReturnFreedMemory() { ::malloc_trim(0); }

}  // namespace Platform
