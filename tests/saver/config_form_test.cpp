#include "saver/ConfigForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "fixtures/MemoryStore.h"
#include "fixtures/RecordingSaverWindow.h"
#include "fixtures/TempDir.h"
#include "scene/SceneDriver.h"
#include "writers/GobWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

// A dialog that records what the handlers ask of it, in order.
class RecordingDialog : public TConfigDialog {
 public:
  std::string directory = "C:\\Current";
  // Which folders the list can show; without it, every one.
  std::function<bool(const std::string&)> canShow;
  std::vector<std::string> calls;
  // What OK handed back, as the form's caller keeps it; and its game folder
  // when the dialog was closed.
  const std::optional<TSettings>* accepted = nullptr;
  std::string gameDirAtClose;

  std::string Directory() const override { return directory; }
  void SetDirectory(const std::string& path) override {
    calls.push_back("SetDirectory " + path);
    if (canShow && !canShow(path)) {
      directory = "C:\\Fallback";  // where the list falls back to
      throw EInOutError(3, "Cannot open the folder \"" + path + "\"");
    }
    directory = path;
  }
  void Close() override {
    calls.push_back("Close");
    gameDirAtClose = accepted && *accepted ? (*accepted)->GameDir : "";
  }
  void EnableWindow(std::uintptr_t window, bool enable) override {
    calls.push_back("EnableWindow " + std::to_string(window) + (enable ? " on" : " off"));
  }
  void SetForegroundWindow(std::uintptr_t window) override {
    calls.push_back("SetForegroundWindow " + std::to_string(window));
  }
  void OpenDocument(const std::string& document) override { calls.push_back("OpenDocument " + document); }
  // What the folder picker hands back (empty: the user cancelled it); the
  // folder it opened on is in `calls`.
  std::string folderPicked;
  std::string ChooseFolder(const std::string&, const std::string& start) override {
    calls.push_back("ChooseFolder " + start);
    return folderPicked;
  }

  // The lists and the check box keep their state here rather than in
  // `calls`: a test looks at what they show, not at how often they were filled.
  std::map<std::string, std::vector<std::string>> items;
  std::map<std::string, std::int32_t> selection;
  std::map<std::string, bool> checked;

  void SetListItems(const std::string& control, const std::vector<std::string>& list) override {
    items[control] = list;
    selection[control] = -1;
  }
  std::int32_t ListSelection(const std::string& control) const override {
    const auto it = selection.find(control);
    return it == selection.end() ? -1 : it->second;
  }
  void SetListSelection(const std::string& control, std::int32_t index) override { selection[control] = index; }
  bool Checked(const std::string& control) const override {
    const auto it = checked.find(control);
    return it != checked.end() && it->second;
  }
  void SetChecked(const std::string& control, bool on) override { checked[control] = on; }
  std::map<std::string, std::string> texts;
  void SetText(const std::string& control, const std::string& text) override { texts[control] = text; }

  // The preview's scene, made on a window that never shows: what it is
  // asked to play is recorded, nothing is drawn.
  RecordingSaverWindow previewWindow;
  std::string previewControl;
  std::unique_ptr<TSaverWindowEvents> preview;
  void StartPreview(const std::string& control, const TMakeSaverEvents& makeEvents) override {
    previewControl = control;
    previewWindow.showing = false;
    preview = makeEvents(previewWindow);
  }
  // The pair the preview plays, as "MODEL | ANIMATION", or the level it
  // flies through, as "level PATH".
  std::string Previewed() const {
    const auto* scene = dynamic_cast<const TScreenForm*>(preview.get());
    if (!scene) return "no preview";
    if (scene->Pinned().LevelPinned()) return "level " + scene->Pinned().LevelPath();
    return scene->Pinned().ModelPath() + " | " + scene->Pinned().AnimationPath();
  }

  // The text selected in a list, or "-" for none.
  std::string Selected(const std::string& control) const {
    const std::int32_t index = ListSelection(control);
    const auto it = items.find(control);
    if (index < 0 || it == items.end() || static_cast<std::size_t>(index) >= it->second.size()) return "-";
    return it->second[static_cast<std::size_t>(index)];
  }
  // What the user does: picks the item named `text` in a list, which the
  // dialog reports to the handlers.
  void Pick(TConfigDialogEvents& events, const std::string& control, const std::string& text) {
    const std::vector<std::string>& list = items[control];
    const auto it = std::find(list.begin(), list.end(), text);
    ASSERT_NE(it, list.end()) << text;
    selection[control] = static_cast<std::int32_t>(it - list.begin());
    events.OnSelect(control);
  }
};

class ConfigFormTest : public ::testing::Test {
 protected:
  // The form on `settings`, owned by `owner`, as the main opens it: what OK
  // hands back lands in `accepted`.
  TConfigForm& Open() {
    accepted.reset();
    dialog.accepted = &accepted;
    form = std::make_unique<TConfigForm>(dialog, settings, owner,
                                         [this](const TSettings& edited) { accepted = edited; });
    return *form;
  }

  RecordingDialog dialog;
  TSettings settings;
  TWindowHandle owner = 0;
  std::optional<TSettings> accepted;
  std::unique_ptr<TConfigForm> form;
};

TEST_F(ConfigFormTest, OKStoresTheListsFolderAndRebuildsThePaths) {
  struct Case {
    const char* directory;
    const char* gameGob;
  } const cases[] = {
      {"D:\\Games\\JK", "D:\\Games\\JK\\Resource\\Res2.gob"},
      // A drive's root keeps its backslash, so two follow the colon.
      {"D:\\", "D:\\\\Resource\\Res2.gob"},
      {"C:\\Program Files\\LucasArts\\Jedi Knight", "C:\\Program Files\\LucasArts\\Jedi Knight\\Resource\\Res2.gob"},
      {"\\\\server\\games\\jk", "\\\\server\\games\\jk\\Resource\\Res2.gob"},
      // Any folder is taken, whether or not the game is in it.
      {"C:\\Windows", "C:\\Windows\\Resource\\Res2.gob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    settings = TSettings{};
    const std::string expansionDir = settings.ExpansionDir;
    Open();
    dialog.calls.clear();
    dialog.directory = c.directory;

    form->OnClick("BNOK");

    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->GameDir, c.directory);
    EXPECT_EQ(accepted->GameGobPath(), c.gameGob);
    EXPECT_EQ(accepted->ExpansionGobPath(), "");
    EXPECT_EQ(accepted->ModelPath(), std::string(c.gameGob) + ">3do\\ky.3do");
    EXPECT_EQ(accepted->AnimationPath(), std::string(c.gameGob) + ">3do\\key\\kyfall.key");
    EXPECT_EQ(accepted->ExpansionDir, expansionDir);
    EXPECT_EQ(accepted->ResourcePaths().ModelRootDir, "");
    // The dialog closes once the choice is stored.
    EXPECT_EQ(dialog.calls, std::vector<std::string>{"Close"});
    EXPECT_EQ(dialog.gameDirAtClose, c.directory);
  }
}

