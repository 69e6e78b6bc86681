#include "platform/posix/SteadyHeap.h"

#include <malloc.h>

void KeepHeapSteady() {
  // Fixed, not raised by glibc as large blocks are freed (which would move
  // them from their own mappings into the heap's top, to be trimmed).
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  // What a frame frees at the top stays for the next one.
  mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
}
