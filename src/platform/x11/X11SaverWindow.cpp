#include "platform/x11/X11SaverWindow.h"

#include "platform/x11/GLXVisual.h"
#include "platform/x11/RandRMonitors.h"
#include "platform/x11/X11DisplayState.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "core/Errors.h"

namespace {

using TClock = std::chrono::steady_clock;
constexpr std::chrono::microseconds kAnimationInterval(100'000);
// A normal window's size before the window manager has its say: 800 by 600,
// or three quarters of a smaller screen.
constexpr unsigned kNormalWidth = 800;
constexpr unsigned kNormalHeight = 600;
// Another client may hold the keyboard for a moment (a menu closing as the
// saver starts); the grab is tried again on the next ticks, up to a second.
constexpr int kKeyboardGrabTries = 10;

// --- X errors ---------------------------------------------------------------

// Xlib's own handler ends the process on any error. A saver drawing into a
// window that another program owns can get errors it can live with (a GL
// call on it refused): they are reported and it goes on. While a check is
// trapping errors they are only recorded, so that the check can say what
// went wrong in its own words.
bool trappingErrors = false;
int trappedError = 0;

// The window the saver draws into, and whether it is known to be gone (its
// DestroyNotify read, or an error saying it no longer exists). A window we
// were given belongs to another program, which may destroy it at any time:
// XScreenSaver destroys its window as it stops the saver, often while a
// frame is still on its way there or before the saver has read the SIGTERM.
// The requests on it then fail with an error naming that window, and those
// that let go of what GL made for it (its graphics contexts) fail after
// them. Nothing is wrong: there is only nothing left to draw into, so the
// loop ends as on a close, without a word.
Window drawnWindow = 0;
bool drawnWindowGone = false;
// The first error code of the GLX extension, which fails a swap or a
// make-current on a window that is gone with errors of its own; -1 without GLX.
int glxErrorBase = -1;
constexpr int kGLXBadDrawable = 2;
constexpr int kGLXBadWindow = 12;

bool SaysDrawnWindowIsGone(const XErrorEvent& error) {
  if (drawnWindow == 0 || error.resourceid != drawnWindow) return false;
  if (error.error_code == BadWindow || error.error_code == BadDrawable) return true;
  return glxErrorBase >= 0 && (error.error_code == glxErrorBase + kGLXBadDrawable ||
                               error.error_code == glxErrorBase + kGLXBadWindow);
}

int ReportXError(Display* display, XErrorEvent* error) {
  if (trappingErrors) {
    trappedError = error->error_code;
    return 0;
  }
  if (SaysDrawnWindowIsGone(*error)) drawnWindowGone = true;
  if (drawnWindowGone) return 0;
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "%s: X error: %s (request %d.%d, resource 0x%lx)\n", ApplicationTitle().c_str(), text,
               error->request_code, error->minor_code, error->resourceid);
  return 0;
}

class TErrorTrap {
 public:
  explicit TErrorTrap(Display* display) : display_(display) {
    XSync(display_, False);
    trappingErrors = true;
    trappedError = 0;
  }
  ~TErrorTrap() { trappingErrors = false; }
  // True when a request made since the trap was set failed.
  bool Failed() {
    XSync(display_, False);
    return trappedError != 0;
  }

 private:
  Display* display_;
};

// --- signals ----------------------------------------------------------------

// SIGTERM and SIGINT write a byte into a pipe that the event loop watches, so
// that the loop wakes and ends the way a closed window does (nothing but
// write() is safe in a signal handler).
int signalPipe[2] = {-1, -1};

void WakeOnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
  errno = saved;
}

class TSignalWake {
 public:
  TSignalWake() {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) throw Exception("Couldn't create a pipe for signals");
    struct sigaction action {};
    action.sa_handler = WakeOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previousTerm_);
    sigaction(SIGINT, &action, &previousInt_);
  }
  ~TSignalWake() {
    sigaction(SIGTERM, &previousTerm_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
  }
  int Fd() const { return signalPipe[0]; }
  // True when a signal came; empties the pipe.
  bool Drain() {
    char buffer[64];
    bool any = false;
    while (::read(signalPipe[0], buffer, sizeof buffer) > 0) any = true;
    return any;
  }

 private:
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
};

// --- the window ---------------------------------------------------------------

class TX11SaverWindow : public TSaverWindow {
 public:
  explicit TX11SaverWindow(const TX11SaverWindowOptions& options);
  ~TX11SaverWindow() override;

