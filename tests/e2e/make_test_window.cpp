// Makes a window for the saver to draw into, as XScreenSaver makes one for
// its preview and lock screen: a plain top-level window with the screen's
// default visual, mapped, at the given place. Prints its id (decimal, then
// hexadecimal) and keeps it up until the process is ended.
//
// usage: make_test_window WIDTH HEIGHT X Y

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make_test_window WIDTH HEIGHT X Y\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "make_test_window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.override_redirect = True;  // no window manager runs in the tests; none should move it
  attributes.event_mask = StructureNotifyMask;
  const Window window = XCreateWindow(
      display, RootWindow(display, screen), std::atoi(argv[3]), std::atoi(argv[4]),
      static_cast<unsigned>(std::atoi(argv[1])), static_cast<unsigned>(std::atoi(argv[2])), 0, CopyFromParent,
      InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  XMapWindow(display, window);
  XEvent event;
  do XNextEvent(display, &event);
  while (event.type != MapNotify);
  std::printf("%lu 0x%lx\n", static_cast<unsigned long>(window), static_cast<unsigned long>(window));
  std::fflush(stdout);
  for (;;) pause();
}
