#include "saver/ConfigForm.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/Ascii.h"
#include "core/Errors.h"
#include "platform/FileSystem.h"

namespace {

constexpr const char* kCharacterList = "LBCharacters";
constexpr const char* kAnimationList = "LBAnimations";
constexpr const char* kTourBox = "CBTour";
constexpr const char* kSmoothBox = "CBSmooth";
constexpr const char* kPreviewBox = "PBPreview";
constexpr const char* kSceneCharacterButton = "RBSceneCharacter";
constexpr const char* kSceneLevelButton = "RBSceneLevel";
constexpr const char* kSceneLevelsButton = "RBSceneLevels";
constexpr const char* kLevelList = "LBLevels";
constexpr const char* kLevelNameLabel = "LLevelName";
constexpr const char* kLevelArchiveLabel = "LLevelArchive";
constexpr const char* kLevelMemberLabel = "LLevelMember";
constexpr const char* kLevelCharacterBox = "CBLevelCharacter";
constexpr const char* kGameLookBox = "CBGameLook";
constexpr const char* kExpansionField = "EExpansionDir";
constexpr const char* kExpansionBrowseButton = "BNExpansionBrowse";
constexpr const char* kExpansionClearButton = "BNExpansionClear";

// Each scene with its radio button, in the buttons' order.
struct TSceneButton {
  TSceneKind Scene;
  const char* Button;
};
constexpr TSceneButton kSceneButtons[] = {{TSceneKind::Character, kSceneCharacterButton},
                                          {TSceneKind::Level, kSceneLevelButton},
                                          {TSceneKind::Levels, kSceneLevelsButton}};

constexpr std::uint32_t kBlue = 0x00FF0000;  // 0x00BBGGRR

TControlDesign Control(const char* name, TControlKind kind, const char* parent, std::int32_t left, std::int32_t top,
                       std::int32_t width, std::int32_t height, const char* caption, std::int32_t tabOrder) {
  TControlDesign c;
  c.Name = name;
  c.Kind = kind;
  c.Parent = parent;
  c.Left = left;
  c.Top = top;
  c.Width = width;
  c.Height = height;
  c.Caption = caption;
  c.TabOrder = tabOrder;
  return c;
}

// Where the saver looks for its character once OK stored `folder` and
// `expansion` (empty: none): the folder's game archive, the expansion's
// archive, and no loose folder (the saver starts with no model root).
TCastSources CastSourcesFor(const std::string& folder, const std::string& expansion) {
  TSettings stored;
  stored.GameDir = folder;
  stored.HasExpansion = !expansion.empty();
  if (stored.HasExpansion) stored.ExpansionDir = expansion;
  return stored.ResourcePaths();
}

// The member a container path names inside `archive`, or empty for a path
// elsewhere (a loose file, which CharacterMember and AnimationMember cannot
// name).
std::string MemberIn(const std::string& archive, const std::string& path) {
  if (archive.empty() || path.size() <= archive.size() + 1 || path[archive.size()] != '>') return std::string();
  if (UpperCaseASCII(path.substr(0, archive.size())) != UpperCaseASCII(archive)) return std::string();
  return path.substr(archive.size() + 1);
}

// What a list shows of a character or an animation of the cast read from
// `sources`: its member, and after the member of one of the expansion's
// archive the expansion's title; nothing for one of neither archive.
TListedMember Listed(const TCastSources& sources, const std::string& path, TGame game) {
  TListedMember listed;
  listed.Path = path;
  listed.Member = MemberIn(sources.GameGobPath, path);
  if (!listed.Member.empty()) {
    listed.Caption = listed.Member;
  } else if (std::string member = MemberIn(sources.ExpansionGobPath, path);
             !member.empty() && game == TGame::Expansion) {
    listed.Caption = member + " (" + GameTitle(game) + ")";
    listed.Member = std::move(member);
    listed.Expansion = true;
  }
  return listed;
}

std::vector<std::string> Captions(const std::vector<TListedMember>& list) {
  std::vector<std::string> captions;
  for (const TListedMember& listed : list) captions.push_back(listed.Caption);
  return captions;
}

// The index of the first of `wanted` (in that order of preference) found
// among the members of `list`, compared without regard to case as the
// archive compares names; 0 when none is, -1 for an empty list. A name the
// game's archive and the expansion's both list is the game's, which comes
// first in the list, as it comes first where the saver looks.
std::int32_t IndexOfFirst(const std::vector<TListedMember>& list, std::initializer_list<std::string> wanted) {
  for (const std::string& name : wanted) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (UpperCaseASCII(list[i].Member) == UpperCaseASCII(name)) return static_cast<std::int32_t>(i);
    }
  }
  return list.empty() ? -1 : 0;
}