TEST_F(ConfigFormTest, CancelAndOtherClicksLeaveTheSettingsAlone) {
  struct Case {
    const char* control;
    std::vector<std::string> calls;
  } const cases[] = {
      {"BNCancel", {"Close"}},
      {"LEmail", {"OpenDocument mailto:saver@example.org"}},
      {"Label1", {}},
      {"DLBJK", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    settings = TSettings{};
    settings.GameDir = "E:\\Stored";
    Open();
    dialog.calls.clear();
    dialog.directory = "D:\\Elsewhere";

    form->OnClick(c.control);

    EXPECT_EQ(accepted, std::nullopt);
    EXPECT_EQ(dialog.calls, c.calls);
  }
}

TEST_F(ConfigFormTest, TheOwnerIsDisabledWhileOpenAndRaisedWhenClosed) {
  struct Case {
    TWindowHandle parent;
    std::vector<std::string> onCreate;
    std::vector<std::string> onClose;
  } const cases[] = {
      {0, {}, {}},  // no owner: no window is disabled, none raised
      {0x5150, {"EnableWindow 20816 off"}, {"EnableWindow 20816 on", "SetForegroundWindow 20816"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parent);
    owner = c.parent;
    EXPECT_EQ(ConfigFormDesign(owner).Owner, c.parent);
    Open();
    dialog.calls.clear();
    form->OnCreate();
    EXPECT_EQ(dialog.calls, c.onCreate);
    // OK, Cancel and the close box all end in OnClose.
    dialog.calls.clear();
    form->OnClose();
    EXPECT_EQ(dialog.calls, c.onClose);
  }
}

TEST_F(ConfigFormTest, TheListStartsOnTheGameFolder) {
  settings.GameDir = "D:\\Games\\JK";
  Open().OnShow();
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"SetDirectory D:\\Games\\JK"});
  EXPECT_EQ(dialog.directory, "D:\\Games\\JK");
}

// A stored folder the list cannot show (taken away since, or guessed on the
// first run) opens on its nearest parent that it can, without an error box;
// the setting stays until OK stores what the list shows.
TEST_F(ConfigFormTest, AStoredFolderThatIsGoneOpensOnItsNearestParent) {
  struct Case {
    const char* stored;
    std::vector<std::string> showable;
    const char* shown;
  } const cases[] = {
      {"C:\\Games\\Jedi Knight", {"C:\\Games\\Jedi Knight"}, "C:\\Games\\Jedi Knight"},
      {"C:\\Games\\Jedi Knight", {"C:\\Games", "C:\\"}, "C:\\Games"},
      {"C:\\Games\\Jedi Knight\\", {"C:\\Games"}, "C:\\Games"},
      {"C:\\Games\\Jedi Knight", {"C:\\"}, "C:\\"},
      {"\\\\server\\share\\games\\jk", {"\\\\server\\share"}, "\\\\server\\share"},
      // Nothing of it there (a drive not plugged in): the list's own fallback.
      {"Q:\\Games\\Jedi Knight", {}, "C:\\Fallback"},
      {"\\\\server\\share\\jk", {"\\\\server"}, "C:\\Fallback"},
      {"Jedi Knight", {}, "C:\\Fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    settings = TSettings{};
    settings.GameDir = c.stored;
    dialog.canShow = [&](const std::string& path) {
      return std::find(c.showable.begin(), c.showable.end(), path) != c.showable.end();
    };
    EXPECT_NO_THROW(Open().OnShow());
    EXPECT_EQ(dialog.directory, c.shown);
    EXPECT_EQ(accepted, std::nullopt);
  }
}

// --- the expansion's folder ----------------------------------------------------------

// What the user does with the expansion's folder: "clear" clicks Clear;
// anything else clicks Browse... and picks that folder in the picker, or
// cancels it when empty.
void ChooseExpansion(RecordingDialog& dialog, TConfigForm& form, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    if (step == "clear") {
      form.OnClick("BNExpansionClear");
    } else {
      dialog.folderPicked = step;
      form.OnClick("BNExpansionBrowse");
    }
  }
}

// The field opens on the expansion's folder where one is known and empty
// otherwise; Browse... opens the picker on the folder shown or, without one,
// on the game folder's parent (the game's own folder where it has none); a
// folder picked is shown, a picker cancelled changes nothing, Clear empties
// the field. OK hands back what the field shows last, as the expansion's
// folder or as none at all; Cancel hands back nothing.
TEST_F(ConfigFormTest, TheExpansionsFolderIsPickedOrClearedAndHandedBackByOK) {
  struct Case {
    const char* label;
    const char* known;  // the expansion's folder the dialog opens with; empty: none
    std::vector<std::string> steps;
    std::vector<std::string> pickerOpenedOn;
    const char* shown;  // the field at the end
    const char* gameDir = "D:\\Games\\JK";
  } const cases[] = {
      {"none known, nothing done", "", {}, {}, ""},
      {"a folder known, nothing done", "E:\\MotS", {}, {}, "E:\\MotS"},
      {"none known, one picked", "", {"F:\\Picked"}, {"D:\\Games"}, "F:\\Picked"},
      {"none known, the game at a drive's root", "", {"F:\\Picked"}, {"D:\\"}, "F:\\Picked", "D:\\"},
      {"a folder known, another picked", "E:\\MotS", {"F:\\Picked"}, {"E:\\MotS"}, "F:\\Picked"},
      {"a folder known, the picker cancelled", "E:\\MotS", {""}, {"E:\\MotS"}, "E:\\MotS"},
      {"a folder known, cleared", "E:\\MotS", {"clear"}, {}, ""},
      {"one picked, then cleared", "", {"F:\\Picked", "clear"}, {"D:\\Games"}, ""},
      {"cleared, then one picked", "E:\\MotS", {"clear", "F:\\Picked"}, {"D:\\Games"}, "F:\\Picked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* button : {"BNOK", "BNCancel"}) {
      SCOPED_TRACE(button);
      settings = TSettings{};
      settings.GameDir = c.gameDir;
      settings.HasExpansion = *c.known != '\0';
      if (settings.HasExpansion) settings.ExpansionDir = c.known;
      dialog.directory = c.gameDir;
      Open().OnShow();
      EXPECT_EQ(dialog.texts["EExpansionDir"], c.known);
      dialog.calls.clear();

      ChooseExpansion(dialog, *form, c.steps);
      EXPECT_EQ(dialog.texts["EExpansionDir"], c.shown);
      std::vector<std::string> opened;
      for (const std::string& call : dialog.calls) {
        if (call.rfind("ChooseFolder ", 0) == 0) opened.push_back(call.substr(13));
      }
      EXPECT_EQ(opened, c.pickerOpenedOn);

      form->OnClick(button);
      if (std::string(button) == "BNCancel") {
        EXPECT_EQ(accepted, std::nullopt);
        continue;
      }
      ASSERT_TRUE(accepted);
      const bool has = *c.shown != '\0';
      EXPECT_EQ(accepted->HasExpansion, has);
      EXPECT_EQ(accepted->ExpansionDirInUse(), c.shown);
      EXPECT_EQ(accepted->ExpansionGobPath(), has ? std::string(c.shown) + "\\Resource\\JKMRES.GOO" : "");
      // None is the record a start without one makes.
      EXPECT_EQ(accepted->ExpansionDir, has ? c.shown : kDefaultExpansionDir);
      EXPECT_EQ(accepted->GameDir, c.gameDir);
    }
  }
}

