// Counts the different pictures a window shows: reads the middle of the
// window (half its width and height, where the saver's character stands)
// over and over for the given time, and counts the reads that differ from
// the one before. A program that presents N different frames a second is
// seen to change at most N times a second, and close to N times as long as
// the reads come faster than its frames. The reads come about 60 a second,
// so that they take little from the program they watch on a busy machine.
// Prints "CHANGES READS SECONDS".
//
// usage: count_frames WINDOW SECONDS   (WINDOW: an id, or root)

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

std::uint64_t Hash(const XImage& image) {
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  for (int y = 0; y < image.height; ++y) {
    const auto* row = reinterpret_cast<const unsigned char*>(image.data) + static_cast<long>(y) * image.bytes_per_line;
    for (int x = 0; x < image.width * image.bits_per_pixel / 8; ++x) hash = (hash ^ row[x]) * 1099511628211ULL;
  }
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: count_frames WINDOW SECONDS\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "count_frames: cannot open the display\n");
    return 1;
  }
  const Window window = std::strcmp(argv[1], "root") == 0 ? DefaultRootWindow(display)
                                                          : static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) {
    std::fprintf(stderr, "count_frames: no window %s\n", argv[1]);
    return 1;
  }
  const int width = attributes.width / 2, height = attributes.height / 2;
  const double seconds = std::atof(argv[2]);
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t previous = 0;
  long changes = 0, reads = 0;
  double elapsed = 0;
  while (elapsed < seconds) {
    XImage* image = XGetImage(display, window, width / 2, height / 2, width, height, AllPlanes, ZPixmap);
    if (!image) {
      std::fprintf(stderr, "count_frames: the window could not be read\n");
      return 1;
    }
    const std::uint64_t hash = Hash(*image);
    XDestroyImage(image);
    if (reads > 0 && hash != previous) ++changes;
    previous = hash;
    ++reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  XCloseDisplay(display);
  // Flushed before the end: a leak checker that ends the process itself
  // (this tool built with the sanitizers) would lose a buffered line.
  std::printf("%ld %ld %.3f\n", changes, reads, elapsed);
  std::fflush(stdout);
  return 0;
}