// The folder that holds `path`: the path without its last name, a drive's
// root keeping its separator (C:\ for C:\Games); "" for a root, a bare name
// or a server's share, which have none the list could show.
std::string ParentFolder(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;  // a trailing separator names no folder
  std::size_t cut = end;
  while (cut > 0 && !IsPathSeparator(path[cut - 1])) --cut;
  if (cut == 0) return std::string();
  std::string parent = path.substr(0, cut - 1);
  if (parent.size() == 2 && parent[1] == ':') return parent + path[cut - 1];  // a drive's root
  if (parent.empty() || (parent.size() >= 2 && IsPathSeparator(parent[0]) && IsPathSeparator(parent[1]) &&
                         parent.find_first_of("\\/", 2) == std::string::npos)) {
    return std::string();  // the root of the current drive, or a server's name
  }
  return parent;
}

// The last name of a path, after its last "\\" or "/".
std::string LastName(const std::string& path) {
  std::size_t cut = path.size();
  while (cut > 0 && !IsPathSeparator(path[cut - 1])) --cut;
  return path.substr(cut);
}

}  // namespace

std::vector<std::string> LevelDescription(const TLevelEntry& level) {
  if (level.Archive.empty()) return {level.Name, "A loose file", "File: " + LastName(level.Path)};
  const std::size_t member = level.Path.find('>', level.Archive.size());
  return {level.Name, "Archive: " + LastName(level.Archive),
          "Member: " + (member == std::string::npos ? level.Path : level.Path.substr(member + 1))};
}