// What OK hands back, saved as the program saves its settings at its end,
// and loaded at the next start, where the search finds what it found at
// this one: a folder in use (stored, or found) and cleared leaves no
// expansion, by an empty MOTS_DIR that no start searches past; where none
// was in use, nothing is stored, so that a later install is found; a
// folder picked is stored.
TEST_F(ConfigFormTest, TheExpansionsFolderChosenIsWhatTheNextStartHas) {
  struct Case {
    const char* label;
    std::optional<std::string> stored;  // MOTS_DIR before
    std::vector<std::string> steps;
    std::optional<std::string> storedAfter;
    const char* found = "";  // what the search finds at every start
  } const cases[] = {
      {"stored, cleared", "E:\\MotS", {"clear"}, ""},
      {"stored, kept", "E:\\MotS", {}, "E:\\MotS"},
      {"stored, another picked", "E:\\MotS", {"F:\\Picked"}, "F:\\Picked"},
      {"none stored, nothing done", std::nullopt, {}, std::nullopt},
      {"none stored, one picked", std::nullopt, {"F:\\Picked"}, "F:\\Picked"},
      {"none stored, one picked and cleared", std::nullopt, {"F:\\Picked", "clear"}, std::nullopt},
      {"found, kept", std::nullopt, {}, "G:\\Found", "G:\\Found"},
      {"found, cleared", std::nullopt, {"clear"}, "", "G:\\Found"},
      {"stored, cleared, found", "E:\\MotS", {"clear"}, "", "G:\\Found"},
      {"cleared before, found, nothing done", "", {}, "", "G:\\Found"},
      {"cleared before, found, one picked", "", {"F:\\Picked"}, "F:\\Picked", "G:\\Found"},
  };
  const auto nothingFound = [] { return std::string(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryStore store;
    store.keyExists = true;
    store.values[kGameDirValueName] = "D:\\JK";
    if (c.stored) store.values[kExpansionDirValueName] = *c.stored;
    const std::string found = c.found;
    const auto search = [&found] { return found; };
    settings = LoadSettings(store, nothingFound, search);
    dialog.directory = settings.GameDir;
    Open().OnShow();
    ChooseExpansion(dialog, *form, c.steps);
    form->OnClick("BNOK");
    ASSERT_TRUE(accepted);
    SaveSettings(store, *accepted);

    const auto value = store.values.find(kExpansionDirValueName);
    EXPECT_EQ(value != store.values.end(), c.storedAfter.has_value());
    if (c.storedAfter && value != store.values.end()) {
      EXPECT_EQ(value->second, *c.storedAfter);
    }
    const TSettings next = LoadSettings(store, nothingFound, search);
    EXPECT_EQ(next.ExpansionDirInUse(), c.storedAfter.value_or(""));
    EXPECT_EQ(next, *accepted);
  }
}

// --- the character's group, on a cast read from archives written here --------------

using Names = std::vector<std::string>;

const Names kKyNodes = {"$$$DUMMY", "K_HIP", "K_TORSO", "K_HEAD", "K_LARM", "K_RARM"};
const Names kStNodes = {"$$$DUMMY", "ST_HIP", "ST_TORSO", "ST_HEAD", "ST_GUN"};

// A figure: one small mesh a node, every node under the first.
std::string Figure(const Names& nodes) {
  Model3do model;
  model.Materials = {"dflt.mat"};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    model.Meshes.push_back(
        {nodes[i] + "_M", {"0 0 0", "0.1 0 0", "0 0.1 0"}, {}, {"0 0x0000 4 3 3 0.0 3 0,0 1,0 2,0"}});
    model.Nodes.push_back({nodes[i], static_cast<int>(i), i == 0 ? -1 : 0});
  }
  return Build3do(model);
}

// An animation with a track for every node named.
std::string Moving(const Names& tracks) {
  Animation animation;
  animation.Frames = 10;
  animation.Fps = 15;
  for (const std::string& name : tracks) animation.Tracks.push_back({name, {{0}}});
  return BuildKey(animation);
}

const char* const kKy = "3do\\ky.3do";
const char* const kSt = "3do\\st.3do";
const char* const kKyFall = "3do\\key\\kyfall.key";
const char* const kKyWalk = "3do\\key\\kywalk.key";
const char* const kStFire = "3do\\key\\stfire.key";

class ConfigFormCastTest : public ConfigFormTest {
 protected:
  void SetUp() override {
    CloseAllContainers();
    // The game: two characters, two animations for the first and one for
    // the second (written out of order: the lists are by name and by fit).
    game.Write("Resource\\Res2.gob",
               BuildGob({{kSt, Figure(kStNodes)},
                         {kKyWalk, Moving(kKyNodes)},
                         {kStFire, Moving(kStNodes)},
                         {kKyFall, Moving(kKyNodes)},
                         {kKy, Figure(kKyNodes)}}));
    // Another folder, of the second character alone.
    other.Write("Resource\\Res2.gob", BuildGob({{kSt, Figure(kStNodes)}, {kStFire, Moving(kStNodes)}}));
    settings.GameDir = game.Path();
    dialog.directory = game.Path();
  }
  void TearDown() override {
    // The archives are let go of, so that their folders can be removed.
    form.reset();
    CloseAllContainers();
  }

  TempDir game, other, empty;
};

TEST_F(ConfigFormCastTest, TheStoredPairIsSelectedWhenTheDialogOpens) {
  struct Case {
    const char* character;
    const char* animation;
    bool tour;
    const char* selectedCharacter;
    const char* selectedAnimation;
    bool smooth = false;
  } const cases[] = {
      {kKy, kKyFall, false, kKy, kKyFall},
      {kSt, kStFire, true, kSt, kStFire},
      {kSt, kStFire, false, kSt, kStFire, true},
      {kKy, kKyWalk, false, kKy, kKyWalk},
      // Names as the archive compares them: without regard to case.
      {"3DO\\KY.3DO", "3do\\KEY\\KYWALK.KEY", false, kKy, kKyWalk},
      // Not in the cast: the default pair.
      {"3do\\gone.3do", "3do\\key\\gone.key", false, kKy, kKyFall},
      // An animation that does not fit the character: its best one.
      {kSt, kKyWalk, false, kSt, kStFire},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.character) + " " + c.animation);
    settings.CharacterMember = c.character;
    settings.AnimationMember = c.animation;
    settings.TourCast = c.tour;
    settings.Smooth = c.smooth;
    Open().OnShow();
    EXPECT_EQ(dialog.items["LBCharacters"], (Names{kKy, kSt}));
    EXPECT_EQ(dialog.Selected("LBCharacters"), c.selectedCharacter);
    EXPECT_EQ(dialog.Selected("LBAnimations"), c.selectedAnimation);
    EXPECT_EQ(dialog.Checked("CBTour"), c.tour);
    EXPECT_EQ(dialog.Checked("CBSmooth"), c.smooth);
  }
}

TEST_F(ConfigFormCastTest, ACharacterChosenListsItsOwnAnimations) {
  Open().OnShow();
  EXPECT_EQ(dialog.items["LBAnimations"], (Names{kKyFall, kKyWalk}));
  struct Step {
    const char* character;
    Names animations;
  } const steps[] = {{kSt, {kStFire}}, {kKy, {kKyFall, kKyWalk}}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.character);
    dialog.Pick(*form, "LBAnimations", dialog.items["LBAnimations"].back());
    dialog.Pick(*form, "LBCharacters", step.character);
    EXPECT_EQ(dialog.items["LBAnimations"], step.animations);
    EXPECT_EQ(dialog.Selected("LBAnimations"), step.animations.front());
  }
}

