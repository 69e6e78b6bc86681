// Looks at the saver's windows from outside, as another program on the same
// desktop sees them, for the configuration dialog's end-to-end test.
//
//   config_probe dump TITLE            the top-level window TITLE and its controls
//                                      (a list box with its selection and items,
//                                      a check box or radio button with its state)
//   config_probe message TITLE         the text of the message box TITLE, then
//                                      its OK button pressed
//   config_probe close TITLE           the system's close command to window TITLE
//   config_probe owner PROGRAM ARGS..  a window of its own in the foreground,
//                                      then PROGRAM ARGS with "{owner}" replaced
//                                      by that window's handle: reports how the
//                                      dialog treats the window, before and after
//   config_probe fonts [NAME...]       which of the fonts are installed (all
//                                      font families without a name)
//
// Each waits up to ten seconds for the window it looks for (owner up to
// three minutes for the program it starts); output is one "key=value ..."
// line per window, flushed at once.
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A window the test has already seen shown is found at once; ten seconds
// is for one that is being laid out.
constexpr DWORD kWaitMs = 10000;
// A program started here opens its dialog only once Wine has loaded it, which
// on a machine busy with the other tests' builds and Wine programs has taken
// more than ten seconds for a 32-bit one.
constexpr DWORD kStartWaitMs = 180000;

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Waits for a shown top-level window of the class (any when null) and title,
// serving this program's own messages meanwhile.
HWND WaitForWindow(const char* className, const char* title, DWORD waitMs = kWaitMs) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < waitMs) {
    // Shown, that is laid out and filled.
    HWND window = FindWindowA(className, title);
    if (window && IsWindowVisible(window)) return window;
    Pump();
    Sleep(50);
  }
  return nullptr;
}

std::string TextOf(HWND window) {
  char text[512] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                      &length);
  return text;
}

