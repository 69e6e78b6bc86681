/*
 * Asks the X server about monitors and refresh rate through RandR: the constructor settles once
 * whether version 1.5 is there, Read and IsScreenChange depend on that answer, and
 * ScreenRefreshRate makes its own check for the extension alone.
 */
#include "platform/x11/RandRMonitors.h"

#include <X11/extensions/Xrandr.h>

TRandRMonitors::TRandRMonitors(Display* display, Window root) : display_(display), root_(root) {
  int errorBase = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display_, &eventBase_, &errorBase) || !XRRQueryVersion(display_, &major, &minor)) return;
  // XRRGetMonitors needs 1.5: 1.4 fails here, 1.5 and 2.0 pass.
  available_ = major > 1 || (major == 1 && minor >= 5);
  if (available_) XRRSelectInput(display_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask);
}

std::vector<TWindowBounds> TRandRMonitors::Read() const {
  std::vector<TWindowBounds> monitors;
  if (!available_) return monitors;
  int count = 0;
  XRRMonitorInfo* infos = XRRGetMonitors(display_, root_, True, &count);
  if (!infos) return monitors;
  if (count > 1) {
    for (int i = 0; i < count; ++i) {
      TWindowBounds monitor;
      monitor.Left = infos[i].x;
      monitor.Top = infos[i].y;
      monitor.Width = infos[i].width;
      monitor.Height = infos[i].height;
      monitors.push_back(monitor);
    }
  }
  XRRFreeMonitors(infos);
  return monitors;
}

bool TRandRMonitors::IsScreenChange(XEvent& event) const {
  if (!available_) return false;
  // Extension events are numbered from a base the server assigns: with a base of 89, type 90 gives
  // 1, RRNotify.
  const int type = event.type - eventBase_;
  if (type != RRScreenChangeNotify && type != RRNotify) return false;
  // Without this, DisplayWidth and DisplayHeight keep the old size and FollowScreen misses the
  // change.
  XRRUpdateConfiguration(&event);
  return true;
}

double ScreenRefreshRate(Display* display, Window root) {
  int eventBase = 0;
  int errorBase = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return 0;
  XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
  if (!config) return 0;
  const short rate = XRRConfigCurrentRate(config);
  XRRFreeScreenConfigInfo(config);
  return rate > 0 ? rate : 0;
}
