#include "saver/ConfigForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/Errors.h"
#include "core/GlobalVars.h"

namespace {

// A dialog that records what the handlers ask of it, in order.
class RecordingDialog : public TConfigDialog {
 public:
  std::string directory = "C:\\Current";
  bool failSetDirectory = false;
  std::vector<std::string> calls;
  std::string gameDirAtClose;

  std::string Directory() const override { return directory; }
  void SetDirectory(const std::string& path) override {
    calls.push_back("SetDirectory " + path);
    if (failSetDirectory) throw EInOutError(3, "Cannot open the folder \"" + path + "\"");
    directory = path;
  }
  void Close() override {
    calls.push_back("Close");
    gameDirAtClose = GameDir;
  }
  void EnableWindow(std::uintptr_t window, bool enable) override {
    calls.push_back("EnableWindow " + std::to_string(window) + (enable ? " on" : " off"));
  }
  void SetForegroundWindow(std::uintptr_t window) override {
    calls.push_back("SetForegroundWindow " + std::to_string(window));
  }
  void OpenDocument(const std::string& document) override { calls.push_back("OpenDocument " + document); }
};

struct Settings {
  std::string gameDir, expansionDir, gameGob, expansionGob, model, animation, modelRoot;
  bool operator==(const Settings&) const = default;
};

Settings Current() {
  return {GameDir, ExpansionDir, GameGobPath, ExpansionGobPath, ModelPath, AnimationPath, ModelRootDir};
}

class ConfigFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVarsStartup();
    ParentWindow = 0;
  }
  void TearDown() override { ParentWindow = 0; }

  RecordingDialog dialog;
  TConfigForm form{dialog};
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
    GlobalVarsStartup();
    ASSERT_FALSE(ExpansionGobPath.empty());
    const std::string expansionDir = ExpansionDir;
    dialog.calls.clear();
    dialog.directory = c.directory;

    form.OnClick("BNOK");

    EXPECT_EQ(GameDir, c.directory);
    EXPECT_EQ(GameGobPath, c.gameGob);
    EXPECT_EQ(ExpansionGobPath, "");
    EXPECT_EQ(ModelPath, std::string(c.gameGob) + ">3do\\ky.3do");
    EXPECT_EQ(AnimationPath, std::string(c.gameGob) + ">3do\\key\\kyfall.key");
    EXPECT_EQ(ExpansionDir, expansionDir);
    EXPECT_EQ(ModelRootDir, "");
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
    GlobalVarsStartup();
    GameDir = "E:\\Stored";
    const Settings before = Current();
    dialog.calls.clear();
    dialog.directory = "D:\\Elsewhere";

    form.OnClick(c.control);

    EXPECT_EQ(Current(), before);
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
    ParentWindow = c.parent;
    EXPECT_EQ(ConfigFormDesign(ParentWindow).Owner, c.parent);
    dialog.calls.clear();
    form.OnCreate();
    EXPECT_EQ(dialog.calls, c.onCreate);
    // OK, Cancel and the close box all end in OnClose.
    dialog.calls.clear();
    form.OnClose();
    EXPECT_EQ(dialog.calls, c.onClose);
  }
}

TEST_F(ConfigFormTest, TheListStartsOnTheGameFolder) {
  GameDir = "D:\\Games\\JK";
  form.OnShow();
  EXPECT_EQ(dialog.calls, std::vector<std::string>{"SetDirectory D:\\Games\\JK"});
  EXPECT_EQ(dialog.directory, "D:\\Games\\JK");
}

TEST_F(ConfigFormTest, AGameFolderTheListCannotShowIsReportedAndKept) {
  // The error goes to the dialog's standard error box; the setting stays
  // until OK stores whatever the list fell back to.
  dialog.failSetDirectory = true;
  const Settings before = Current();
  EXPECT_THROW(form.OnShow(), EInOutError);
  EXPECT_EQ(Current(), before);
}

TEST(ConfigFormDesign, EveryControlHasItsPlaceCaptionAndTabOrder) {
  const TFormDesign form = ConfigFormDesign(0);
  EXPECT_EQ(form.Caption, "Configuration");
  EXPECT_EQ(form.ClientWidth, 281);
  EXPECT_EQ(form.ClientHeight, 311);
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
                                             "GroupBox2", "DLBJK", "DriveComboBox1"};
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
