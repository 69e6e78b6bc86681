#pragma once
// The window that has the keyboard focus when the program starts; the saver
// gives the foreground back to it when it ends. 0 where the platform has no
// such notion (X11: the screen locker owns the screen).

#include <cstdint>

std::uintptr_t CurrentForegroundWindow();
// Gives the foreground back to that window; nothing where there is none.
void RestoreForegroundWindow(std::uintptr_t window);