TFormDesign ConfigFormDesign(std::uintptr_t owner) {
  using K = TControlKind;
  TFormDesign form;
  form.Caption = "Configuration";
  // The character's group stands to the right of the rest, and the scene's
  // to the right of it, which keeps its places: a user finds everything
  // where it always was.
  form.ClientWidth = 923;
  // The expansion's folder, a strip under the rest: the dialog grew down
  // for it, everything above where it was.
  form.ClientHeight = 361;
  form.Font = {"MS Sans Serif", -11, 0, false};
  form.Owner = owner;

  TControlDesign ok = Control("BNOK", K::Button, "", 205, 250, 66, 20, "&OK", 0);
  ok.Clickable = true;
  TControlDesign cancel = Control("BNCancel", K::Button, "", 205, 280, 66, 20, "&Cancel", 1);
  cancel.Clickable = true;
  TControlDesign banner = Control("Label1", K::Label, "GroupBox3", 20, 10, 232, 25, kConfigBanner, -1);
  // A font of its own for the banner; where it is not installed the
  // platform falls back to one that is.
  banner.Font = {"Galactican", -21, kBlue, true};
  TControlDesign email = Control("LEmail", K::Label, "GroupBox3", 105, 70, 89, 13, kContactAddress, -1);
  email.Font = {"MS Sans Serif", -11, kBlue, false};
  email.HandCursor = true;
  email.Clickable = true;
  TControlDesign list = Control("DLBJK", K::DirectoryList, "GroupBox2", 10, 45, 166, 96, "", 0);
  list.ItemHeight = 16;
  TControlDesign browse = Control(kExpansionBrowseButton, K::Button, "GroupBoxExpansion", 761, 16, 66, 20,
                                  "&Browse...", 1);
  browse.Clickable = true;
  TControlDesign clear = Control(kExpansionClearButton, K::Button, "GroupBoxExpansion", 837, 16, 66, 20, "C&lear", 2);
  clear.Clickable = true;

  form.Controls = {
      ok,
      cancel,
      Control("GroupBox3", K::GroupBox, "", 5, 0, 271, 131, "", 2),
      banner,
      Control("Label4", K::Label, "GroupBox3", 65, 35, 135, 13, kConfigVersion, -1),
      Control("Label2", K::Label, "GroupBox3", 15, 55, 242, 13, kConfigCredits, -1),
      Control("Label3", K::Label, "GroupBox3", 70, 70, 31, 13, "Email :", -1),
      email,
      Control("Label6", K::Label, "GroupBox3", 20, 95, 234, 13, kConfigThanksSaverCode, -1),
      Control("Label5", K::Label, "GroupBox3", 5, 110, 260, 13, kConfigThanksCommunity, -1),
      Control("GroupBox2", K::GroupBox, "", 5, 150, 186, 151, "Jedi Knight Directory", 3),
      Control("DriveComboBox1", K::DriveBox, "GroupBox2", 10, 20, 166, 19, "", 1),
      list,
      Control("GroupBoxCast", K::GroupBox, "", 281, 0, 372, 301, "Character", 4),
      Control("LCharacters", K::Label, "GroupBoxCast", 10, 16, 120, 13, "Characters:", -1),
      Control(kCharacterList, K::ListBox, "GroupBoxCast", 10, 31, 185, 108, "", 0),
      Control("LAnimations", K::Label, "GroupBoxCast", 10, 145, 120, 13, "Animations:", -1),
      Control(kAnimationList, K::ListBox, "GroupBoxCast", 10, 160, 185, 108, "", 1),
      Control(kTourBox, K::CheckBox, "GroupBoxCast", 10, 276, 185, 17, "Tour the whole cast", 2),
      // On the tour's row, in the preview's column: the lists keep their
      // height, and the two ways the saver plays sit side by side.
      Control(kSmoothBox, K::CheckBox, "GroupBoxCast", 205, 276, 157, 17, "Smooth motion", 3),
      // About the size of the preview in Windows' own settings, and of the
      // screen's shape.
      Control("LPreview", K::Label, "GroupBoxCast", 205, 16, 120, 13, "Preview:", -1),
      Control(kPreviewBox, K::Preview, "GroupBoxCast", 205, 31, 157, 118, "", -1),
      // The look, under the preview that shows it.
      Control(kGameLookBox, K::CheckBox, "GroupBoxCast", 205, 155, 157, 17, "The game's own look", 4),
      // The scene: the choice at the top, the levels below it with the one
      // selected described under the list (which archive and member it is:
      // its picture is the flight the preview plays once it is chosen), and
      // the character in a level on the tour's row.
      Control("GroupBoxScene", K::GroupBox, "", 658, 0, 260, 301, "Scene", 5),
      Control(kSceneCharacterButton, K::RadioButton, "GroupBoxScene", 10, 16, 240, 17, "The character", 0),
      Control(kSceneLevelButton, K::RadioButton, "GroupBoxScene", 10, 34, 240, 17, "One level", 1),
      Control(kSceneLevelsButton, K::RadioButton, "GroupBoxScene", 10, 52, 240, 17, "Every level in turn", 2),
      Control("LLevels", K::Label, "GroupBoxScene", 10, 74, 120, 13, "Levels:", -1),
      Control(kLevelList, K::ListBox, "GroupBoxScene", 10, 89, 240, 108, "", 3),
      Control("LLevel", K::Label, "GroupBoxScene", 10, 203, 120, 13, "Level selected:", -1),
      Control(kLevelNameLabel, K::Label, "GroupBoxScene", 10, 218, 240, 13, "", -1),
      Control(kLevelArchiveLabel, K::Label, "GroupBoxScene", 10, 233, 240, 13, "", -1),
      Control(kLevelMemberLabel, K::Label, "GroupBoxScene", 10, 248, 240, 13, "", -1),
      Control(kLevelCharacterBox, K::CheckBox, "GroupBoxScene", 10, 276, 240, 17, "A character in the level", 4),
      // The expansion's folder, under the game's and as wide as the dialog,
      // so that a long path shows whole: picked with the system's folder
      // picker rather than a second tree, and cleared for none. Last in the
      // tab order, as it is last on the screen.
      Control("GroupBoxExpansion", K::GroupBox, "", 5, 306, 913, 45, "Mysteries of the Sith (optional)", 6),
      Control(kExpansionField, K::Edit, "GroupBoxExpansion", 10, 16, 741, 20, "", 0),
      browse,
      clear,
  };
  return form;
}

std::string ContactLink() { return std::string("mailto:") + kContactAddress; }

void TConfigForm::FormCreate() {
  if (owner_ != 0) dialog_.EnableWindow(owner_, false);
}

