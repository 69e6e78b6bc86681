#pragma once
// The saver's window as the platform makes it: a full-screen black window
// (or, on X11, a window it was given or a normal one) with a timer, every
// 100 ms unless the scene asks for another pace.
// The platform turns the window's events into calls on TSaverWindowEvents;
// the scene driver asks the window for what it needs through TSaverWindow.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DisplayState.h"
#include "platform/GLTarget.h"

struct TWindowBounds {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// What the window delivers, one call at a time on the GUI thread.
class TSaverWindowEvents {
 public:
  virtual ~TSaverWindowEvents() = default;
  virtual void OnShow() = 0;    // the window is showing for the first time
  virtual void OnResize() = 0;  // its size changed (also before it shows)
  virtual void OnPaint() = 0;   // it needs painting
  virtual void OnTimer() = 0;   // a tick of the timer
  virtual void OnKey() = 0;     // a key was pressed (Alt, F10 and Alt with a key included)
};

class TSaverWindow {
 public:
  virtual ~TSaverWindow() = default;
  // What the renderer draws into.
  virtual std::unique_ptr<TGLTarget> CreateGLTarget() = 0;
  virtual bool Showing() const = 0;
  // The window's client area, from its own corner (Left and Top 0).
  virtual TWindowBounds Bounds() const = 0;
  // Where the window spans several monitors, each one's part of it, from
  // the window's corner: the scene is drawn once in each. Empty where it
  // covers one monitor, or the platform does not say: the whole window is
  // the one.
  virtual std::vector<TWindowBounds> Monitors() const { return {}; }
  // The display's refresh rate, in frames a second; 0 where the platform
  // does not say.
  virtual double RefreshRate() const { return 0; }
  // From now on the timer ticks every `interval` instead of every 100 ms.
  // A window that cannot keeps its pace.
  virtual void SetTickInterval(std::chrono::microseconds) {}
  // Asks for one paint of the whole window.
  virtual void Invalidate() = 0;
  // Whether the screen is dark and the machine on battery, as the platform
  // learns it (DisplayState.h); a window that cannot tell is always lit and
  // on mains.
  virtual TDisplayState& DisplayState();
  // Tells the system whether a screen saver is running (Windows:
  // SPI_SETSCREENSAVERRUNNING; nothing on X11, where the locker owns that).
  virtual void SetScreenSaverRunning(bool running) = 0;
  virtual void ShowCursor(bool show) = 0;
  // Asks the window to close; the message loop ends once it has.
  virtual void Close() = 0;
  // The standard error box: the message under the application's title
  // (Windows: a message box; X11: standard error). Returns when dismissed.
  virtual void ShowError(const std::string& message) = 0;
};

// The title of the program's windows and of its error box. Until set, the
// program's name.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();

// Makes the events object of a window once the window exists; it goes
// before the window does.
using TMakeSaverEvents = std::function<std::unique_ptr<TSaverWindowEvents>(TSaverWindow& window)>;
