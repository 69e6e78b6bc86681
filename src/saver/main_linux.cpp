// The Linux program's start and end: the command line is read first (help
// and usage errors end it before anything starts), then the units start in
// order, the main routine does what the command line chose, and the units
// shut down in reverse order, the settings being saved at every normal end.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/Errors.h"
#include "core/GlobalVars.h"
#include "files/ResourceLookup.h"
#include "platform/FileSystem.h"
#include "platform/Foreground.h"
#include "platform/SaverWindow.h"
#include "platform/SettingsStore.h"
#include "platform/posix/FileSettingsStore.h"
#include "platform/x11/X11SaverWindow.h"
#include "render/Renderer.h"
#include "saver/LinuxCommandLine.h"
#include "saver/StartupSettings.h"
#include "scene/SceneDriver.h"

namespace {

const char kTitle[] = "Morvane Screen Saver";

std::unique_ptr<TSaverWindowEvents> MakeScreenForm(TSaverWindow& window) {
  return std::make_unique<TScreenForm>(window, SettingsFromGlobals());
}

// The folder as the saver will look it up on later runs, from wherever they
// start (XScreenSaver starts its hacks in its own folder): absolute, without
// a trailing slash, since the archive's path is joined on with a backslash.
// "." and ".." are taken out as written; symbolic links are kept, so that the
// folder reads as the user named it.
std::string AbsoluteFolder(std::string folder) {
  if (folder[0] != '/') {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (!error) folder = current.string() + "/" + folder;
  }
  folder = std::filesystem::path(folder).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

TX11SaverWindowOptions WindowOptionsFor(const TLinuxCommandLine& commandLine) {
  TX11SaverWindowOptions options;
  options.FrameLimit = commandLine.Frames;
  switch (commandLine.Place) {
    case TSaverPlace::FullScreen:
      options.Kind = TX11SaverWindowOptions::TKind::FullScreen;
      break;
    case TSaverPlace::Window:
      options.Kind = TX11SaverWindowOptions::TKind::Normal;
      break;
    case TSaverPlace::GivenWindow:
      options.Kind = TX11SaverWindowOptions::TKind::Given;
      options.WindowId = commandLine.WindowId;
      break;
  }
  return options;
}

void PrintConfigureHelp() {
  std::printf(
      "%s has these settings: the Jedi Knight folder, the one that holds\n"
      "Resource/Res2.gob; the character shown and the animation it plays, members\n"
      "of that archive; whether it tours the whole cast; and whether it moves\n"
      "smoothly. They are kept in %s\n"
      "as JK_DIR=..., CHARACTER=..., ANIMATION=..., TOUR=... and SMOOTH=...\n"
      "\n"
      "Set them with:\n"
      "  morvane --game-dir /path/to/JediKnight\n"
      "  morvane --character 3do/ky.3do --animation 3do/key/kyfall.key --tour --smooth\n"
      "or, under XScreenSaver, in the screen saver's settings (morvane.xml, a\n"
      "folder chooser, the two member paths and two check boxes).\n"
      "\n"
      "Now:\n"
      "  game folder: %s\n"
      "  model:       %s\n"
      "  animation:   %s\n"
      "  tour:        %s\n"
      "  smooth:      %s\n",
      kTitle, DefaultSettingsPath().c_str(), GameDir.c_str(), ModelPath.c_str(), AnimationPath.c_str(),
      TourCast ? "on" : "off", Smooth ? "on" : "off");
}

void PrintStoredSettings() {
  std::printf("Game folder: %s\nCharacter:   %s\nAnimation:   %s\nTour:        %s\nSmooth:      %s\nStored in %s\n",
              GameDir.c_str(), CharacterMember.c_str(), AnimationMember.c_str(), TourCast ? "on" : "off",
              Smooth ? "on" : "off", DefaultSettingsPath().c_str());
  if (!FileExists(GameGobPath)) {
    std::fprintf(stderr, "%s: note: there is no Resource/Res2.gob in %s yet; the saver needs it\n", kTitle,
                 GameDir.c_str());
  }
}

// Returns the program's exit status.
int RunMainRoutine(const TLinuxCommandLine& commandLine) {
  switch (LinuxActionFor(commandLine, SaverMode)) {
    case TLinuxAction::RunSaver:
      SetApplicationTitle(kTitle);
      try {
        RunSaverWindow(WindowOptionsFor(commandLine), MakeScreenForm);
      } catch (const Exception& e) {
        // No window to run in (no display, a window id that is not there).
        std::fprintf(stderr, "%s: %s\n", kTitle, e.Message.c_str());
        return 1;
      }
      if (ParentWindow != 0) RestoreForegroundWindow(ParentWindow);
      return 0;
    case TLinuxAction::ConfigureHelp:
      PrintConfigureHelp();
      return 0;
    case TLinuxAction::StoreSettings:
      PrintStoredSettings();
      return 0;
    case TLinuxAction::Nothing:
      return 0;  // preview and password change: nothing to show
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const TLinuxCommandLine commandLine = ParseLinuxCommandLine(args, std::getenv("XSCREENSAVER_WINDOW"));
  if (commandLine.Parse == TLinuxCommandLine::TParse::Help) {
    std::fputs(LinuxHelpText().c_str(), stdout);
    return 0;
  }
  if (commandLine.Parse == TLinuxCommandLine::TParse::UsageError) {
    std::fprintf(stderr, "morvane: %s\n%s(morvane --help says more)\n", commandLine.Error.c_str(),
                 LinuxUsageText().c_str());
    return 2;
  }

  const auto store = CreateSettingsStore();
  GlobalVarsStartup();
  OglPRenderStartup();
  KessviewInitStartup(commandLine.WindowsSwitches, *store);
  if (commandLine.GameDir) GameDir = AbsoluteFolder(*commandLine.GameDir);
  ApplyCharacterOptions(commandLine);
  RebuildGamePaths();
  const int status = RunMainRoutine(commandLine);
  // Shut-down runs in the reverse order of start-up: the archive cache goes
  // before the settings are written back.
  CloseAllContainers();
  KessviewInitShutdown(*store);
  GlobalVarsShutdown();
  return status;
}
