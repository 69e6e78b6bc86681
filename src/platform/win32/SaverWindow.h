#pragma once
// The saver window on Windows: a full-screen, black, top-most popup with the
// 100 ms timer, and the standard error box.

#include <string>

#include "platform/SaverWindow.h"

// The standard error box without a window of ours: the message under the
// application's title.
void ShowErrorBox(const std::string& message);

// Creates the saver window: full screen, black, top-most, the cursor hidden
// and the system told a saver runs. Hands it to `makeEvents`, shows it, and
// runs the message loop until the window is asked to close; the events
// object goes before the window does.
void RunSaverWindow(TMakeSaverEvents makeEvents);
