#include "saver/ConfigForm.h"

#include "core/GlobalVars.h"

namespace {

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

}  // namespace

TFormDesign ConfigFormDesign(std::uintptr_t owner) {
  using K = TControlKind;
  TFormDesign form;
  form.Caption = "Configuration";
  form.ClientWidth = 281;
  form.ClientHeight = 311;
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
  };
  return form;
}

std::string ContactLink() { return std::string("mailto:") + kContactAddress; }

void TConfigForm::FormCreate() {
  if (ParentWindow != 0) dialog_.EnableWindow(ParentWindow, false);
}

void TConfigForm::FormShow() { dialog_.SetDirectory(GameDir); }

void TConfigForm::BNOKClick() {
  GameDir = dialog_.Directory();
  // The same derived paths start-up builds: the archive under the folder,
  // no expansion archive, the model and the animation inside the archive.
  RebuildGamePaths();
  dialog_.Close();
}

void TConfigForm::BNCancelClick() { dialog_.Close(); }

void TConfigForm::LEmailClick() { dialog_.OpenDocument(ContactLink()); }

void TConfigForm::FormClose() {
  if (ParentWindow != 0) {
    dialog_.EnableWindow(ParentWindow, true);
    dialog_.SetForegroundWindow(ParentWindow);
  }
}

void TConfigForm::OnClick(const std::string& control) {
  if (control == "BNOK") {
    BNOKClick();
  } else if (control == "BNCancel") {
    BNCancelClick();
  } else if (control == "LEmail") {
    LEmailClick();
  }
}