TEST_F(ConfigFormCastTest, ThePreviewPlaysThePairSelected) {
  const std::string gob = game.Path() + kGameGobSuffix + ">";
  Open().OnShow();
  EXPECT_EQ(dialog.previewControl, "PBPreview");
  EXPECT_EQ(dialog.Previewed(), gob + kKy + " | " + gob + kKyFall);
  dialog.Pick(*form, "LBAnimations", kKyWalk);
  EXPECT_EQ(dialog.Previewed(), gob + kKy + " | " + gob + kKyWalk);
  dialog.Pick(*form, "LBCharacters", kSt);
  EXPECT_EQ(dialog.Previewed(), gob + kSt + " | " + gob + kStFire);
  // A folder without the game: nothing to play.
  dialog.directory = empty.Path();
  form->OnDirectoryChange();
  EXPECT_EQ(dialog.Previewed(), " | ");
  // Back, with the character chosen before.
  dialog.directory = game.Path();
  form->OnDirectoryChange();
  EXPECT_EQ(dialog.Previewed(), gob + kKy + " | " + gob + kKyFall);
}

// The look: the box opens as stored, the preview draws in the look ticked
// as soon as it is ticked or cleared, OK stores it and Cancel does not.
TEST_F(ConfigFormCastTest, TheLookBoxOpensAsStoredSwitchesThePreviewAndIsStoredOnOK) {
  for (const TLook stored : {TLook::Flat, TLook::Game}) {
    SCOPED_TRACE(LookName(stored));
    settings.Look = stored;
    Open().OnShow();
    const auto* scene = dynamic_cast<const TScreenForm*>(dialog.preview.get());
    ASSERT_TRUE(scene);
    EXPECT_EQ(dialog.Checked("CBGameLook"), stored == TLook::Game);
    EXPECT_EQ(scene->Look(), stored);
    const TLook other = stored == TLook::Game ? TLook::Flat : TLook::Game;
    dialog.checked["CBGameLook"] = other == TLook::Game;
    form->OnSelect("CBGameLook");
    EXPECT_EQ(scene->Look(), other);
    EXPECT_EQ(settings.Look, stored);  // the preview's, not the settings'
    form->OnClick("BNCancel");
    EXPECT_FALSE(accepted);

    Open().OnShow();
    dialog.checked["CBGameLook"] = other == TLook::Game;
    form->OnSelect("CBGameLook");
    form->OnClick("BNOK");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Look, other);
    accepted.reset();
  }
}

TEST_F(ConfigFormCastTest, OKStoresThePairAndTheCheckBoxesWithTheFolder) {
  // Each box ticked alone, both off before: each is stored from its own box.
  struct Case {
    bool tour, smooth;
  } const cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("tour ") + (c.tour ? "on" : "off") + ", smooth " + (c.smooth ? "on" : "off"));
    settings.TourCast = false;
    settings.Smooth = false;
    Open().OnShow();
    dialog.Pick(*form, "LBCharacters", kKy);
    dialog.Pick(*form, "LBAnimations", kKyWalk);
    dialog.checked["CBTour"] = c.tour;
    dialog.checked["CBSmooth"] = c.smooth;

    form->OnClick("BNOK");

    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->GameDir, game.Path());
    EXPECT_EQ(accepted->CharacterMember, kKy);
    EXPECT_EQ(accepted->AnimationMember, kKyWalk);
    EXPECT_EQ(accepted->TourCast, c.tour);
    EXPECT_EQ(accepted->Smooth, c.smooth);
    EXPECT_EQ(accepted->ModelPath(), accepted->GameGobPath() + ">" + kKy);
    EXPECT_EQ(accepted->AnimationPath(), accepted->GameGobPath() + ">" + kKyWalk);
    EXPECT_EQ(dialog.calls.back(), "Close");
  }
}

TEST_F(ConfigFormCastTest, CancelAndTheCloseBoxStoreNothingChosen) {
  for (const char* control : {"BNCancel", ""}) {
    SCOPED_TRACE(control);
    settings.CharacterMember = kSt;
    settings.AnimationMember = kStFire;
    settings.TourCast = false;
    settings.Smooth = false;
    Open().OnShow();
    dialog.Pick(*form, "LBCharacters", kKy);
    dialog.Pick(*form, "LBAnimations", kKyWalk);
    dialog.checked["CBTour"] = true;
    dialog.checked["CBSmooth"] = true;
    dialog.directory = other.Path();
    form->OnDirectoryChange();

    if (*control) {
      form->OnClick(control);
    } else {
      form->OnClose();
    }

    EXPECT_EQ(accepted, std::nullopt);
  }
}

TEST_F(ConfigFormCastTest, AnotherFolderListsItsOwnCast) {
  Open().OnShow();
  dialog.Pick(*form, "LBCharacters", kSt);
  struct Step {
    std::string folder;
    Names characters, animations;
    const char* selected;
  } const steps[] = {
      // The character chosen stays chosen where the new cast has it.
      {other.Path(), {kSt}, {kStFire}, kSt},
      // No game there: nothing to choose.
      {empty.Path(), {}, {}, "-"},
      // Back to the game: the stored pair, as nothing was chosen in between.
      {game.Path(), {kKy, kSt}, {kKyFall, kKyWalk}, kKy},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.folder);
    dialog.directory = step.folder;
    form->OnDirectoryChange();
    EXPECT_EQ(dialog.items["LBCharacters"], step.characters);
    EXPECT_EQ(dialog.items["LBAnimations"], step.animations);
    EXPECT_EQ(dialog.Selected("LBCharacters"), step.selected);
  }
}

TEST_F(ConfigFormCastTest, AFolderWithoutACastKeepsTheStoredPair) {
  settings.CharacterMember = kSt;
  settings.AnimationMember = kStFire;
  settings.TourCast = true;
  settings.Smooth = true;
  settings.GameDir = empty.Path();
  Open().OnShow();
  EXPECT_EQ(dialog.items["LBCharacters"], Names{});
  form->OnClick("BNOK");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->GameDir, empty.Path());
  EXPECT_EQ(accepted->CharacterMember, kSt);
  EXPECT_EQ(accepted->AnimationMember, kStFire);
  EXPECT_TRUE(accepted->TourCast);
  EXPECT_TRUE(accepted->Smooth);
  EXPECT_EQ(accepted->ModelPath(), empty.Path() + "\\Resource\\Res2.gob>" + kSt);
}

