#pragma once
// The floor programs' command line: how many frames they show before they
// end, and the rate they tick at, so that the saver's running is measured
// against floors that tick as often as it does (10 a second by default, as
// its 100 ms timer; 60 for smooth motion on a 60 Hz display).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TFloorArguments {
  std::int32_t Frames = 1;  // ends once this many frames are shown
  std::int32_t Rate = 0;    // ticks a second; 0: the window's own 100 ms
  // The ticks' pace: a second over the rate, or the window's 100 ms.
  std::chrono::microseconds TickInterval() const;
  // Ticks a second, whichever way the pace was set.
  double TicksPerSecond() const;
};

// "--frames N" and "--rate N" in any order, each at most once, N from 1 (to
// 1000 for the rate); nothing when anything else is there.
std::optional<TFloorArguments> ParseFloorArguments(const std::vector<std::string>& arguments);
