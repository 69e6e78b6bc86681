#pragma once
// The saver drawn small, inside a window that is not ours: the preview box
// of Windows' Screen Saver Settings (the /p switch), and the configuration
// dialog's preview of the character chosen. A child window filling its
// parent's client area, ticking every 100 ms like the saver window, but
// without its full-screen manners: no cursor change, no saver-running flag,
// not top-most, keys left alone, and no error box (a scene that fails stays
// black). It goes when its parent goes, the scene first.

#include <cstdint>
#include <memory>

#include "platform/SaverWindow.h"

class TWin32PreviewWindow;

// Runs the scene in a child of `parent` until that window is destroyed (by
// whoever owns it), then returns. Returns at once when `parent` names no
// window or no child can be made in it.
void RunPreviewWindow(std::uintptr_t parent, TMakeSaverEvents makeEvents);

// A preview inside a window of this program (a control of the dialog),
// filling its client area; its timer and paints are served by the thread's
// own message loop. Destroying the object (or the parent) ends the scene,
// then the window.
class TEmbeddedPreview {
 public:
  TEmbeddedPreview(std::uintptr_t parent, const TMakeSaverEvents& makeEvents);
  TEmbeddedPreview(const TEmbeddedPreview&) = delete;
  TEmbeddedPreview& operator=(const TEmbeddedPreview&) = delete;
  ~TEmbeddedPreview();
  // The window's handle, or 0 when none could be made.
  std::uintptr_t Handle() const;

 private:
  std::unique_ptr<TWin32PreviewWindow> window_;
};
