#include "platform/win32/ConfigDialog.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/Errors.h"
#include "platform/DirectoryTree.h"
#include "platform/SaverWindow.h"
#include "platform/win32/PreviewWindow.h"
#include "platform/win32/SystemMessage.h"
#include "platform/win32/WideText.h"

namespace {

const wchar_t kFormClass[] = L"MorvaneConfigForm";
// Posted by Close: the window goes once the handler that closed it returned.
constexpr UINT kDestroyMessage = WM_APP + 1;
// Control ids start clear of IDOK and IDCANCEL, which the dialog manager
// sends for Enter and Escape: neither key is bound to a button here.
constexpr int kFirstControlId = 100;
constexpr int kDesignDpi = 96;
constexpr int kDriveListItems = 8;  // drives the drive box's list shows without scrolling
constexpr int kTreeIndent = 8;      // pixels at 96 dpi per level of the folder tree
constexpr int kDriveItemHeight = 16;  // the drive box's list items, at 96 dpi
constexpr int kComboFrame = 6;        // a combo box's height beyond its selection field

// Fallbacks for a banner font that is not installed, the first one found
// wins: Windows' own, then those Wine finds on a Linux desktop; the form's
// own font when none is.
const char* const kBannerFallbacks[] = {"Arial Black", "Arial", "Tahoma", "Liberation Sans", "DejaVu Sans"};

int Scale(int value, int dpi) { return MulDiv(value, dpi, kDesignDpi); }

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FontInstalled(const std::string& face) {
  const std::wstring wide = Utf8ToWide(face);
  if (wide.empty() || wide.size() >= LF_FACESIZE) return false;
  LOGFONTW wanted;
  ZeroMemory(&wanted, sizeof wanted);
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::memcpy(wanted.lfFaceName, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

HFONT MakeFont(const std::string& face, int height, bool ansi) {
  return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     static_cast<DWORD>(ansi ? ANSI_CHARSET : DEFAULT_CHARSET), OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Utf8ToWide(face).c_str());
}

int TextWidth(HFONT font, const std::string& text) {
  HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  const std::wstring wide = Utf8ToWide(text);
  GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size.cx;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string FullPath(const std::string& path) {
  wchar_t buffer[MAX_PATH * 2];
  const DWORD length = GetFullPathNameW(Utf8ToWide(path).c_str(), std::size(buffer), buffer, nullptr);
  if (length == 0 || length >= std::size(buffer)) return std::string();
  return WideToUtf8(std::wstring_view(buffer, length));
}

std::string CurrentFolder() {
  wchar_t buffer[MAX_PATH * 2];
  const DWORD length = GetCurrentDirectoryW(std::size(buffer), buffer);
  if (length == 0 || length >= std::size(buffer)) return std::string();
  return WideToUtf8(std::wstring_view(buffer, length));
}

bool DriveExists(char letter) {
  return letter >= 'A' && letter <= 'Z' && (GetLogicalDrives() & (1u << (letter - 'A'))) != 0;
}

// The folder the list falls back to when `path` cannot be shown: the
// process's current folder on the path's drive (Windows keeps one for every
// drive), its root when that is gone, or the process's current folder.
std::string FallbackFolder(const std::string& path) {
  const char letter = DriveLetter(path);
  if (DriveExists(letter)) {
    const std::string drive{letter, ':'};
    const std::string current = FullPath(drive);
    if (!current.empty() && FolderExists(current)) return current;
    if (FolderExists(drive + "\\")) return drive + "\\";
  }
  return CurrentFolder();
}

// The subfolders a list shows: neither hidden nor system ones, in the order
// of their names without regard to case.
std::vector<std::string> Subfolders(const std::string& directory) {
  std::vector<std::wstring> found;
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(Utf8ToWide(SubfolderPath(directory, "*")).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return {};
  do {
    const std::wstring name = entry.cFileName;
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
    if (name == L"." || name == L"..") continue;
    found.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  std::sort(found.begin(), found.end(),
            [](const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; });
  std::vector<std::string> names;
  for (const std::wstring& name : found) names.push_back(WideToUtf8(name));
  return names;
}

// The text of a drive in the drive box: "c:", with the volume's label for a
// fixed drive. Removable drives are not asked, so that an empty drive never
// holds the dialog up.
std::string DriveCaption(char letter) {
  std::string caption{static_cast<char>(letter - 'A' + 'a'), ':'};
  const std::wstring root{static_cast<wchar_t>(letter), L':', L'\\'};
  const UINT type = GetDriveTypeW(root.c_str());
  if (type == DRIVE_FIXED || type == DRIVE_RAMDISK) {
    wchar_t label[MAX_PATH + 1] = {};
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    if (GetVolumeInformationW(root.c_str(), label, std::size(label), nullptr, nullptr, nullptr, nullptr, 0) &&
        label[0] != L'\0') {
      caption += " [" + WideToUtf8(label) + "]";
    }
    SetErrorMode(oldMode);
  }
  return caption;
}

// A folder of the tree, drawn in a 16 x 16 cell (at 96 dpi): closed, or
// opened with its front flap tilted.
void DrawFolder(HDC dc, int left, int top, bool open, int dpi) {
  auto point = [&](int x, int y) { return POINT{left + Scale(x, dpi), top + Scale(y, dpi)}; };
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
  const HBRUSH back = CreateSolidBrush(RGB(232, 192, 64));
  const HBRUSH front = CreateSolidBrush(RGB(255, 232, 128));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  const HGDIOBJ oldBrush = SelectObject(dc, open ? back : front);
  const POINT body[] = {point(1, 3), point(2, 2), point(6, 2), point(7, 4), point(14, 4), point(14, 13), point(1, 13)};
  Polygon(dc, body, 7);
  if (open) {
    SelectObject(dc, front);
    const POINT flap[] = {point(3, 7), point(16, 7), point(13, 13), point(1, 13)};
    Polygon(dc, flap, 4);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(front);
  DeleteObject(back);
  DeleteObject(pen);
}

class TWin32ConfigDialog : public TConfigDialog {
 public:
  explicit TWin32ConfigDialog(const TFormDesign& design) : design_(design) {}
  ~TWin32ConfigDialog() override;

  std::string Directory() const override { return directory_; }
  void SetDirectory(const std::string& path) override;
  void Close() override;
  void EnableWindow(std::uintptr_t window, bool enable) override {
    ::EnableWindow(reinterpret_cast<HWND>(window), enable ? TRUE : FALSE);
  }
  void SetForegroundWindow(std::uintptr_t window) override { ::SetForegroundWindow(reinterpret_cast<HWND>(window)); }
  void OpenDocument(const std::string& document) override {
    // Whether a mail program started is not reported: the dialog goes on either way.
    ShellExecuteW(nullptr, nullptr, Utf8ToWide(document).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
  std::string ChooseFolder(const std::string& title, const std::string& start) override;
  void SetListItems(const std::string& control, const std::vector<std::string>& items) override;
  std::int32_t ListSelection(const std::string& control) const override {
    const LRESULT selected = SendMessageW(WindowNamed(control), LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<std::int32_t>(selected);
  }
  void SetListSelection(const std::string& control, std::int32_t index) override {
    SendMessageW(WindowNamed(control), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  bool Checked(const std::string& control) const override {
    return SendMessageW(WindowNamed(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  void SetChecked(const std::string& control, bool checked) override {
    SendMessageW(WindowNamed(control), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void SetText(const std::string& control, const std::string& text) override {
    SetWindowTextW(WindowNamed(control), Utf8ToWide(text).c_str());
  }
  void StartPreview(const std::string& control, const TMakeSaverEvents& makeEvents) override {
    preview_.reset();  // the scene before goes first, and its context with it
    HWND box = WindowNamed(control);
    if (box) preview_ = std::make_unique<TEmbeddedPreview>(reinterpret_cast<std::uintptr_t>(box), makeEvents);
  }

  void Run(const TMakeConfigEvents& makeEvents);

 private:
  struct TControl {
    const TControlDesign* Design = nullptr;
    HWND Window = nullptr;
    HFONT Font = nullptr;  // owned, or null for the form's font
  };

  static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void CreateControls();
  void Layout(const RECT* suggested);
  HFONT FontFor(const TControlDesign& design);
  void ReleaseFonts();
  template <typename Handler>
  void Guarded(Handler handler);

  void ShowFolder(const std::string& fullPath);
  void FillDriveBox();
  void SelectDriveOfDirectory();
  void OpenListItem(int index);
  void DrawListItem(const DRAWITEMSTRUCT& item);
  void DrawDriveItem(const DRAWITEMSTRUCT& item);
  const TControlDesign& DesignOf(TControlKind kind) const;
  int ControlIndex(HWND window) const;
  HWND WindowOf(TControlKind kind) const;
  HWND WindowNamed(const std::string& name) const;
  void DirectoryChanged();

  TFormDesign design_;
  HWND form_ = nullptr;
  HFONT formFont_ = nullptr;
  int dpi_ = kDesignDpi;
  std::vector<TControl> controls_;
  TConfigDialogEvents* events_ = nullptr;
  bool closing_ = false;
  HWND lastFocus_ = nullptr;
  WNDPROC listProc_ = nullptr;

  std::string directory_;
  std::vector<TDirectoryTreeItem> items_;
  std::unique_ptr<TEmbeddedPreview> preview_;
};

TWin32ConfigDialog::~TWin32ConfigDialog() {
  preview_.reset();
  if (IsWindow(form_)) DestroyWindow(form_);
  ReleaseFonts();
}

template <typename Handler>
void TWin32ConfigDialog::Guarded(Handler handler) {
  // The standard error box: the message under the application's title. Its
  // owner is the dialog once that shows; before, it stands on its own.
  auto report = [&](const char* message) {
    MessageBoxW(IsWindowVisible(form_) ? form_ : nullptr, Utf8ToWide(message).c_str(),
                Utf8ToWide(ApplicationTitle()).c_str(), MB_OK | MB_ICONSTOP);
  };
  try {
    handler();
  } catch (const std::exception& e) {
    report(e.what());
  }
}

void TWin32ConfigDialog::Run(const TMakeConfigEvents& makeEvents) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW formClass;
  ZeroMemory(&formClass, sizeof formClass);
  formClass.lpfnWndProc = FormProc;
  formClass.hInstance = instance;
  formClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
  formClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.lpszClassName = kFormClass;
  RegisterClassW(&formClass);

  // A fixed dialog frame whose only border icon is the close box.
  // Children are not clipped out of its background: the group boxes draw
  // only their frames and rely on the form to paint what lies inside them.
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD exStyle = WS_EX_DLGMODALFRAME;
  HWND owner = reinterpret_cast<HWND>(design_.Owner);
  if (owner && !IsWindow(owner)) owner = nullptr;  // a handle that names no window: stand alone
  form_ = CreateWindowExW(exStyle, kFormClass, Utf8ToWide(design_.Caption).c_str(), style, 0, 0, 0, 0, owner,
                          nullptr, instance, this);
  if (!form_) throw EInOutError(static_cast<std::int32_t>(GetLastError()), "Couldn't create the dialog window");
  HMENU systemMenu = GetSystemMenu(form_, FALSE);
  for (const UINT command : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE}) {
    DeleteMenu(systemMenu, command, MF_BYCOMMAND);
  }

  std::unique_ptr<TConfigDialogEvents> events = makeEvents(*this);
  events_ = events.get();
  Guarded([&] { events_->OnCreate(); });

  using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
  const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowProc>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow) {
    dpi_ = static_cast<int>(getDpiForWindow(form_));
  } else {
    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if (dpi_ <= 0) dpi_ = kDesignDpi;
  CreateControls();
  Layout(nullptr);
  FillDriveBox();

  Guarded([&] { events_->OnShow(); });
  if (!closing_) {
    ShowWindow(form_, SW_SHOWNORMAL);
    ::SetForegroundWindow(form_);
    // The first control in the tab order has the focus, as in any dialog,
    // also when the window is only activated later (by a click).
    for (const TControl& control : controls_) {
      if (GetWindowLongW(control.Window, GWL_STYLE) & WS_TABSTOP) {
        lastFocus_ = control.Window;
        SetFocus(control.Window);
        break;
      }
    }
  }

  MSG message;
  while (IsWindow(form_) && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(form_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  events_ = nullptr;
}

void TWin32ConfigDialog::CreateControls() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  int id = kFirstControlId;
  bool afterRadioButton = false;
  for (const std::size_t index : CreationOrder(design_)) {
    const TControlDesign& design = design_.Controls[index];
    const wchar_t* className = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    // A choice of radio buttons is a group of the dialog manager's: its
    // first button starts one (and takes the focus Tab brings; the arrow
    // keys move within), the control after its last starts the next.
    const bool radioButton = design.Kind == TControlKind::RadioButton;
    if (radioButton != afterRadioButton) style |= WS_GROUP;
    afterRadioButton = radioButton;
    switch (design.Kind) {
      case TControlKind::Button:
        className = L"BUTTON";
        style |= BS_PUSHBUTTON | WS_TABSTOP;  // never BS_DEFPUSHBUTTON: Enter clicks nothing
        break;
      case TControlKind::GroupBox:
        className = L"BUTTON";
        style |= BS_GROUPBOX;
        break;
      case TControlKind::Label:
        style |= SS_LEFTNOWORDWRAP | (design.Clickable ? SS_NOTIFY : 0);
        break;
      case TControlKind::DriveBox:
        // Drawn by the form, which sets the height of its selection field:
        // a plain combo box is as high as its font makes it.
        className = L"COMBOBOX";
        style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
        break;
      case TControlKind::DirectoryList:
        className = L"LISTBOX";
        style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case TControlKind::ListBox:
        className = L"LISTBOX";
        // Not sorted: the handlers' order (the cast's, best first) is kept.
        style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case TControlKind::CheckBox:
        className = L"BUTTON";
        style |= BS_AUTOCHECKBOX | WS_TABSTOP;
        break;
      case TControlKind::Preview:
        // Black, and never painted over the scene's window inside it.
        style |= SS_BLACKRECT | WS_CLIPCHILDREN;
        break;
      case TControlKind::RadioButton:
        className = L"BUTTON";
        style |= BS_AUTORADIOBUTTON | ((style & WS_GROUP) ? WS_TABSTOP : 0);
        break;
      case TControlKind::Edit:
        // Read-only, and still in the tab order: a path longer than the
        // field is read by moving through it, and copied from it.
        className = L"EDIT";
        style |= ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
    }
    // Placed by Layout; the item heights are asked for while the lists are made.
    controls_.push_back({&design, nullptr, nullptr});
    HWND window = CreateWindowExW(exStyle, className, Utf8ToWide(design.Caption).c_str(), style, 0, 0, 10, 10, form_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, nullptr);
    controls_.back().Window = window;
    if (window && design.Kind == TControlKind::DirectoryList) {
      // Enter opens the chosen folder, as a double click does.
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
      listProc_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWin32ConfigDialog::ListProc)));
    }
  }
}

HFONT TWin32ConfigDialog::FontFor(const TControlDesign& design) {
  const TFontDesign& font = design.Font;
  if (font.Name.empty()) return nullptr;
  const int height = Scale(font.Height, dpi_);
  if (FontInstalled(font.Name) || font.Name == design_.Font.Name) return MakeFont(font.Name, height, font.AnsiCharset);
  // Another face stands in, as large as the design asks but no larger than
  // the control, so that the whole text still shows.
  std::string face = design_.Font.Name;
  for (const char* fallback : kBannerFallbacks) {
    if (FontInstalled(fallback)) {
      face = fallback;
      break;
    }
  }
  const int width = Scale(design.Width, dpi_);
  for (int size = -height > 0 ? -height : height;; --size) {
    HFONT candidate = MakeFont(face, -size, font.AnsiCharset);
    if (size <= Scale(8, dpi_) || TextWidth(candidate, design.Caption) <= width) return candidate;
    DeleteObject(candidate);
  }
}

void TWin32ConfigDialog::ReleaseFonts() {
  for (TControl& control : controls_) {
    if (control.Font) DeleteObject(control.Font);
    control.Font = nullptr;
  }
  if (formFont_) DeleteObject(formFont_);
  formFont_ = nullptr;
}

// Sizes and places everything for the window's dpi: the design's pixels are
// pixels at 96 dpi. `suggested` is where the system wants the window after
// its dpi changed; without it the window is centred on the screen.
void TWin32ConfigDialog::Layout(const RECT* suggested) {
  const HFONT oldFormFont = formFont_;
  std::vector<HFONT> oldFonts;
  for (TControl& control : controls_) oldFonts.push_back(control.Font);

  formFont_ = MakeFont(design_.Font.Name, Scale(design_.Font.Height, dpi_), design_.Font.AnsiCharset);
  RECT frame{0, 0, Scale(design_.ClientWidth, dpi_), Scale(design_.ClientHeight, dpi_)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(form_, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(form_, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  if (suggested) {
    SetWindowPos(form_, nullptr, suggested->left, suggested->top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(form_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }

  for (TControl& control : controls_) {
    const TControlDesign& design = *control.Design;
    control.Font = FontFor(design);
    SendMessageW(control.Window, WM_SETFONT, reinterpret_cast<WPARAM>(control.Font ? control.Font : formFont_), TRUE);
    const TControlPlace place = FormPosition(design_, design);
    int controlWidth = Scale(design.Width, dpi_);
    int controlHeight = Scale(design.Height, dpi_);
    if (design.Kind == TControlKind::DriveBox) controlHeight += Scale(kDriveItemHeight, dpi_) * kDriveListItems;
    if (design.Kind == TControlKind::Label) {
      // A label grows to the right rather than cut its text off, where the
      // system draws the form's font wider than the design expects.
      controlWidth = std::max(controlWidth, TextWidth(control.Font ? control.Font : formFont_, design.Caption));
    }
    MoveWindow(control.Window, Scale(place.Left, dpi_), Scale(place.Top, dpi_), controlWidth, controlHeight, TRUE);
    if (design.Kind == TControlKind::DirectoryList) {
      SendMessageW(control.Window, LB_SETITEMHEIGHT, 0, MAKELPARAM(Scale(design.ItemHeight, dpi_), 0));
    } else if (design.Kind == TControlKind::DriveBox) {
      SendMessageW(control.Window, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Scale(design.Height, dpi_) - kComboFrame);
      SendMessageW(control.Window, CB_SETITEMHEIGHT, 0, Scale(kDriveItemHeight, dpi_));
    }
  }
  for (const HFONT font : oldFonts) {
    if (font) DeleteObject(font);
  }
  if (oldFormFont) DeleteObject(oldFormFont);
}

int TWin32ConfigDialog::ControlIndex(HWND window) const {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].Window == window && window) return static_cast<int>(i);
  }
  return -1;
}

const TControlDesign& TWin32ConfigDialog::DesignOf(TControlKind kind) const {
  for (const TControlDesign& design : design_.Controls) {
    if (design.Kind == kind) return design;
  }
  static const TControlDesign none;
  return none;
}

HWND TWin32ConfigDialog::WindowOf(TControlKind kind) const {
  for (const TControl& control : controls_) {
    if (control.Design->Kind == kind) return control.Window;
  }
  return nullptr;
}

HWND TWin32ConfigDialog::WindowNamed(const std::string& name) const {
  for (const TControl& control : controls_) {
    if (control.Design->Name == name) return control.Window;
  }
  return nullptr;
}

void TWin32ConfigDialog::SetListItems(const std::string& control, const std::vector<std::string>& items) {
  HWND list = WindowNamed(control);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(item).c_str()));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Opens the picker on the folder it was handed, once it is up.
int CALLBACK OnFolderPickerEvent(HWND picker, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED && start) SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

std::string TWin32ConfigDialog::ChooseFolder(const std::string& title, const std::string& start) {
  // The picker's newer look (with its own edit box and a "new folder"
  // button) is made of COM objects: the thread must be in an apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  const std::wstring wideTitle = Utf8ToWide(title);
  const std::wstring wideStart = Utf8ToWide(start);
  BROWSEINFOW browse;
  ZeroMemory(&browse, sizeof browse);
  browse.hwndOwner = form_;
  browse.lpszTitle = wideTitle.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  browse.lpfn = OnFolderPickerEvent;
  browse.lParam = wideStart.empty() ? 0 : reinterpret_cast<LPARAM>(wideStart.c_str());
  std::string chosen;
  if (PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&browse)) {
    // The buffer SHGetPathFromIDListW requires; a longer path fails, and
    // counts as no choice.
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(picked, path)) chosen = WideToUtf8(path);
    CoTaskMemFree(picked);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return chosen;
}

// The user moved the list: the handlers hear of it once the list shows the
// new folder (or the one it fell back to, after the error box).
void TWin32ConfigDialog::DirectoryChanged() {
  if (events_) Guarded([&] { events_->OnDirectoryChange(); });
}

void TWin32ConfigDialog::SetDirectory(const std::string& path) {
  const std::string full = path.empty() ? std::string() : FullPath(path);
  if (!full.empty() && FolderExists(full)) {
    ShowFolder(full);
    return;
  }
  DWORD code = ERROR_PATH_NOT_FOUND;  // a folder was asked for: "file not found" would mislead
  if (!full.empty()) {
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(full).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      code = ERROR_DIRECTORY;  // something is there, but it is a file
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
      code = GetLastError();
    }
  }
  ShowFolder(FallbackFolder(full.empty() ? path : full));
  throw EInOutError(static_cast<std::int32_t>(code),
                    "Cannot open the folder \"" + path + "\": " + SystemMessage(code));
}

void TWin32ConfigDialog::ShowFolder(const std::string& fullPath) {
  directory_ = WithoutTrailingBackslash(fullPath);
  items_ = DirectoryAncestors(directory_);
  const int current = static_cast<int>(items_.size()) - 1;
  for (const std::string& name : Subfolders(directory_)) {
    items_.push_back({name, SubfolderPath(directory_, name), current + 1, false});
  }
  HWND list = WindowOf(TControlKind::DirectoryList);
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const TDirectoryTreeItem& item : items_) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(item.Caption).c_str()));
  }
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  SelectDriveOfDirectory();
}

void TWin32ConfigDialog::FillDriveBox() {
  HWND box = WindowOf(TControlKind::DriveBox);
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!(drives & (1u << (letter - 'A')))) continue;
    const LRESULT index =
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(DriveCaption(letter)).c_str()));
    SendMessageW(box, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(letter));
  }
  SelectDriveOfDirectory();
}

void TWin32ConfigDialog::SelectDriveOfDirectory() {
  HWND box = WindowOf(TControlKind::DriveBox);
  const char letter = DriveLetter(directory_);
  const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
  int selected = -1;
  for (int i = 0; i < count; ++i) {
    if (SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == letter) selected = i;
  }
  SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void TWin32ConfigDialog::OpenListItem(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  const std::string path = items_[static_cast<std::size_t>(index)].Path;
  Guarded([&] { SetDirectory(path); });
  DirectoryChanged();
}

void TWin32ConfigDialog::Close() {
  if (closing_) return;
  closing_ = true;
  // The owner is enabled again before this window goes, so that the system
  // hands the activation back to it rather than to some other window.
  if (events_) Guarded([&] { events_->OnClose(); });
  PostMessageW(form_, kDestroyMessage, 0, 0);
}

void TWin32ConfigDialog::DrawListItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT cell = item.rcItem;
  FillRect(dc, &cell, GetSysColorBrush(COLOR_WINDOW));
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= items_.size()) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &cell);
    return;
  }
  const TDirectoryTreeItem& entry = items_[item.itemID];
  const int left = cell.left + Scale(2 + entry.Level * kTreeIndent, dpi_);
  const int cellHeight = cell.bottom - cell.top;
  DrawFolder(dc, left, cell.top + (cellHeight - Scale(16, dpi_)) / 2, entry.Open, dpi_);

