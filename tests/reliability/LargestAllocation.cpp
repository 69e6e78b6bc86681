#include "reliability/LargestAllocation.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {
std::size_t largest = 0;
}  // namespace

std::size_t TakeLargestAllocation() {
  const std::size_t seen = largest;
  largest = 0;
  return seen;
}

// The replaceable allocation functions; the nothrow forms call these, and
// the aligned ones keep the library's own pair.
void* operator new(std::size_t size) {
  largest = std::max(largest, size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
