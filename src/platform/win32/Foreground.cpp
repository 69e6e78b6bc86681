#include "platform/Foreground.h"

#include <windows.h>

std::uintptr_t CurrentForegroundWindow() { return reinterpret_cast<std::uintptr_t>(GetForegroundWindow()); }