  std::unique_ptr<TGLTarget> CreateGLTarget() override {
    TNativeWindow native;
    native.Display = display_;
    native.Handle = window_;
    return ::CreateGLTarget(native);
  }
  bool Showing() const override { return viewable_; }
  // The renderer makes its viewport from these, and a viewport counts from
  // the window's own corner, wherever the window lies.
  TWindowBounds Bounds() const override {
    TWindowBounds bounds;
    bounds.Width = width_;
    bounds.Height = height_;
    return bounds;
  }
  // Full screen only: a window we were given is one picture, whatever it covers.
  std::vector<TWindowBounds> Monitors() const override { return monitors_; }
  double RefreshRate() const override { return ScreenRefreshRate(display_, DefaultRootWindow(display_)); }
  void SetTickInterval(std::chrono::microseconds interval) override {
    if (interval.count() <= 0) return;
    tickInterval_ = interval;
    nextTick_ = TClock::now() + tickInterval_;
  }
  // Painted on the next turn of the loop, once, however often it was asked.
  void Invalidate() override { paintPending_ = true; }
  TDisplayState& DisplayState() override { return *displayState_; }
  // The screen locker owns that state on X11.
  void SetScreenSaverRunning(bool) override {}
  // Only on a window of our own: a given window's cursor is its owner's.
  void ShowCursor(bool show) override {
    if (!ownWindow_) return;
    if (show) {
      XUndefineCursor(display_, window_);
    } else {
      XDefineCursor(display_, window_, BlankCursor());
    }
    XFlush(display_);
  }
  void Close() override { closeRequested_ = true; }
  // Asked to close, or the window is gone.
  bool Closing() const { return closeRequested_ || drawnWindowGone; }
  void ShowError(const std::string& message) override {
    std::fprintf(stderr, "%s: %s\n", ApplicationTitle().c_str(), message.c_str());
    std::fflush(stderr);
  }

  void Run(TMakeSaverEvents makeEvents);

 private:
  void MakeOwnWindow(bool fullScreen);
  void TakeGivenWindow(std::uintptr_t id);
  Cursor BlankCursor();
  void Dispatch(XEvent& event);
  void Shown();
  void GrabKeyboard();
  void FollowScreen();

  Display* display_ = nullptr;
  Window window_ = 0;
  bool ownWindow_ = false;
  bool fullScreen_ = false;
  Colormap colormap_ = 0;
  Cursor blankCursor_ = 0;
  Atom deleteWindow_ = 0;
  int width_ = 0;
  int height_ = 0;
  // Full screen: the screen's monitors, read when the window is made and
  // again when the server says they changed (not on every paint).
  std::unique_ptr<TRandRMonitors> randr_;
  std::vector<TWindowBounds> monitors_;
  // Dark while the display sleeps or the window is unmapped or covered.
  std::unique_ptr<TX11DisplayState> displayState_;

  TSaverWindowEvents* events_ = nullptr;
  bool viewable_ = false;
  bool shown_ = false;
  bool paintPending_ = false;
  bool closeRequested_ = false;
  int grabTriesLeft_ = 0;
  std::int32_t framesLeft_ = 0;  // to FrameLimit; 0: no limit
  std::chrono::microseconds tickInterval_ = kAnimationInterval;
  TClock::time_point nextTick_;
};

// The saver's connection, opened once and kept until the process ends:
// closing it would unload the GL driver that the renderer's context was made
// with, and the driver's own state with it (as for the hidden windows).
Display* SaverDisplay() {
  static Display* const display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = XDisplayName(nullptr);
    throw Exception(std::string("Couldn't open the X display \"") + (name ? name : "") + "\"");
  }
  return display;
}

TX11SaverWindow::TX11SaverWindow(const TX11SaverWindowOptions& options) : framesLeft_(options.FrameLimit) {
  display_ = SaverDisplay();
  displayState_ = std::make_unique<TX11DisplayState>(display_);
  switch (options.Kind) {
    case TX11SaverWindowOptions::TKind::FullScreen:
      MakeOwnWindow(true);
      break;
    case TX11SaverWindowOptions::TKind::Normal:
      MakeOwnWindow(false);
      break;
    case TX11SaverWindowOptions::TKind::Given:
      TakeGivenWindow(options.WindowId);
      break;
  }
}

TX11SaverWindow::~TX11SaverWindow() {
  const bool gone = drawnWindowGone;
  if (ownWindow_) {
    if (!gone) XDestroyWindow(display_, window_);
    if (blankCursor_) XFreeCursor(display_, blankCursor_);
    if (colormap_) XFreeColormap(display_, colormap_);
  } else if (!gone) {
    XSelectInput(display_, window_, NoEventMask);
  }
  XSync(display_, False);
  drawnWindow = 0;
  drawnWindowGone = false;
}