std::string ClassOf(HWND window) {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

void DumpWindow(HWND form) {
  RECT outer{}, client{};
  GetWindowRect(form, &outer);
  GetClientRect(form, &client);
  POINT origin{0, 0};
  ClientToScreen(form, &origin);
  std::printf("form title=\"%s\" owner=%llu style=%08lx exstyle=%08lx client=%ldx%ld outer=%ld,%ld,%ldx%ld "
              "client_origin=%ld,%ld screen=%dx%d\n",
              TextOf(form).c_str(), static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(
                                        GetWindow(form, GW_OWNER))),
              static_cast<unsigned long>(GetWindowLongA(form, GWL_STYLE)),
              static_cast<unsigned long>(GetWindowLongA(form, GWL_EXSTYLE)), client.right, client.bottom, outer.left,
              outer.top, outer.right - outer.left, outer.bottom - outer.top, origin.x, origin.y,
              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // The controls in z-order, which is the order Tab moves through them.
  for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&rect), 2);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    std::printf("control class=%s text=\"%s\" left=%ld top=%ld width=%ld height=%ld style=%08lx id=%d",
                ClassOf(child).c_str(), TextOf(child).c_str(), rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, static_cast<unsigned long>(style), GetDlgCtrlID(child));
    if (ClassOf(child) == "ListBox") {
      // The items joined by "|", last on the line: they may hold anything but that.
      std::string items;
      const LRESULT count = SendMessageA(child, LB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < count; ++i) {
        // Asked for in UTF-16: Wine hands an item's text to another process
        // in that form whichever way it is asked for. Printed as UTF-8, so
        // that a folder's name beyond the ANSI code page shows as it is.
        wchar_t item[512] = {};
        char text[2048] = {};
        if (SendMessageW(child, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < static_cast<LRESULT>(std::size(item))) {
          SendMessageW(child, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
          WideCharToMultiByte(CP_UTF8, 0, item, -1, text, sizeof text, nullptr, nullptr);
        }
        items += (i ? "|" : "") + std::string(text);
      }
      std::printf(" selected=%d items=%s", static_cast<int>(SendMessageA(child, LB_GETCURSEL, 0, 0)), items.c_str());
    } else if (ClassOf(child) == "Button" &&
               ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX || (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)) {
      std::printf(" checked=%d", SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

int Dump(const char* title) {
  HWND form = WaitForWindow(nullptr, title);
  if (!form) {
    std::printf("missing title=\"%s\"\n", title);
    return 1;
  }
  DumpWindow(form);
  return 0;
}

int Message(const char* title) {
  HWND box = WaitForWindow("#32770", title);
  if (!box) {
    std::printf("missing message box title=\"%s\"\n", title);
    return 1;
  }
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == "Static" && !TextOf(child).empty()) std::printf("text=\"%s\"\n", TextOf(child).c_str());
  }
  std::fflush(stdout);
  if (HWND ok = FindWindowExA(box, nullptr, "Button", nullptr)) PostMessageA(ok, BM_CLICK, 0, 0);
  return 0;
}

int Close(const char* title) {
  HWND window = WaitForWindow(nullptr, title);
  if (!window) {
    std::printf("missing title=\"%s\"\n", title);
    return 1;
  }
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return 0;
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

int Owner(int argc, char** argv) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = OwnerProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = "MorvaneProbeOwner";
  RegisterClassA(&windowClass);
  // A popup: Wine leaves it to no window manager, so it goes at once when
  // the probe ends instead of waiting for one to withdraw it.
  HWND own = CreateWindowExA(0, "MorvaneProbeOwner", "Probe owner", WS_POPUP, 10, 10, 200, 100, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
  ShowWindow(own, SW_SHOW);
  SetForegroundWindow(own);
  Pump();

  const std::string handle = std::to_string(reinterpret_cast<std::uintptr_t>(own));
  std::string commandLine;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    const std::size_t at = arg.find("{owner}");
    if (at != std::string::npos) arg.replace(at, 7, handle);
    commandLine += (i ? " " : "") + ("\"" + arg + "\"");
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::printf("cannot start %s\n", commandLine.c_str());
    return 1;
  }
  std::printf("owner handle=%s\n", handle.c_str());
  std::fflush(stdout);
  HWND form = WaitForWindow(nullptr, "Configuration", kStartWaitMs);
  if (!form) {
    std::printf("missing title=\"Configuration\"\n");
    // No dialog left behind to open later over the tests that follow. (A
    // job that ends it with the probe would take Wine's desktop process
    // with it, where the program is the first to start it.)
    TerminateProcess(process.hProcess, 1);
    return 1;
  }
  Pump();
  std::printf("open owned=%d owner_enabled=%d\n", GetWindow(form, GW_OWNER) == own ? 1 : 0,
              IsWindowEnabled(own) ? 1 : 0);
  std::fflush(stdout);
  // Serves the dialog's requests to this window (enable, activate) until it
  // ends; the test bounds the wait.
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) Pump();
  Pump();
  DWORD exitCode = 0;
  GetExitCodeProcess(process.hProcess, &exitCode);
  std::printf("closed exit=%lu owner_enabled=%d owner_foreground=%d\n", static_cast<unsigned long>(exitCode),
              IsWindowEnabled(own) ? 1 : 0, GetForegroundWindow() == own ? 1 : 0);
  std::fflush(stdout);
  return 0;
}

int CALLBACK NoteFontFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

int CALLBACK PrintFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM) {
  std::printf("font name=\"%s\" installed=1\n", font->lfFaceName);
  return 1;
}

int Fonts(int argc, char** argv) {
  HDC screen = GetDC(nullptr);
  if (argc == 0) {
    LOGFONTA all{};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(screen, &all, PrintFamily, 0, 0);
  }
  for (int i = 0; i < argc; ++i) {
    LOGFONTA wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, argv[i], LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExA(screen, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
    std::printf("font name=\"%s\" installed=%d\n", argv[i], found ? 1 : 0);
  }
  ReleaseDC(nullptr, screen);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "dump" && argc == 3) return Dump(argv[2]);
  if (command == "message" && argc == 3) return Message(argv[2]);
  if (command == "close" && argc == 3) return Close(argv[2]);
  if (command == "owner" && argc >= 3) return Owner(argc - 2, argv + 2);
  if (command == "fonts") return Fonts(argc - 2, argv + 2);
  std::fprintf(stderr,
               "usage: config_probe dump TITLE | message TITLE | close TITLE | owner PROGRAM ARGS... | fonts [NAME...]\n");
  return 2;
}
