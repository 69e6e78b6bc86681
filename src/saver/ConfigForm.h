#pragma once
// The configuration dialog, where the user picks the game's folder with a
// drive box and a directory list, and, beside them, the character to show:
// one of the cast found in that folder's archive (and in the expansion's,
// where its folder is set: the saver's tour shows those, and a stored pair
// names the game's alone), one of the animations made for it, whether the saver tours the whole cast and whether it moves
// smoothly; and the scene: the character, one level or every level in turn,
// the level (one of those the folder's index lists) and whether a character
// stands in it. Under them, the folder of the expansion, Mysteries of the
// Sith, if the user has it: picked with the system's folder picker, or
// cleared for none. OK hands the settings it was opened with, the choices
// made in GameDir, CharacterMember, AnimationMember, TourCast, Smooth,
// Scene, Level, LevelCharacter, ExpansionDir and HasExpansion, to whoever
// opened it; Cancel and the close box
// hand nothing. Either way the program then ends, and the settings are
// written back. A small preview plays the character and animation
// selected or, once a level is chosen, flies through the level selected, as
// the saver would; the level selected is also described in a few lines of
// text (its name, its archive and its member).
//
// TConfigForm is the portable part of the dialog: each platform's dialog
// turns its events into these handlers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "level/LevelIndex.h"
#include "platform/ConfigDialog.h"
#include "scene/CastIndex.h"
#include "scene/SceneDriver.h"
#include "saver/StartupSettings.h"

// The texts of the banner, of our own: the credits and the address people
// can write to.
inline constexpr const char* kConfigBanner = "MORVANE SCREEN SAVER";
inline constexpr const char* kConfigVersion = "Version 0.1 (very, very beta!)";
inline constexpr const char* kConfigCredits = "Programming: the Morvane team";
inline constexpr const char* kContactAddress = "saver@example.org";
inline constexpr const char* kConfigThanksSaverCode = "Thanks to all who shared screen-saver code";
inline constexpr const char* kConfigThanksCommunity = "Thanks to the makers' group and the mod sites";
// What the folder picker asks for the expansion's folder.
inline constexpr const char* kExpansionPickerTitle = "The folder where Mysteries of the Sith is installed:";

// The form as designed: caption, size, font and every control with its
// place, caption, font and tab order. Owned by `owner` (0: no owner).
TFormDesign ConfigFormDesign(std::uintptr_t owner);

// What clicking the e-mail address opens: a "mailto:" link to it.
std::string ContactLink();

// The lines that describe a level in the dialog: its name; its archive's
// file name ("Archive: JK1.GOB"), or "A loose file"; and its member inside
// the archive ("Member: jkl\01narshadda.jkl"), or the loose file's name
// ("File: mine.jkl").
std::vector<std::string> LevelDescription(const TLevelEntry& level);

// A character or an animation as the dialog lists it: its container path;
// its member of the game's or the expansion's archive, which a stored pair
// names; whether it is the expansion's; and the text the list shows, the
// member, followed by the expansion's title for one of the expansion's.
struct TListedMember {
  std::string Path;
  std::string Member;
  std::string Caption;
  bool Expansion = false;
};

// What OK does with the settings as edited.
using TAcceptSettings = std::function<void(const TSettings& edited)>;

class TConfigForm : public TConfigDialogEvents {
 public:
  // Edits a copy of `settings`; `owner` (0: none) is the window that opened
  // the dialog.
  TConfigForm(TConfigDialog& dialog, TSettings settings, TWindowHandle owner, TAcceptSettings accept)
      : dialog_(dialog),
        settings_(std::move(settings)),
        owner_(owner),
        accept_(std::move(accept)),
        expansionDir_(settings_.ExpansionDirInUse()) {}

