#pragma once
// The configuration dialog as the platform makes it. The form's design (its
// caption, size, font and controls) is data handed in by the saver; the
// platform builds the windows from it and turns their events into calls on
// TConfigDialogEvents, and the handlers ask the dialog for what they need
// through TConfigDialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SaverWindow.h"

// A font as the design states it. An empty name means the form's font.
struct TFontDesign {
  std::string Name;
  std::int32_t Height = 0;        // in pixels at 96 dpi, negative: the character height without leading
  std::uint32_t Colour = 0;       // 0x00BBGGRR
  bool AnsiCharset = false;       // the ANSI character set rather than the system's default
};

// ListBox: a plain list of texts, one selected at a time; CheckBox: a box
// the user ticks and clears; Preview: a black box where a scene plays
// (StartPreview); RadioButton: one of a choice, the radio buttons that
// follow one another in the creation order making one choice, of which
// the user's ticking one clears the others; Edit: a line of text the user
// can select, copy and scroll through but not type in (SetText fills it).
enum class TControlKind {
  Button,
  GroupBox,
  Label,
  DriveBox,
  DirectoryList,
  ListBox,
  CheckBox,
  Preview,
  RadioButton,
  Edit
};

struct TControlDesign {
  std::string Name;
  TControlKind Kind = TControlKind::Label;
  std::string Parent;  // the enclosing group box, or empty for the form itself
  std::int32_t Left = 0, Top = 0, Width = 0, Height = 0;  // pixels of the parent's client area at 96 dpi
  std::string Caption;
  // Position in the tab order among the controls of the same parent; -1 for
  // a control that never takes the focus (labels).
  std::int32_t TabOrder = -1;
  TFontDesign Font;
  bool HandCursor = false;
  bool Clickable = false;     // its click reaches TConfigDialogEvents::OnClick
  std::int32_t ItemHeight = 0;  // list items, for a directory list
};

struct TFormDesign {
  std::string Caption;
  std::int32_t ClientWidth = 0, ClientHeight = 0;
  TFontDesign Font;
  std::uintptr_t Owner = 0;  // a window handle, or 0 for none
  std::vector<TControlDesign> Controls;
};

// The order the controls are made in, which is the order Tab moves the focus
// in: the form's controls by tab order, each group box followed by its own
// controls by their tab order (controls without one keep the design's order,
// after those with one). Indexes into design.Controls.
std::vector<std::size_t> CreationOrder(const TFormDesign& design);

// A control's position in the form's client area: its own plus those of the
// group boxes around it.
struct TControlPlace {
  std::int32_t Left = 0, Top = 0;
};
TControlPlace FormPosition(const TFormDesign& design, const TControlDesign& control);

// What the handlers can ask of the dialog.
class TConfigDialog {
 public:
  virtual ~TConfigDialog() = default;
  // The directory list's current directory: a full path without a trailing
  // backslash, except for a drive's root.
  virtual std::string Directory() const = 0;
  // Shows the folder in the directory list, and its drive in the drive box.
  // A folder that does not exist raises EInOutError, and the list is left
  // on one that does: the process's current folder on that drive, or the
  // process's current folder when the drive does not exist either.
  virtual void SetDirectory(const std::string& path) = 0;
  // Ends the dialog: OnClose runs first, then the window goes and the
  // message loop ends.
  virtual void Close() = 0;
  virtual void EnableWindow(std::uintptr_t window, bool enable) = 0;
  virtual void SetForegroundWindow(std::uintptr_t window) = 0;
  // Hands a document or link to the shell to open; whether that worked is
  // not reported.
  virtual void OpenDocument(const std::string& document) = 0;
  // The system's folder picker, modal to the dialog, titled `title` and
  // opened on `start` where that folder can be shown: the folder the user
  // picked, a full path, or empty when the user cancelled.
  virtual std::string ChooseFolder(const std::string& title, const std::string& start) = 0;

  // The texts a list box (named by its design) shows, replacing those it
  // had; none is selected afterwards.
  virtual void SetListItems(const std::string& control, const std::vector<std::string>& items) = 0;
  // The selected item of a list box, from 0; -1 for none.
  virtual std::int32_t ListSelection(const std::string& control) const = 0;
  // Selects an item (-1: none) without reporting it to OnSelect: only the
  // user's choices are reported.
  virtual void SetListSelection(const std::string& control, std::int32_t index) = 0;
  // A check box's or a radio button's state. SetChecked sets the one
  // control named, leaving the other radio buttons of its choice as they are.
  virtual bool Checked(const std::string& control) const = 0;
  virtual void SetChecked(const std::string& control, bool checked) = 0;
  // Replaces a label's or an edit's text.
  virtual void SetText(const std::string& control, const std::string& text) = 0;
  // Plays a scene in a Preview control: a saver window of its own the size
  // of the control, ticking with the dialog's message loop, that neither
  // changes the cursor nor shows error boxes. The scene `makeEvents` makes
  // replaces one started before and ends with the dialog; where no window
  // can be made the box stays black and nothing is made.
  virtual void StartPreview(const std::string& control, const TMakeSaverEvents& makeEvents) = 0;
};

// What the dialog delivers, one call at a time on the GUI thread. An error
// that leaves a handler is shown in the standard error box, titled with the
// application's title, and the dialog goes on.
class TConfigDialogEvents {
 public:
  virtual ~TConfigDialogEvents() = default;
  virtual void OnCreate() = 0;  // the window exists and is not shown yet
  virtual void OnShow() = 0;    // the window is about to show
  virtual void OnClick(const std::string& control) = 0;
  // The user selected another item of a list box, clicked a radio button
  // (ticked now; it may have been ticked before), or ticked or cleared a
  // check box.
  virtual void OnSelect(const std::string& control) = 0;
  // The user moved the directory list to another folder (by the list or by
  // the drive box), whether or not the folder could be shown.
  virtual void OnDirectoryChange() = 0;
  virtual void OnClose() = 0;   // the window closes: Close, the close box or the system's close command
};

using TMakeConfigEvents = std::function<std::unique_ptr<TConfigDialogEvents>(TConfigDialog& dialog)>;
