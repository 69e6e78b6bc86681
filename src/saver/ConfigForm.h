#pragma once
// The configuration dialog, where the user picks the game's folder with a
// drive box and a directory list. OK stores the choice in GameDir and
// rebuilds the paths that follow from it; Cancel and the close box leave
// everything as it was. Either way the program then ends, and the setting is
// written back.
//
// TConfigForm is the portable part of the dialog: each platform's dialog
// turns its events into these handlers.

#include <memory>
#include <string>

#include "platform/ConfigDialog.h"

// The texts of the banner, of our own: the credits and the address people
// can write to.
inline constexpr const char* kConfigBanner = "MORVANE SCREEN SAVER";
inline constexpr const char* kConfigVersion = "Version 0.1 (very, very beta!)";
inline constexpr const char* kConfigCredits = "Programming: the Morvane team";
inline constexpr const char* kContactAddress = "saver@example.org";
inline constexpr const char* kConfigThanksSaverCode = "Thanks to all who shared screen-saver code";
inline constexpr const char* kConfigThanksCommunity = "Thanks to the makers' group and the mod sites";

// The form as designed: caption, size, font and every control with its
// place, caption, font and tab order. Owned by `owner` (0: no owner).
TFormDesign ConfigFormDesign(std::uintptr_t owner);

// What clicking the e-mail address opens: a "mailto:" link to it.
std::string ContactLink();

class TConfigForm : public TConfigDialogEvents {
 public:
  explicit TConfigForm(TConfigDialog& dialog) : dialog_(dialog) {}

  // The owner is disabled while the dialog is open, as for a modal dialog.
  void FormCreate();
  // The list starts on GameDir; one that does not exist raises here, and the
  // list stays on a folder that does.
  void FormShow();
  // GameDir := the list's directory, its paths rebuilt; then the dialog closes.
  // Any folder is accepted, whether or not the game's archive is in it.
  void BNOKClick();
  void BNCancelClick();
  // Opens the mail program on the contact address.
  void LEmailClick();
  // The owner is enabled again and gets the foreground back.
  void FormClose();

  void OnCreate() override { FormCreate(); }
  void OnShow() override { FormShow(); }
  void OnClick(const std::string& control) override;
  void OnClose() override { FormClose(); }

 private:
  TConfigDialog& dialog_;
};