void TX11SaverWindow::MakeOwnWindow(bool fullScreen) {
  ownWindow_ = true;
  fullScreen_ = fullScreen;
  const int screen = DefaultScreen(display_);
  const Window root = RootWindow(display_, screen);
  Visual* visual = DefaultVisual(display_, screen);
  int depth = DefaultDepth(display_, screen);
  XSetWindowAttributes attributes{};
  unsigned long mask = CWBackPixel | CWBorderPixel | CWEventMask;
  if (XVisualInfo* chosen = ChooseGLVisual(display_, screen)) {
    visual = chosen->visual;
    depth = chosen->depth;
    colormap_ = XCreateColormap(display_, root, visual, AllocNone);
    attributes.colormap = colormap_;
    mask |= CWColormap;
    XFree(chosen);
  }
  // Without a GL visual the window still shows, black; the renderer then
  // reports that OpenGL could not be set up. Pixel 0 is black in the
  // true-colour visual GLX gives.
  attributes.background_pixel = colormap_ ? 0 : BlackPixel(display_, screen);
  attributes.border_pixel = 0;
  attributes.event_mask = ExposureMask | StructureNotifyMask | VisibilityChangeMask | KeyPressMask;
  if (fullScreen) {
    attributes.override_redirect = True;
    mask |= CWOverrideRedirect;
  }
  const unsigned screenWidth = static_cast<unsigned>(DisplayWidth(display_, screen));
  const unsigned screenHeight = static_cast<unsigned>(DisplayHeight(display_, screen));
  const unsigned width = fullScreen ? screenWidth : std::min(kNormalWidth, screenWidth * 3 / 4);
  const unsigned height = fullScreen ? screenHeight : std::min(kNormalHeight, screenHeight * 3 / 4);
  window_ = XCreateWindow(display_, root, 0, 0, width, height, 0, depth, InputOutput, visual, mask, &attributes);
  displayState_->SetMapped(false);  // until the server says it is
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);

  XStoreName(display_, window_, ApplicationTitle().c_str());
  XClassHint classHint;
  char resName[] = "morvane";
  char resClass[] = "Morvane";
  classHint.res_name = resName;
  classHint.res_class = resClass;
  XSetClassHint(display_, window_, &classHint);
  if (!fullScreen) {
    deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display_, window_, &deleteWindow_, 1);
  } else {
    // As the Windows saver does when its window is made.
    ShowCursor(false);
    // The X screen spans every monitor, and so does the window.
    randr_ = std::make_unique<TRandRMonitors>(display_, root);
    monitors_ = randr_->Read();
  }
}

// A monitor plugged in or out changes the screen's size and its monitors:
// the full-screen window keeps covering all of it.
void TX11SaverWindow::FollowScreen() {
  monitors_ = randr_->Read();
  const int screen = DefaultScreen(display_);
  const int width = DisplayWidth(display_, screen);
  const int height = DisplayHeight(display_, screen);
  if (width != width_ || height != height_) {
    XMoveResizeWindow(display_, window_, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  }
  paintPending_ = true;
}

void TX11SaverWindow::TakeGivenWindow(std::uintptr_t id) {
  window_ = id ? static_cast<Window>(id) : RootWindow(display_, DefaultScreen(display_));
  TErrorTrap trap(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window_, &attributes) || trap.Failed()) {
    char text[128];
    std::snprintf(text, sizeof text, "There is no window 0x%lx on the X display \"%s\"",
                  static_cast<unsigned long>(window_), DisplayString(display_));
    throw Exception(text);
  }
  width_ = attributes.width;
  height_ = attributes.height;
  // Only what the picture needs: keys and the mouse are the locker's. Taken
  // as mapped, as its owner hands it over to be drawn in; its own unmapping
  // and covering are followed from here on.
  XSelectInput(display_, window_, ExposureMask | StructureNotifyMask | VisibilityChangeMask);
  if (trap.Failed()) throw Exception("Couldn't watch the window given to draw into");
  viewable_ = true;
}

Cursor TX11SaverWindow::BlankCursor() {
  if (!blankCursor_) {
    const char none = 0;
    const Pixmap pixmap = XCreateBitmapFromData(display_, window_, &none, 1, 1);
    XColor black{};
    blankCursor_ = XCreatePixmapCursor(display_, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display_, pixmap);
  }
  return blankCursor_;
}