void TConfigForm::FormShow() {
  dialog_.SetChecked(kTourBox, settings_.TourCast);
  dialog_.SetChecked(kSmoothBox, settings_.Smooth);
  for (const TSceneButton& button : kSceneButtons) dialog_.SetChecked(button.Button, settings_.Scene == button.Scene);
  dialog_.SetChecked(kLevelCharacterBox, settings_.LevelCharacter);
  dialog_.SetChecked(kGameLookBox, settings_.Look == TLook::Game);
  dialog_.SetText(kExpansionField, expansionDir_);
  StartPreview();
  for (std::string folder = settings_.GameDir; !folder.empty(); folder = ParentFolder(folder)) {
    try {
      dialog_.SetDirectory(folder);
      break;
    } catch (const Exception&) {
      // Not shown: the list is on a folder that exists, and the next
      // parent is tried.
    }
  }
  // The levels first, so that the preview, which the cast's lists start,
  // flies through the stored level where the stored scene is one.
  ReadLevels(settings_.Level);
  levelPreviewed_ = settings_.Scene != TSceneKind::Character;
  ReadCast(settings_.CharacterMember, settings_.AnimationMember);
}

void TConfigForm::BNOKClick() {
  TSettings edited = settings_;
  edited.GameDir = dialog_.Directory();
  // Members of the game's archive or of the expansion's, both of one: the
  // saver reads a stored pair from the game's archive, or from the
  // expansion's where only it holds both.
  const std::string character = Selected(kCharacterList, characters_).Member;
  const std::string animation = Selected(kAnimationList, listedAnimations_).Member;
  // A folder without a cast changes the folder only: the pair chosen before
  // stays for the day the game is there.
  if (!character.empty() && !animation.empty()) {
    edited.CharacterMember = character;
    edited.AnimationMember = animation;
  }
  edited.TourCast = dialog_.Checked(kTourBox);
  edited.Smooth = dialog_.Checked(kSmoothBox);
  edited.Look = dialog_.Checked(kGameLookBox) ? TLook::Game : TLook::Flat;
  for (const TSceneButton& button : kSceneButtons) {
    if (dialog_.Checked(button.Button)) edited.Scene = button.Scene;
  }
  // No level selected (none chosen yet, or a folder without the one
  // chosen): the stored one stays.
  if (const std::string level = SelectedLevel(); !level.empty()) edited.Level = level;
  edited.LevelCharacter = dialog_.Checked(kLevelCharacterBox);
  // None chosen is the record LoadSettings makes without one, so that the
  // save writes no folder (and empties one stored before).
  edited.HasExpansion = !expansionDir_.empty();
  edited.ExpansionDir = edited.HasExpansion ? expansionDir_ : std::string(kDefaultExpansionDir);
  // One in use (stored, or found at this start) or cleared before and now
  // none: declined, so that the next start does not find it again.
  edited.ExpansionDeclined = !edited.HasExpansion && (settings_.HasExpansion || settings_.ExpansionDeclined);
  if (accept_) accept_(edited);
  dialog_.Close();
}

void TConfigForm::LBCharactersClick() {
  levelPreviewed_ = false;
  FillAnimations(std::string());
}

void TConfigForm::LBAnimationsClick() {
  levelPreviewed_ = false;
  UpdatePreview();
}

void TConfigForm::SceneClick() {
  const bool level = dialog_.Checked(kSceneLevelButton) || dialog_.Checked(kSceneLevelsButton);
  // The preview already plays what the scene ticked asks for (one level
  // after every level in turn, say): it plays on undisturbed.
  if (level == levelPreviewed_) return;
  levelPreviewed_ = level;
  UpdatePreview();
}

void TConfigForm::LookClick() {
  if (!preview_) return;
  preview_->SetLook(dialog_.Checked(kGameLookBox) ? TLook::Game : TLook::Flat);
}

