/*
 * Reports 0, no window, so restoring has nothing to do.
 */
#include "platform/Foreground.h"

std::uintptr_t CurrentForegroundWindow() { return 0; }

void RestoreForegroundWindow(std::uintptr_t) {}