  SIZE size{};
  const std::wstring caption = Utf8ToWide(entry.Caption);
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  RECT text{left + Scale(19, dpi_), cell.top, left + Scale(19 + 4, dpi_) + size.cx, cell.bottom};
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  if (selected) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT inner = text;
  inner.left += Scale(2, dpi_);
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &text);
}

void TWin32ConfigDialog::DrawDriveItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT cell = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &cell, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (item.itemID == static_cast<UINT>(-1)) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &cell);
    return;
  }
  // A drive: a grey case with a green light, then the drive's text.
  const int left = cell.left + Scale(2, dpi_);
  const int top = cell.top + (cell.bottom - cell.top - Scale(8, dpi_)) / 2;
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(64, 64, 64));
  const HBRUSH body = CreateSolidBrush(RGB(192, 192, 192));
  const HBRUSH light = CreateSolidBrush(RGB(0, 192, 0));
  const HGDIOBJ oldPen = SelectObject(dc, pen);
  const HGDIOBJ oldBrush = SelectObject(dc, body);
  Rectangle(dc, left, top, left + Scale(14, dpi_), top + Scale(8, dpi_));
  const RECT lamp{left + Scale(10, dpi_), top + Scale(5, dpi_), left + Scale(12, dpi_), top + Scale(7, dpi_)};
  FillRect(dc, &lamp, light);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(light);
  DeleteObject(body);
  DeleteObject(pen);

  wchar_t text[MAX_PATH + 8] = {};
  const HWND box = item.hwndItem;
  if (SendMessageW(box, CB_GETLBTEXTLEN, item.itemID, 0) < static_cast<LRESULT>(std::size(text))) {
    SendMessageW(box, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT inner = cell;
  inner.left = left + Scale(18, dpi_);
  DrawTextW(dc, text, -1, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &cell);
}

LRESULT CALLBACK TWin32ConfigDialog::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TWin32ConfigDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && self->form_ == window) return self->Handle(message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK TWin32ConfigDialog::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TWin32ConfigDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_GETDLGCODE && lParam) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
      return CallWindowProcW(self->listProc_, window, message, wParam, lParam) | DLGC_WANTMESSAGE;
    }
  }
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    self->OpenListItem(static_cast<int>(SendMessageW(window, LB_GETCURSEL, 0, 0)));
    return 0;
  }
  return CallWindowProcW(self->listProc_, window, message, wParam, lParam);
}