void TConfigForm::UpdatePreview() {
  if (!preview_) return;
  if (const std::string level = SelectedLevel(); levelPreviewed_ && !level.empty()) {
    // Never raises: a level that cannot be read leaves the box black.
    preview_->PinLevel(level, dialog_.Directory());
    return;
  }
  const std::string character = Selected(kCharacterList, characters_).Path;
  const std::string animation = Selected(kAnimationList, listedAnimations_).Path;
  try {
    if (character.empty() || animation.empty()) {
      preview_->PinPair(std::string(), std::string());
    } else {
      preview_->PinPair(character, animation);
    }
  } catch (const std::exception&) {
    // A pair that does not load shows nothing rather than the last one,
    // which the user did not pick; saying why is the inspector's job.
    preview_->PinPair(std::string(), std::string());
  }
}

void TConfigForm::DLBJKChange() {
  std::string character = Selected(kCharacterList, characters_).Caption;
  std::string animation = Selected(kAnimationList, listedAnimations_).Caption;
  if (character.empty()) {
    character = settings_.CharacterMember;
    animation = settings_.AnimationMember;
  }
  const std::string level = SelectedLevel();
  // The levels first: the preview, which the cast's lists start, may fly
  // through the level chosen, now of the new folder's list.
  ReadLevels(level.empty() ? settings_.Level : level);
  ReadCast(character, animation);
}

void TConfigForm::LBLevelsClick() {
  DescribeLevel();
  levelPreviewed_ = true;
  UpdatePreview();
}

void TConfigForm::ReadLevels(const std::string& wanted) {
  levels_ = TLevelIndexBuilder::BuildAll(dialog_.Directory(), expansionDir_).Levels;
  std::vector<std::string> names;
  std::int32_t selected = -1;
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    names.push_back(levels_[i].Name);
    if (selected < 0 && !wanted.empty() && UpperCaseASCII(levels_[i].Path) == UpperCaseASCII(wanted)) {
      selected = static_cast<std::int32_t>(i);
    }
  }
  dialog_.SetListItems(kLevelList, names);
  dialog_.SetListSelection(kLevelList, selected);
  DescribeLevel();
}

void TConfigForm::DescribeLevel() {
  const std::int32_t index = dialog_.ListSelection(kLevelList);
  std::vector<std::string> lines(3);
  if (index >= 0 && static_cast<std::size_t>(index) < levels_.size()) {
    lines = LevelDescription(levels_[static_cast<std::size_t>(index)]);
  } else if (settings_.Level.empty()) {
    lines[0] = "None chosen: the first level";
  } else {
    // Kept by OK as it is, for the day the folder holds it again.
    lines[0] = "Not in this folder:";
    lines[1] = settings_.Level;
  }
  dialog_.SetText(kLevelNameLabel, lines[0]);
  dialog_.SetText(kLevelArchiveLabel, lines[1]);
  dialog_.SetText(kLevelMemberLabel, lines[2]);
}

std::string TConfigForm::SelectedLevel() const {
  const std::int32_t index = dialog_.ListSelection(kLevelList);
  if (index < 0 || static_cast<std::size_t>(index) >= levels_.size()) return std::string();
  return levels_[static_cast<std::size_t>(index)].Path;
}

void TConfigForm::ReadCast(const std::string& character, const std::string& animation) {
  const TCastSources sources = CastSourcesFor(dialog_.Directory(), expansionDir_);
  const TCastIndex cast = TCastIndexBuilder::BuildAll(sources);
  characters_.clear();
  animations_.clear();
  for (const TCastModel& model : cast.Characters) {
    const TListedMember listed = Listed(sources, model.Path, model.Game);
    if (listed.Caption.empty()) continue;
    // A character with the animations a stored pair can name with it,
    // those of its own archive.
    std::vector<TListedMember> fitting;
    for (const TCastAnimation& fit : model.Animations) {
      TListedMember animation = Listed(sources, fit.Path, fit.Game);
      if (!animation.Member.empty() && animation.Expansion == listed.Expansion) fitting.push_back(std::move(animation));
    }
    if (fitting.empty()) continue;
    characters_.push_back(listed);
    animations_.push_back(std::move(fitting));
  }
  dialog_.SetListItems(kCharacterList, Captions(characters_));
  const std::int32_t selected = IndexOfFirst(characters_, {character, kDefaultCharacterMember});
  dialog_.SetListSelection(kCharacterList, selected);
  // The wanted animation goes with the wanted character only; the default
  // character, standing in for one the cast lacks, with the default
  // animation; any other starts on its best one.
  const auto selectedIs = [&](const std::string& name) {
    return selected >= 0 &&
           UpperCaseASCII(characters_[static_cast<std::size_t>(selected)].Member) == UpperCaseASCII(name);
  };
  if (selectedIs(character)) {
    FillAnimations(animation);
  } else if (selectedIs(kDefaultCharacterMember)) {
    FillAnimations(kDefaultAnimationMember);
  } else {
    FillAnimations(std::string());
  }
}