// So that any key reaches the saver even where no window manager gives it
// the focus, as the Windows saver gets every key while it is up.
void TX11SaverWindow::GrabKeyboard() {
  if (grabTriesLeft_ <= 0) return;
  --grabTriesLeft_;
  if (XGrabKeyboard(display_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess) {
    grabTriesLeft_ = 0;
  } else if (grabTriesLeft_ == 0) {
    ShowError("Couldn't grab the keyboard: keys reach the saver only while it has the focus");
  }
}

void TX11SaverWindow::Shown() {
  shown_ = true;
  events_->OnShow();
  // A window that shows is painted, whether or not the scene asked for it
  // (an empty black frame when nothing could be loaded).
  paintPending_ = true;
  nextTick_ = TClock::now() + tickInterval_;
}

void TX11SaverWindow::Dispatch(XEvent& event) {
  if (randr_ && randr_->IsScreenChange(event)) {
    FollowScreen();
    return;
  }
  if (event.xany.window != window_) return;
  switch (event.type) {
    case KeyPress:
      // Any key ends the saver; only our own windows ask for keys.
      if (ownWindow_) events_->OnKey();
      break;
    case Expose:
      paintPending_ = true;
      break;
    case ConfigureNotify:
      if (event.xconfigure.width != width_ || event.xconfigure.height != height_) {
        width_ = event.xconfigure.width;
        height_ = event.xconfigure.height;
        events_->OnResize();
        paintPending_ = true;
      }
      break;
    case VisibilityNotify:
      displayState_->SetFullyObscured(event.xvisibility.state == VisibilityFullyObscured);
      // Uncovered: what shows again is painted (the scene knows it is lit
      // again when it paints).
      if (event.xvisibility.state != VisibilityFullyObscured) paintPending_ = true;
      break;
    case MapNotify:
      viewable_ = true;
      displayState_->SetMapped(true);
      if (fullScreen_ && !shown_) {
        grabTriesLeft_ = kKeyboardGrabTries;
        GrabKeyboard();
      }
      if (!shown_) Shown();
      break;
    case UnmapNotify:
      viewable_ = false;
      displayState_->SetMapped(false);
      break;
    case DestroyNotify:
      // The window we were given is gone: nothing left to draw into.
      drawnWindowGone = true;
      break;
    case ClientMessage:
      if (deleteWindow_ && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) Close();
      break;
    default:
      break;
  }
}

void TX11SaverWindow::Run(TMakeSaverEvents makeEvents) {
  TSignalWake signals;
  // From here on a request on the window may find it gone (see above).
  drawnWindow = window_;
  std::unique_ptr<TSaverWindowEvents> events = makeEvents(*this);
  events_ = events.get();
  if (ownWindow_) {
    XMapRaised(display_, window_);  // shown when the server says it is mapped
  } else {
    Shown();  // a given window is up already
  }
  const int connection = ConnectionNumber(display_);
  while (!Closing()) {
    while (!Closing() && XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      Dispatch(event);
    }
    if (Closing()) break;
    if (shown_ && paintPending_) {
      paintPending_ = false;
      events_->OnPaint();
      if (framesLeft_ > 0 && --framesLeft_ == 0) Close();
      continue;
    }
    const TClock::time_point now = TClock::now();
    if (shown_ && now >= nextTick_) {
      // Ticks keep to their grid; a loop that fell behind by more than a
      // tick (a slow paint) skips the missed ones rather than running them
      // back to back.
      nextTick_ += tickInterval_;
      if (nextTick_ <= now) nextTick_ = now + tickInterval_;
      if (grabTriesLeft_ > 0) GrabKeyboard();
      events_->OnTimer();
      continue;
    }
    // Events that came in while the handlers ran are in Xlib's queue, where
    // poll() cannot see them.
    if (XEventsQueued(display_, QueuedAfterFlush) > 0) continue;
    int timeout = -1;
    if (shown_) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextTick_ - now);
      timeout = static_cast<int>(wait.count());
    }
    pollfd fds[2] = {{connection, POLLIN, 0}, {signals.Fd(), POLLIN, 0}};
    if (::poll(fds, 2, timeout) < 0 && errno != EINTR) throw Exception("Couldn't wait for the X display");
    if (signals.Drain()) Close();  // told to stop: ends as a closed window does
  }
  events_ = nullptr;
  events.reset();  // the renderer lets go of its context while the window is still there
  if (fullScreen_) XUngrabKeyboard(display_, CurrentTime);
}

}  // namespace

void RunSaverWindow(const TX11SaverWindowOptions& options, TMakeSaverEvents makeEvents) {
  XErrorHandler previous = XSetErrorHandler(ReportXError);
  try {
    TX11SaverWindow window(options);
    int opcode = 0;
    int firstEvent = 0;
    if (!XQueryExtension(SaverDisplay(), "GLX", &opcode, &firstEvent, &glxErrorBase)) glxErrorBase = -1;
    window.Run(makeEvents);
  } catch (...) {
    XSetErrorHandler(previous);
    throw;
  }
  XSetErrorHandler(previous);
}