// The expansion's folder, picked or opened with: its characters join the
// cast after their member and the expansion's title, and play in the
// preview from its archive; each character lists the animations of its own
// archive, the pairs a stored one can name (Ky not the expansion's leap);
// its levels join the levels. OK with one of its characters stores it by
// its members, as the game's are stored; the dialog opens on it again.
// Cleared, all of it goes.
TEST_F(ConfigFormCastTest, TheExpansionsCastAndLevelsAreListedWhileItsFolderIsShown) {
  const Names kMkNodes = {"$$$DUMMY", "MK_HIP", "MK_TORSO", "MK_HEAD"};
  const char* const kMk = "3do\\mk.3do";
  const char* const kMkWalk = "3do\\key\\mkwalk.key";
  const char* const kKyLeap = "3do\\key\\kyleap.key";
  TempDir mots;
  mots.Write("Resource\\JKMRES.GOO",
             BuildGob({{kMk, Figure(kMkNodes)}, {kMkWalk, Moving(kMkNodes)}, {kKyLeap, Moving(kKyNodes)}}));
  mots.Write("Episode\\jkl\\sith.jkl", "x");
  const std::string gameGob = game.Path() + kGameGobSuffix + ">";
  const std::string motsGob = mots.Path() + kExpansionGobSuffix + ">";
  const std::string mk = std::string(kMk) + " (Mysteries of the Sith)";
  const std::string mkWalk = std::string(kMkWalk) + " (Mysteries of the Sith)";
  const auto previewExpansion = [&] {
    const auto* scene = dynamic_cast<const TScreenForm*>(dialog.preview.get());
    return scene ? scene->Settings().ExpansionGobPath() : "no preview";
  };

  for (const bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "opened with it" : "picked");
    settings.HasExpansion = opened;
    if (opened) settings.ExpansionDir = mots.Path();
    Open().OnShow();
    if (!opened) {
      EXPECT_EQ(dialog.items["LBCharacters"], (Names{kKy, kSt}));
      EXPECT_EQ(dialog.items["LBLevels"], Names{});
      EXPECT_EQ(previewExpansion(), "");
      dialog.folderPicked = mots.Path();
      form->OnClick("BNExpansionBrowse");
    }
    EXPECT_EQ(dialog.items["LBCharacters"], (Names{kKy, mk, kSt}));
    EXPECT_EQ(dialog.Selected("LBCharacters"), kKy);
    EXPECT_EQ(dialog.items["LBAnimations"], (Names{kKyFall, kKyWalk}));
    EXPECT_EQ(dialog.items["LBLevels"], Names{"sith"});
    EXPECT_EQ(previewExpansion(), mots.Path() + kExpansionGobSuffix);
    EXPECT_EQ(dialog.Previewed(), gameGob + kKy + " | " + gameGob + kKyFall);

    dialog.Pick(*form, "LBCharacters", mk);
    EXPECT_EQ(dialog.items["LBAnimations"], Names{mkWalk});
    EXPECT_EQ(dialog.Previewed(), motsGob + kMk + " | " + motsGob + kMkWalk);

    form->OnClick("BNExpansionClear");
    EXPECT_EQ(dialog.items["LBCharacters"], (Names{kKy, kSt}));
    EXPECT_EQ(dialog.Selected("LBCharacters"), kKy);
    EXPECT_EQ(dialog.items["LBLevels"], Names{});
    EXPECT_EQ(previewExpansion(), "");
    EXPECT_EQ(dialog.Previewed(), gameGob + kKy + " | " + gameGob + kKyFall);

    // Back, and OK on the expansion's character: stored by its members.
    dialog.folderPicked = mots.Path();
    form->OnClick("BNExpansionBrowse");
    dialog.Pick(*form, "LBCharacters", mk);
    form->OnClick("BNOK");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->CharacterMember, kMk);
    EXPECT_EQ(accepted->AnimationMember, kMkWalk);
    EXPECT_EQ(accepted->ExpansionDirInUse(), mots.Path());
    form.reset();
    dialog.preview.reset();
    settings.CharacterMember = accepted->CharacterMember;
    settings.AnimationMember = accepted->AnimationMember;
    settings.HasExpansion = true;
    settings.ExpansionDir = mots.Path();
    Open().OnShow();
    EXPECT_EQ(dialog.Selected("LBCharacters"), mk);
    EXPECT_EQ(dialog.Selected("LBAnimations"), mkWalk);
    EXPECT_EQ(dialog.Previewed(), motsGob + kMk + " | " + motsGob + kMkWalk);
    form.reset();
    dialog.preview.reset();
    settings.CharacterMember = kDefaultCharacterMember;
    settings.AnimationMember = kDefaultAnimationMember;
    CloseAllContainers();
  }
}

// --- the scene's group, on levels listed from archives and loose files written here --

const char* const kNarShaddaMember = "jkl\\01narshadda.jkl";
const char* const kCanyonsMember = "jkl\\02canyons.jkl";

class ConfigFormSceneTest : public ConfigFormTest {
 protected:
  void SetUp() override {
    CloseAllContainers();
    // The index reads the archives' directories, not the levels inside.
    game.Write("Episode\\JK1.GOB", BuildGob({{kNarShaddaMember, "x"}, {kCanyonsMember, "x"}}));
    game.Write("Episode\\jkl\\mine.jkl", "x");
    other.Write("Episode\\Pack.gob", BuildGob({{"jkl\\arena.jkl", "x"}}));
    settings.GameDir = game.Path();
    dialog.directory = game.Path();
  }
  void TearDown() override {
    form.reset();
    CloseAllContainers();
  }
  std::string Archive() const { return game.Path() + "\\Episode\\JK1.GOB"; }
  std::string NarShadda() const { return Archive() + ">" + kNarShaddaMember; }
  std::string Canyons() const { return Archive() + ">" + kCanyonsMember; }
  std::string Loose() const { return game.Path() + "\\Episode\\jkl\\mine.jkl"; }
  // The scene the radio buttons show, or "-" when none or more than one is ticked.
  std::string SceneShown() const {
    std::string shown;
    for (const char* button : {"RBSceneCharacter", "RBSceneLevel", "RBSceneLevels"}) {
      if (dialog.Checked(button)) shown += shown.empty() ? button : "+";
    }
    return shown.empty() || shown.find('+') != std::string::npos ? "-" : shown;
  }
  std::string Described() const {
    const auto text = [&](const char* label) {
      const auto it = dialog.texts.find(label);
      return it == dialog.texts.end() ? std::string("?") : it->second;
    };
    return text("LLevelName") + " | " + text("LLevelArchive") + " | " + text("LLevelMember");
  }

  TempDir game, other;
};