LRESULT TWin32ConfigDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int index = ControlIndex(reinterpret_cast<HWND>(lParam));
      if (index < 0) return 0;  // IDOK and IDCANCEL from Enter and Escape: not bound
      const TControlDesign& design = *controls_[static_cast<std::size_t>(index)].Design;
      const WORD code = HIWORD(wParam);
      if (design.Kind == TControlKind::DirectoryList && code == LBN_DBLCLK) {
        OpenListItem(static_cast<int>(SendMessageW(reinterpret_cast<HWND>(lParam), LB_GETCURSEL, 0, 0)));
      } else if (design.Kind == TControlKind::DriveBox && code == CBN_SELCHANGE) {
        HWND box = reinterpret_cast<HWND>(lParam);
        const LRESULT selected = SendMessageW(box, CB_GETCURSEL, 0, 0);
        if (selected >= 0) {
          const char letter = static_cast<char>(SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
          // The drive's own current folder, as Windows keeps one per drive.
          const std::string drive{letter, ':'};
          Guarded([&] { SetDirectory(FullPath(drive)); });
          DirectoryChanged();
        }
      } else if ((design.Kind == TControlKind::ListBox && code == LBN_SELCHANGE) ||
                 ((design.Kind == TControlKind::RadioButton || design.Kind == TControlKind::CheckBox) &&
                  code == BN_CLICKED)) {
        if (events_) Guarded([&] { events_->OnSelect(design.Name); });
      } else if (design.Clickable && code == BN_CLICKED) {  // STN_CLICKED is the same code for labels
        if (events_) Guarded([&] { events_->OnClick(design.Name); });
      }
      return 0;
    }
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlType == ODT_LISTBOX) {
        measure->itemHeight = static_cast<UINT>(Scale(DesignOf(TControlKind::DirectoryList).ItemHeight, dpi_));
        return TRUE;
      }
      if (measure->CtlType == ODT_COMBOBOX) {
        // The selection field: the design's height less the box's frame.
        measure->itemHeight = static_cast<UINT>(measure->itemID == static_cast<UINT>(-1)
                                                    ? Scale(DesignOf(TControlKind::DriveBox).Height, dpi_) -
                                                          kComboFrame
                                                    : Scale(kDriveItemHeight, dpi_));
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlType == ODT_LISTBOX) {
        DrawListItem(*draw);
        return TRUE;
      }
      if (draw->CtlType == ODT_COMBOBOX) {
        DrawDriveItem(*draw);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      const int index = ControlIndex(reinterpret_cast<HWND>(lParam));
      const std::uint32_t colour = index >= 0 ? controls_[static_cast<std::size_t>(index)].Design->Font.Colour : 0;
      SetTextColor(dc, colour != 0 ? static_cast<COLORREF>(colour) : GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
      const int index = ControlIndex(reinterpret_cast<HWND>(wParam));
      if (index >= 0 && controls_[static_cast<std::size_t>(index)].Design->HandCursor) {
        SetCursor(LoadCursorA(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_ACTIVATE:
      // The focus comes back to the control that had it when the window
      // was left.
      if (LOWORD(wParam) == WA_INACTIVE) {
        lastFocus_ = GetFocus();
      } else if (lastFocus_ && IsWindow(lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case 0x02E0: {  // WM_DPICHANGED: moved to a monitor of another dpi
      dpi_ = HIWORD(wParam);
      Layout(reinterpret_cast<const RECT*>(lParam));
      return 0;
    }
    case WM_NEXTDLGCTL: {
      // Tab and Shift+Tab, as the dialog manager asks a dialog for them:
      // this window is no dialog, so it moves the focus itself.
      HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(form_, GetFocus(), wParam != 0 ? TRUE : FALSE);
      if (next) SetFocus(next);
      return 0;
    }
    case WM_CLOSE:
      Close();
      return 0;
    case kDestroyMessage:
      DestroyWindow(form_);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(form_, message, wParam, lParam);
}

}  // namespace

void RunConfigDialog(const TFormDesign& design, const TMakeConfigEvents& makeEvents) {
  TWin32ConfigDialog dialog(design);
  dialog.Run(makeEvents);
}