void TConfigForm::FillAnimations(const std::string& wanted) {
  const std::int32_t character = dialog_.ListSelection(kCharacterList);
  listedAnimations_.clear();
  if (character >= 0 && static_cast<std::size_t>(character) < animations_.size()) {
    listedAnimations_ = animations_[static_cast<std::size_t>(character)];
  }
  dialog_.SetListItems(kAnimationList, Captions(listedAnimations_));
  const std::int32_t selected = wanted.empty() ? (listedAnimations_.empty() ? -1 : 0)
                                               : IndexOfFirst(listedAnimations_, {wanted, kDefaultAnimationMember});
  dialog_.SetListSelection(kAnimationList, selected);
  UpdatePreview();
}

TListedMember TConfigForm::Selected(const char* list, const std::vector<TListedMember>& members) const {
  const std::int32_t index = dialog_.ListSelection(list);
  if (index < 0 || static_cast<std::size_t>(index) >= members.size()) return TListedMember();
  return members[static_cast<std::size_t>(index)];
}

void TConfigForm::BNExpansionBrowseClick() {
  // The expansion is most often installed beside the game: without a
  // folder chosen, the picker opens on the game folder's parent.
  std::string start = expansionDir_;
  if (start.empty()) start = ParentFolder(dialog_.Directory());
  if (start.empty()) start = dialog_.Directory();
  const std::string chosen = dialog_.ChooseFolder(kExpansionPickerTitle, start);
  if (chosen.empty()) return;  // cancelled: the folder shown stays
  ChangeExpansion(chosen);
}

void TConfigForm::BNExpansionClearClick() { ChangeExpansion(std::string()); }

void TConfigForm::ChangeExpansion(const std::string& folder) {
  expansionDir_ = folder;
  dialog_.SetText(kExpansionField, expansionDir_);
  // The preview's scene looks for materials in the archives it was made
  // with: another is made with the new folder's, before the lists are read
  // again and the preview is told what to play.
  StartPreview();
  DLBJKChange();
}

void TConfigForm::StartPreview() {
  TSettings shown = settings_;
  shown.HasExpansion = !expansionDir_.empty();
  shown.ExpansionDir = shown.HasExpansion ? expansionDir_ : std::string(kDefaultExpansionDir);
  shown.Look = dialog_.Checked(kGameLookBox) ? TLook::Game : TLook::Flat;
  preview_ = nullptr;  // the scene before goes with the one made now, or with none where none can be
  dialog_.StartPreview(kPreviewBox, [this, shown](TSaverWindow& window) {
    auto scene = std::make_unique<TScreenForm>(window, shown);
    scene->PinPair(std::string(), std::string());  // nothing until the lists are filled
    preview_ = scene.get();
    return scene;
  });
}

void TConfigForm::BNCancelClick() { dialog_.Close(); }

void TConfigForm::LEmailClick() { dialog_.OpenDocument(ContactLink()); }

void TConfigForm::FormClose() {
  if (owner_ != 0) {
    dialog_.EnableWindow(owner_, true);
    dialog_.SetForegroundWindow(owner_);
  }
}

void TConfigForm::OnClick(const std::string& control) {
  if (control == "BNOK") {
    BNOKClick();
  } else if (control == "BNCancel") {
    BNCancelClick();
  } else if (control == "LEmail") {
    LEmailClick();
  } else if (control == kExpansionBrowseButton) {
    BNExpansionBrowseClick();
  } else if (control == kExpansionClearButton) {
    BNExpansionClearClick();
  }
}

void TConfigForm::OnSelect(const std::string& control) {
  if (control == kCharacterList) {
    LBCharactersClick();
  } else if (control == kAnimationList) {
    LBAnimationsClick();
  } else if (control == kLevelList) {
    LBLevelsClick();
  } else if (control == kSceneCharacterButton || control == kSceneLevelButton || control == kSceneLevelsButton) {
    SceneClick();
  } else if (control == kGameLookBox) {
    LookClick();
  }
}
