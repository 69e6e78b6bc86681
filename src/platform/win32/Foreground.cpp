/*
 * Carries the foreground window's handle as an integer, zero when there is none.
 */
#include "platform/Foreground.h"

#include <windows.h>

std::uintptr_t CurrentForegroundWindow() { return reinterpret_cast<std::uintptr_t>(GetForegroundWindow()); }

void RestoreForegroundWindow(std::uintptr_t window) { SetForegroundWindow(reinterpret_cast<HWND>(window)); }