TEST_F(ConfigFormSceneTest, TheStoredSceneIsShownWhenTheDialogOpens) {
  struct Case {
    TSceneKind scene;
    std::string level;
    bool levelCharacter;
    const char* button;
    const char* selected;
    std::string described;
  } const cases[] = {
      {TSceneKind::Character, "", false, "RBSceneCharacter", "-", "None chosen: the first level |  | "},
      {TSceneKind::Level, NarShadda(), true, "RBSceneLevel", "01narshadda",
       "01narshadda | Archive: JK1.GOB | Member: jkl\\01narshadda.jkl"},
      // Paths as the file system compares them on Windows: without regard to case.
      {TSceneKind::Levels, Archive() + ">JKL\\02CANYONS.JKL", false, "RBSceneLevels", "02canyons",
       "02canyons | Archive: JK1.GOB | Member: jkl\\02canyons.jkl"},
      {TSceneKind::Level, Loose(), false, "RBSceneLevel", "mine", "mine | A loose file | File: mine.jkl"},
      // A level the folder does not hold: none selected, and said so.
      {TSceneKind::Level, "D:\\Elsewhere\\x.jkl", false, "RBSceneLevel", "-",
       "Not in this folder: | D:\\Elsewhere\\x.jkl | "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    settings.Scene = c.scene;
    settings.Level = c.level;
    settings.LevelCharacter = c.levelCharacter;
    Open().OnShow();
    // The episode's archives first, then the loose levels.
    EXPECT_EQ(dialog.items["LBLevels"], (Names{"01narshadda", "02canyons", "mine"}));
    EXPECT_EQ(dialog.Selected("LBLevels"), c.selected);
    EXPECT_EQ(SceneShown(), c.button);
    EXPECT_EQ(dialog.Checked("CBLevelCharacter"), c.levelCharacter);
    EXPECT_EQ(Described(), c.described);
  }
}

TEST_F(ConfigFormSceneTest, OKStoresTheSceneTheLevelAndTheCharacterInIt) {
  struct Case {
    const char* button;
    const char* level;  // picked in the list; "" for none
    bool levelCharacter;
    TSceneKind scene;
    std::string stored;
  } const cases[] = {
      {"RBSceneLevel", "02canyons", true, TSceneKind::Level, Canyons()},
      {"RBSceneLevels", "mine", false, TSceneKind::Levels, Loose()},
      {"RBSceneCharacter", "01narshadda", true, TSceneKind::Character, NarShadda()},
      // Nothing picked: the stored level stays.
      {"RBSceneLevel", "", false, TSceneKind::Level, "stored.jkl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + c.level);
    settings.Scene = TSceneKind::Character;
    settings.Level = "stored.jkl";
    settings.LevelCharacter = !c.levelCharacter;
    Open().OnShow();
    // The user's click on a radio button clears the others, as the platform's buttons do.
    for (const char* button : {"RBSceneCharacter", "RBSceneLevel", "RBSceneLevels"}) {
      dialog.checked[button] = std::string(button) == c.button;
    }
    if (*c.level) dialog.Pick(*form, "LBLevels", c.level);
    dialog.checked["CBLevelCharacter"] = c.levelCharacter;

    form->OnClick("BNOK");

    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->Scene, c.scene);
    EXPECT_EQ(accepted->Level, c.stored);
    EXPECT_EQ(accepted->LevelCharacter, c.levelCharacter);
    // The rest of the record as it was.
    EXPECT_EQ(accepted->GameDir, game.Path());
    EXPECT_EQ(accepted->CharacterMember, settings.CharacterMember);
    EXPECT_EQ(dialog.calls.back(), "Close");
  }
}

TEST_F(ConfigFormSceneTest, CancelAndTheCloseBoxStoreNoSceneChosen) {
  for (const char* control : {"BNCancel", ""}) {
    SCOPED_TRACE(control);
    settings.Scene = TSceneKind::Levels;
    settings.Level = NarShadda();
    settings.LevelCharacter = false;
    Open().OnShow();
    dialog.checked["RBSceneLevels"] = false;
    dialog.checked["RBSceneLevel"] = true;
    dialog.Pick(*form, "LBLevels", "02canyons");
    dialog.checked["CBLevelCharacter"] = true;
    if (*control) {
      form->OnClick(control);
    } else {
      form->OnClose();
    }
    EXPECT_EQ(accepted, std::nullopt);
  }
}

TEST_F(ConfigFormSceneTest, ALevelPickedIsDescribedAndAnotherFolderListsItsOwnLevels) {
  settings.Level = NarShadda();
  Open().OnShow();
  dialog.Pick(*form, "LBLevels", "mine");
  EXPECT_EQ(Described(), "mine | A loose file | File: mine.jkl");
  struct Step {
    std::string folder;
    Names levels;
    const char* selected;
    std::string described;
  } const steps[] = {
      {other.Path(), {"arena"}, "-", "Not in this folder: | " + NarShadda() + " | "},
      // Back: the stored level again, since the one picked was lost on the way.
      {game.Path(), {"01narshadda", "02canyons", "mine"}, "01narshadda",
       "01narshadda | Archive: JK1.GOB | Member: jkl\\01narshadda.jkl"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.folder);
    dialog.directory = step.folder;
    form->OnDirectoryChange();
    EXPECT_EQ(dialog.items["LBLevels"], step.levels);
    EXPECT_EQ(dialog.Selected("LBLevels"), step.selected);
    EXPECT_EQ(Described(), step.described);
  }
  // A level picked stays picked through a change to a folder that holds it too.
  dialog.Pick(*form, "LBLevels", "02canyons");
  form->OnDirectoryChange();
  EXPECT_EQ(dialog.Selected("LBLevels"), "02canyons");
  form->OnClick("BNOK");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->Level, Canyons());
}

// The preview flies through the level chosen: a level picked, or one level
// or every level in turn ticked while a level is selected; the character,
// or a character or an animation picked, plays the pair again.
TEST_F(ConfigFormSceneTest, ThePreviewFliesThroughTheLevelChosen) {
  game.Write("Resource\\Res2.gob", BuildGob({{kKy, Figure(kKyNodes)}, {kKyFall, Moving(kKyNodes)}}));
  const std::string gob = game.Path() + kGameGobSuffix + ">";
  const std::string pair = gob + kKy + " | " + gob + kKyFall;
  // What the user does, as the platform reports it: a radio button ticked
  // clears the others.
  const auto tick = [&](const char* button) {
    for (const char* other : {"RBSceneCharacter", "RBSceneLevel", "RBSceneLevels"}) {
      dialog.checked[other] = std::string(other) == button;
    }
    form->OnSelect(button);
  };
  const auto folder = [&](const std::string& path) {
    dialog.directory = path;
    form->OnDirectoryChange();
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string previewed;
  } const steps[] = {
      {"opened on the character scene", [] {}, pair},
      {"a level picked", [&] { dialog.Pick(*form, "LBLevels", "02canyons"); }, "level " + Canyons()},
      {"the character ticked", [&] { tick("RBSceneCharacter"); }, pair},
      {"every level in turn ticked", [&] { tick("RBSceneLevels"); }, "level " + Canyons()},
      {"one level ticked", [&] { tick("RBSceneLevel"); }, "level " + Canyons()},
      {"an animation picked", [&] { dialog.Pick(*form, "LBAnimations", kKyFall); }, pair},
      // The scene ticked already, clicked again: the level once more.
      {"the same scene ticked again", [&] { tick("RBSceneLevel"); }, "level " + Canyons()},
      {"a character picked", [&] { dialog.Pick(*form, "LBCharacters", kKy); }, pair},
      {"another level picked", [&] { dialog.Pick(*form, "LBLevels", "mine"); }, "level " + Loose()},
      // A folder without the level (nor a cast): nothing selected to play.
      {"another folder", [&] { folder(other.Path()); }, " | "},
      // Back: the stored level selected again, and flown through.
      {"the game's folder again", [&] { folder(game.Path()); }, "level " + NarShadda()},
  };
  settings.Scene = TSceneKind::Character;
  settings.Level = NarShadda();
  Open().OnShow();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(dialog.Previewed(), step.previewed);
  }
  const auto* scene = dynamic_cast<const TScreenForm*>(dialog.preview.get());
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->Pinned().LevelGameDir(), game.Path());
  // The settings the preview was made with, and those OK stores, are not the preview's.
  EXPECT_EQ(scene->Settings().Level, NarShadda());
  EXPECT_EQ(scene->Settings().Scene, TSceneKind::Character);
  form->OnClick("BNOK");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->Scene, TSceneKind::Level);
  EXPECT_EQ(accepted->Level, NarShadda());
}

