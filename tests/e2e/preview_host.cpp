// Plays the part of Windows' Screen Saver Settings for the preview's
// end-to-end test: a window of its own, as small as the settings' preview
// box, handed to the saver as "/p HWND"; then, when told, the window goes,
// and the saver must end.
//
//   preview_host WIDTH HEIGHT STOP_FILE PROGRAM ARGS...
//
// "{window}" in ARGS becomes the window's handle, in decimal. The window,
// titled "Preview host", black and borderless, WIDTH x HEIGHT, shows until
// the file STOP_FILE exists (at most a minute); then it is destroyed and the
// program is given ten seconds to end. Prints "window=HANDLE" once the
// program has started, "child=1" once a window of the program's sits in it,
// then "ended_ms=MS exit=CODE" (ended_ms=-1 when it did not end), each line
// flushed at once. Exits 0 when the program ended.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char kClass[] = "MorvanePreviewHost";

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool FileThere(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// The command line for CreateProcess: each argument quoted, "{window}" replaced.
std::string CommandLine(int argc, char** argv, int first, HWND window) {
  const std::string handle = std::to_string(reinterpret_cast<std::uintptr_t>(window));
  std::string line;
  for (int i = first; i < argc; ++i) {
    std::string arg = argv[i];
    for (std::size_t at = arg.find("{window}"); at != std::string::npos; at = arg.find("{window}")) {
      arg.replace(at, 8, handle);
    }
    line += (line.empty() ? "\"" : " \"") + arg + "\"";
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: preview_host WIDTH HEIGHT STOP_FILE PROGRAM ARGS...\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const char* stopFile = argv[3];

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kClass;
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, kClass, "Preview host", WS_POPUP | WS_VISIBLE, 100, 100, width, height, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  Pump();

  std::string line = CommandLine(argc, argv, 4, window);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::printf("start failed error=%lu\n", GetLastError());
    return 1;
  }
  std::printf("window=%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window)));
  std::fflush(stdout);

  bool child = false;
  for (DWORD start = GetTickCount(); !FileThere(stopFile) && GetTickCount() - start < 60000;) {
    Pump();
    if (!child && FindWindowExA(window, nullptr, nullptr, nullptr)) {
      child = true;
      std::printf("child=1\n");
      std::fflush(stdout);
    }
    Sleep(50);
  }
  DestroyWindow(window);
  const DWORD destroyed = GetTickCount();
  DWORD ended = WAIT_TIMEOUT;
  while (GetTickCount() - destroyed < 10000 && ended == WAIT_TIMEOUT) {
    Pump();
    ended = WaitForSingleObject(process.hProcess, 50);
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("ended_ms=%ld exit=%lu\n", ended == WAIT_OBJECT_0 ? static_cast<long>(GetTickCount() - destroyed) : -1L,
              static_cast<unsigned long>(code));
  std::fflush(stdout);
  return ended == WAIT_OBJECT_0 ? 0 : 1;
}
