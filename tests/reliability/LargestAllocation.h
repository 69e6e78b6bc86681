#pragma once
// The largest single allocation made with new since it was last taken. The
// program that links LargestAllocation.cpp has every allocation through new
// (its own, its libraries', those of the libraries it loads) pass there, so
// that a test sees a large allocation also when it was freed again before
// the heap in use could be looked at.

#include <cstddef>

// The largest size asked for since the last call (or the start); starts
// counting anew from 0.
std::size_t TakeLargestAllocation();