  // The owner is disabled while the dialog is open, as for a modal dialog.
  void FormCreate();
  // The list starts on GameDir or, where that cannot be shown (a folder
  // since removed, a drive not plugged in), on its nearest parent that can,
  // without an error box: the folder is the user's old choice, or the one
  // the first run guessed. Where no parent can be shown either, the list
  // stays on the folder the dialog fell back to. The cast lists are filled
  // from the folder the list shows and the expansion's folder shown (each
  // of the expansion's characters after its member, the expansion's title,
  // with every animation fitted to it), with CharacterMember and
  // AnimationMember selected (the default pair where they are not in the
  // cast), and the check boxes show TourCast and Smooth. The scene's radio
  // buttons show Scene; the levels of the folder are listed by name, Level
  // selected (none where the list lacks it: an empty Level, the first
  // level, or one of another folder); the check box shows LevelCharacter.
  // The expansion's field shows its folder while HasExpansion (stored, or
  // found by this start's search, and then stored at the end whatever the
  // dialog does), and is empty otherwise.
  // The preview flies through the level selected where Scene is a level
  // one, and plays the pair selected otherwise.
  void FormShow();
  // GameDir := the list's directory; CharacterMember and AnimationMember :=
  // the members selected (kept as they were when the folder has no cast, or
  // a character of the expansion's is selected);
  // TourCast and Smooth := their check boxes; Scene := the radio button
  // ticked; Level := the path of the level selected (kept as it was when
  // none is); LevelCharacter := its check box; ExpansionDir := the folder
  // the expansion's field shows, with HasExpansion, or, where it is empty,
  // no expansion (HasExpansion off, ExpansionDir the default: a MOTS_DIR
  // stored before is emptied by the save, and none is written where none
  // was); the settings so edited are
  // accepted; then the dialog closes. Any folder is accepted, whether or not the game's archive
  // is in it.
  void BNOKClick();
  void BNCancelClick();
  // The system's folder picker, on the expansion's folder shown or, without
  // one, on the game folder's parent: the folder picked is shown, and the
  // cast and the levels are read again with it. Cancelled, nothing changes.
  void BNExpansionBrowseClick();
  // No expansion: the field is emptied, the cast and the levels read again
  // without it.
  void BNExpansionClearClick();
  // Opens the mail program on the contact address.
  void LEmailClick();
  // The owner is enabled again and gets the foreground back.
  void FormClose();
  // Another character: its animations are listed, the best first selected,
  // and the preview plays them.
  void LBCharactersClick();
  // Another animation: the preview plays it.
  void LBAnimationsClick();
  // Another level: its description is shown, and the preview flies through
  // it.
  void LBLevelsClick();
  // A scene's radio button clicked: with one level or every level in turn,
  // the preview flies through the level selected (where one is); with the
  // character, it plays the pair selected again.
  void SceneClick();
  // The look ticked or cleared: the preview shows it.
  void LookClick();
  // Another folder: the cast is read again from its archive, the character
  // and animation chosen so far selected again where the new cast has them;
  // the levels are listed again, the level chosen so far (or Level)
  // selected again where the new list has it. The preview goes on with
  // what it showed: the level, where the new list has one selected, or the
  // pair.
  void DLBJKChange();

  void OnCreate() override { FormCreate(); }
  void OnShow() override { FormShow(); }
  void OnClick(const std::string& control) override;
  void OnSelect(const std::string& control) override;
  void OnDirectoryChange() override { DLBJKChange(); }
  void OnClose() override { FormClose(); }

 private:
  // Shows `folder` (empty: none) as the expansion's.
  void ChangeExpansion(const std::string& folder);
  // The cast of the folder the list shows, read from the archives the saver
  // would open there and in the expansion's folder shown; fills both lists
  // and selects the wanted pair (captions, any ASCII case).
  void ReadCast(const std::string& character, const std::string& animation);
  void FillAnimations(const std::string& wanted);
  // The preview flies through the level selected when the user's last
  // choice was of a level and one is selected; otherwise it plays the pair
  // selected, from the archives it was listed from. Nothing when
  // none is selected or it does not load.
  void UpdatePreview();
  // The levels of the folder the list shows and of the expansion's folder
  // shown; `wanted` (a path, any ASCII case) selected where it is among them.
  void ReadLevels(const std::string& wanted);
  // The name, archive and member of the level selected, in the level's labels.
  void DescribeLevel();
  // The path of the level selected, or empty for none.
  std::string SelectedLevel() const;
  // The entry selected in a list, or an empty one for none.
  TListedMember Selected(const char* list, const std::vector<TListedMember>& members) const;
  // The preview's scene, made anew on the settings the dialog opened with,
  // the expansion's folder shown and the look ticked.
  void StartPreview();

  TConfigDialog& dialog_;
  TSettings settings_;
  TWindowHandle owner_;
  TAcceptSettings accept_;
  std::vector<TListedMember> characters_;                 // the listed characters, in the list's order
  std::vector<std::vector<TListedMember>> animations_;  // each character's fitting animations, best first
  std::vector<TListedMember> listedAnimations_;          // those of the character selected
  std::vector<TLevelEntry> levels_;                   // the listed levels, in the list's order
  TScreenForm* preview_ = nullptr;  // the preview's scene, owned by the dialog
  bool levelPreviewed_ = false;     // the preview is for the level selected rather than the pair
  std::string expansionDir_;        // the expansion's folder shown, or empty for none
};