// Opened on a level scene, the preview flies through the stored level where
// the folder lists it, and plays the pair where it does not.
TEST_F(ConfigFormSceneTest, ThePreviewOpensOnTheStoredLevelScene) {
  const struct {
    TSceneKind scene;
    std::string level;
    std::string previewed;
  } cases[] = {
      {TSceneKind::Level, Canyons(), "level " + Canyons()},
      {TSceneKind::Levels, Loose(), "level " + Loose()},
      {TSceneKind::Levels, "D:\\Elsewhere\\x.jkl", " | "},
      {TSceneKind::Level, "", " | "},
      {TSceneKind::Character, Canyons(), " | "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    settings.Scene = c.scene;
    settings.Level = c.level;
    Open().OnShow();
    EXPECT_EQ(dialog.Previewed(), c.previewed);
  }
}

TEST(ConfigFormDesign, TheSceneGroupLiesBesideTheCharactersGroup) {
  const TFormDesign form = ConfigFormDesign(0);
  const auto scene = std::find_if(form.Controls.begin(), form.Controls.end(),
                                  [](const TControlDesign& c) { return c.Name == "GroupBoxScene"; });
  ASSERT_NE(scene, form.Controls.end());
  for (const TControlDesign& c : form.Controls) {
    if (!c.Parent.empty() || c.Name == scene->Name) continue;
    SCOPED_TRACE(c.Name);
    // To its left, or in the strip under it all.
    EXPECT_TRUE(c.Left + c.Width <= scene->Left || c.Top >= scene->Top + scene->Height);
  }
  EXPECT_LE(scene->Left + scene->Width, form.ClientWidth);
}

TEST(ConfigFormDesign, TheCharactersGroupLiesInTheFormBesideTheRest) {
  // Every control inside the client area, and the new group clear of every
  // control that was there before it.
  const TFormDesign form = ConfigFormDesign(0);
  const auto cast = std::find_if(form.Controls.begin(), form.Controls.end(),
                                 [](const TControlDesign& c) { return c.Name == "GroupBoxCast"; });
  ASSERT_NE(cast, form.Controls.end());
  for (const TControlDesign& c : form.Controls) {
    SCOPED_TRACE(c.Name);
    const TControlPlace place = FormPosition(form, c);
    EXPECT_GE(place.Left, 0);
    EXPECT_GE(place.Top, 0);
    EXPECT_LE(place.Left + c.Width, form.ClientWidth);
    EXPECT_LE(place.Top + c.Height, form.ClientHeight);
    if (c.Parent.empty() && c.Name != cast->Name) {
      const bool apart = place.Left + c.Width <= cast->Left || cast->Left + cast->Width <= place.Left ||
                         place.Top + c.Height <= cast->Top || cast->Top + cast->Height <= place.Top;
      EXPECT_TRUE(apart);
    }
  }
}

TEST(ConfigFormDesign, NoTwoControlsOfOneParentOverlap) {
  // A control laid over another of its group hides it, and takes the clicks
  // meant for it.
  const TFormDesign form = ConfigFormDesign(0);
  for (std::size_t i = 0; i < form.Controls.size(); ++i) {
    for (std::size_t j = i + 1; j < form.Controls.size(); ++j) {
      const TControlDesign& a = form.Controls[i];
      const TControlDesign& b = form.Controls[j];
      if (a.Parent != b.Parent) continue;
      const bool apart = a.Left + a.Width <= b.Left || b.Left + b.Width <= a.Left || a.Top + a.Height <= b.Top ||
                         b.Top + b.Height <= a.Top;
      EXPECT_TRUE(apart) << a.Name << " and " << b.Name;
    }
  }
}

TEST(ConfigFormDesign, EveryControlHasItsPlaceCaptionAndTabOrder) {
  const TFormDesign form = ConfigFormDesign(0);
  EXPECT_EQ(form.Caption, "Configuration");
  // Grown to the right for the character's group and the scene's, and down
  // for the expansion's folder; the rest keeps its places.
  EXPECT_EQ(form.ClientWidth, 923);
  EXPECT_EQ(form.ClientHeight, 361);
  EXPECT_EQ(form.Font.Name, "MS Sans Serif");
  EXPECT_EQ(form.Font.Height, -11);
  EXPECT_EQ(form.Owner, 0u);

  using K = TControlKind;
  struct Expected {
    const char* name;
    TControlKind kind;
    const char* parent;
    std::int32_t left, top, width, height;
    const char* caption;
    std::int32_t tabOrder;
  } const expected[] = {
      {"BNOK", K::Button, "", 205, 250, 66, 20, "&OK", 0},
      {"BNCancel", K::Button, "", 205, 280, 66, 20, "&Cancel", 1},
      {"GroupBox3", K::GroupBox, "", 5, 0, 271, 131, "", 2},
      {"Label1", K::Label, "GroupBox3", 20, 10, 232, 25, "MORVANE SCREEN SAVER", -1},
      {"Label4", K::Label, "GroupBox3", 65, 35, 135, 13, "Version 0.1 (very, very beta!)", -1},
      {"Label2", K::Label, "GroupBox3", 15, 55, 242, 13, kConfigCredits, -1},
      {"Label3", K::Label, "GroupBox3", 70, 70, 31, 13, "Email :", -1},
      {"LEmail", K::Label, "GroupBox3", 105, 70, 89, 13, "saver@example.org", -1},
      {"Label6", K::Label, "GroupBox3", 20, 95, 234, 13, kConfigThanksSaverCode, -1},
      {"Label5", K::Label, "GroupBox3", 5, 110, 260, 13, kConfigThanksCommunity, -1},
      {"GroupBox2", K::GroupBox, "", 5, 150, 186, 151, "Jedi Knight Directory", 3},
      {"DriveComboBox1", K::DriveBox, "GroupBox2", 10, 20, 166, 19, "", 1},
      {"DLBJK", K::DirectoryList, "GroupBox2", 10, 45, 166, 96, "", 0},
      {"GroupBoxCast", K::GroupBox, "", 281, 0, 372, 301, "Character", 4},
      {"LCharacters", K::Label, "GroupBoxCast", 10, 16, 120, 13, "Characters:", -1},
      {"LBCharacters", K::ListBox, "GroupBoxCast", 10, 31, 185, 108, "", 0},
      {"LAnimations", K::Label, "GroupBoxCast", 10, 145, 120, 13, "Animations:", -1},
      {"LBAnimations", K::ListBox, "GroupBoxCast", 10, 160, 185, 108, "", 1},
      {"CBTour", K::CheckBox, "GroupBoxCast", 10, 276, 185, 17, "Tour the whole cast", 2},
      {"CBSmooth", K::CheckBox, "GroupBoxCast", 205, 276, 157, 17, "Smooth motion", 3},
      {"CBGameLook", K::CheckBox, "GroupBoxCast", 205, 155, 157, 17, "The game's own look", 4},
      {"LPreview", K::Label, "GroupBoxCast", 205, 16, 120, 13, "Preview:", -1},
      {"PBPreview", K::Preview, "GroupBoxCast", 205, 31, 157, 118, "", -1},
      {"GroupBoxScene", K::GroupBox, "", 658, 0, 260, 301, "Scene", 5},
      {"RBSceneCharacter", K::RadioButton, "GroupBoxScene", 10, 16, 240, 17, "The character", 0},
      {"RBSceneLevel", K::RadioButton, "GroupBoxScene", 10, 34, 240, 17, "One level", 1},
      {"RBSceneLevels", K::RadioButton, "GroupBoxScene", 10, 52, 240, 17, "Every level in turn", 2},
      {"LLevels", K::Label, "GroupBoxScene", 10, 74, 120, 13, "Levels:", -1},
      {"LBLevels", K::ListBox, "GroupBoxScene", 10, 89, 240, 108, "", 3},
      {"LLevel", K::Label, "GroupBoxScene", 10, 203, 120, 13, "Level selected:", -1},
      {"LLevelName", K::Label, "GroupBoxScene", 10, 218, 240, 13, "", -1},
      {"LLevelArchive", K::Label, "GroupBoxScene", 10, 233, 240, 13, "", -1},
      {"LLevelMember", K::Label, "GroupBoxScene", 10, 248, 240, 13, "", -1},
      {"CBLevelCharacter", K::CheckBox, "GroupBoxScene", 10, 276, 240, 17, "A character in the level", 4},
      {"GroupBoxExpansion", K::GroupBox, "", 5, 306, 913, 45, "Mysteries of the Sith (optional)", 6},
      {"EExpansionDir", K::Edit, "GroupBoxExpansion", 10, 16, 741, 20, "", 0},
      {"BNExpansionBrowse", K::Button, "GroupBoxExpansion", 761, 16, 66, 20, "&Browse...", 1},
      {"BNExpansionClear", K::Button, "GroupBoxExpansion", 837, 16, 66, 20, "C&lear", 2},
  };
  ASSERT_EQ(form.Controls.size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const auto it = std::find_if(form.Controls.begin(), form.Controls.end(),
                                 [&](const TControlDesign& c) { return c.Name == e.name; });
    ASSERT_NE(it, form.Controls.end());
    EXPECT_EQ(it->Kind, e.kind);
    EXPECT_EQ(it->Parent, e.parent);
    EXPECT_EQ(it->Left, e.left);
    EXPECT_EQ(it->Top, e.top);
    EXPECT_EQ(it->Width, e.width);
    EXPECT_EQ(it->Height, e.height);
    EXPECT_EQ(it->Caption, e.caption);
    EXPECT_EQ(it->TabOrder, e.tabOrder);
    // Only the buttons and the address answer clicks; only the address shows a hand.
    const bool clickable = e.kind == K::Button || it->Name == "LEmail";
    EXPECT_EQ(it->Clickable, clickable);
    EXPECT_EQ(it->HandCursor, it->Name == "LEmail");
  }
}

TEST(ConfigFormDesign, TheBannerAndTheAddressHaveFontsOfTheirOwn) {
  const TFormDesign form = ConfigFormDesign(0);
  struct Case {
    const char* name;
    const char* face;
    std::int32_t height;
    std::uint32_t colour;
    bool ansi;
  } const cases[] = {
      {"Label1", "Galactican", -21, 0x00FF0000, true},
      {"LEmail", "MS Sans Serif", -11, 0x00FF0000, false},
      {"Label4", "", 0, 0, false},  // the form's font
      {"BNOK", "", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto it = std::find_if(form.Controls.begin(), form.Controls.end(),
                                 [&](const TControlDesign& control) { return control.Name == c.name; });
    ASSERT_NE(it, form.Controls.end());
    EXPECT_EQ(it->Font.Name, c.face);
    EXPECT_EQ(it->Font.Height, c.height);
    EXPECT_EQ(it->Font.Colour, c.colour);
    EXPECT_EQ(it->Font.AnsiCharset, c.ansi);
  }
  const auto list = std::find_if(form.Controls.begin(), form.Controls.end(),
                                 [](const TControlDesign& control) { return control.Name == "DLBJK"; });
  EXPECT_EQ(list->ItemHeight, 16);
}

TEST(ConfigFormDesign, ControlsAreMadeInTabOrderWithinTheirGroupBoxes) {
  const TFormDesign form = ConfigFormDesign(0);
  std::vector<std::string> names;
  for (const std::size_t i : CreationOrder(form)) names.push_back(form.Controls[i].Name);
  const std::vector<std::string> expected = {"BNOK",   "BNCancel", "GroupBox3", "Label1",    "Label4",
                                             "Label2", "Label3",   "LEmail",    "Label6",    "Label5",
                                             "GroupBox2", "DLBJK", "DriveComboBox1", "GroupBoxCast",
                                             "LBCharacters", "LBAnimations", "CBTour", "CBSmooth", "CBGameLook", "LCharacters",
                                             "LAnimations", "LPreview", "PBPreview", "GroupBoxScene",
                                             "RBSceneCharacter", "RBSceneLevel", "RBSceneLevels", "LBLevels",
                                             "CBLevelCharacter", "LLevels", "LLevel", "LLevelName",
                                             "LLevelArchive", "LLevelMember", "GroupBoxExpansion", "EExpansionDir",
                                             "BNExpansionBrowse", "BNExpansionClear"};
  EXPECT_EQ(names, expected);
}

TEST(ConfigFormDesign, ControlsSitInTheFormWhereTheirGroupBoxesPutThem) {
  const TFormDesign form = ConfigFormDesign(0);
  struct Case {
    const char* name;
    std::int32_t left, top;
  } const cases[] = {
      {"BNOK", 205, 250}, {"GroupBox3", 5, 0},        {"Label1", 25, 10},
      {"LEmail", 110, 70}, {"DriveComboBox1", 15, 170}, {"DLBJK", 15, 195},
      {"GroupBoxCast", 281, 0}, {"LBCharacters", 291, 31}, {"LBAnimations", 291, 160}, {"CBTour", 291, 276},
      {"CBSmooth", 486, 276}, {"PBPreview", 486, 31},
      {"GroupBoxScene", 658, 0}, {"RBSceneCharacter", 668, 16}, {"LBLevels", 668, 89}, {"CBLevelCharacter", 668, 276},
      {"GroupBoxExpansion", 5, 306}, {"EExpansionDir", 15, 322}, {"BNExpansionBrowse", 766, 322},
      {"BNExpansionClear", 842, 322},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto it = std::find_if(form.Controls.begin(), form.Controls.end(),
                                 [&](const TControlDesign& control) { return control.Name == c.name; });
    ASSERT_NE(it, form.Controls.end());
    const TControlPlace place = FormPosition(form, *it);
    EXPECT_EQ(place.Left, c.left);
    EXPECT_EQ(place.Top, c.top);
  }
}

TEST(ConfigFormDesign, CreationOrderAndPlacesHoldForAnyDesign) {
  // Nested group boxes, controls without a tab order after those with one,
  // and parents that run in a circle (placed as far as the circle allows).
  TFormDesign form;
  auto add = [&](const char* name, const char* parent, std::int32_t tabOrder, TControlKind kind) {
    TControlDesign c;
    c.Name = name;
    c.Parent = parent;
    c.TabOrder = tabOrder;
    c.Kind = kind;
    c.Left = 1;
    c.Top = 10;
    form.Controls.push_back(c);
  };
  add("label", "", -1, TControlKind::Label);
  add("outer", "", 1, TControlKind::GroupBox);
  add("first", "", 0, TControlKind::Button);
  add("inner", "outer", 0, TControlKind::GroupBox);
  add("deep", "inner", 0, TControlKind::Button);
  add("loopA", "loopB", -1, TControlKind::GroupBox);
  add("loopB", "loopA", -1, TControlKind::GroupBox);
  std::vector<std::string> names;
  for (const std::size_t i : CreationOrder(form)) names.push_back(form.Controls[i].Name);
  // The circle hangs from no form control, so it is not made at all.
  EXPECT_EQ(names, (std::vector<std::string>{"first", "outer", "inner", "deep", "label"}));
  EXPECT_EQ(FormPosition(form, form.Controls[4]).Left, 3);
  EXPECT_EQ(FormPosition(form, form.Controls[4]).Top, 30);
  EXPECT_GE(FormPosition(form, form.Controls[5]).Left, 1);  // ends
}

}  // namespace
