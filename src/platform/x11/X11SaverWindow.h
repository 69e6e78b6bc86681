#pragma once
// The saver window on X11, with GLX for the renderer. Three kinds:
//  - full screen: a window of its own over the whole screen, override-redirect
//    (no window manager puts a frame on it or moves it), black, the cursor
//    hidden and the keyboard grabbed, so that any key reaches it; where the
//    screen spans several RandR monitors, each is one of its Monitors(), and
//    it follows the screen as monitors come and go;
//  - a normal window of its own, managed like any other; keys end it too;
//  - a window it is given (XScreenSaver's, or the root window): it only draws
//    there; keys belong to the screen locker, so it runs until it is told to
//    stop.
// SIGTERM and SIGINT close it the way the window's own close does, so that
// the program ends normally (XScreenSaver ends its hacks with SIGTERM). A
// window that is destroyed under it (XScreenSaver's, as it stops the saver)
// ends it the same way, without an error.

#include <cstdint>

#include "platform/SaverWindow.h"

struct TX11SaverWindowOptions {
  enum class TKind { FullScreen, Normal, Given };
  TKind Kind = TKind::FullScreen;
  // For Given: the window's id; 0 for the root window of the default screen.
  std::uintptr_t WindowId = 0;
  // Closes the window once this many frames are painted; 0: never.
  std::int32_t FrameLimit = 0;
};

// Opens the display (DISPLAY), makes or takes the window, hands it to
// `makeEvents` and runs the event loop until the window is asked to close;
// the events object goes before the window does. Raises Exception when the
// display cannot be opened or the given window does not exist.
void RunSaverWindow(const TX11SaverWindowOptions& options, TMakeSaverEvents makeEvents);
