#pragma once
// The monitors of an X screen as RandR 1.5 lists them, the events that say
// they changed, and the screen's refresh rate. A server without RandR 1.5 (or with one monitor) gives
// none: the whole screen is then the one monitor.

#include <X11/Xlib.h>

#include <vector>

#include "platform/SaverWindow.h"

class TRandRMonitors {
 public:
  // Asks the server whether it speaks RandR 1.5 and, if so, to tell the
  // window `root` of the screen's changes.
  TRandRMonitors(Display* display, Window root);

  // The active monitors in the root window's coordinates, read again from
  // the server; empty where there are fewer than two.
  std::vector<TWindowBounds> Read() const;

  // True when the event says the screen's size or monitors changed; Xlib's
  // idea of the screen's size is brought up to date with it.
  bool IsScreenChange(XEvent& event) const;

 private:
  Display* display_;
  Window root_;
  bool available_ = false;
  int eventBase_ = 0;
};

// The refresh rate of the screen whose root window this is, in frames a
// second, as RandR gives it; 0 without RandR or where it says nothing.
double ScreenRefreshRate(Display* display, Window root);
