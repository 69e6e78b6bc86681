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
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "platform/FileSystem.h"
#include "platform/Foreground.h"
#include "platform/SaverWindow.h"
#include "platform/SettingsStore.h"
#include "platform/posix/FileSettingsStore.h"
#include "platform/posix/SteadyHeap.h"
#include "platform/x11/X11SaverWindow.h"
#include "render/Renderer.h"
#include "saver/LinuxCommandLine.h"
#include "saver/StartupSettings.h"
#include "scene/SceneDriver.h"

namespace {

const char kTitle[] = "Morvane Screen Saver";

// The saver's scene on a window, with the settings it shows.
TMakeSaverEvents ScreenFormMaker(const TSettings& settings) {
  return [&settings](TSaverWindow& window) { return std::make_unique<TScreenForm>(window, settings); };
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

// A level's path as later runs will find it, from wherever they start: a
// relative one is taken from the current folder, the rest is kept as typed
// (the member after ">" is no folder of the disk).
std::string AbsoluteLevel(const std::string& path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return path;
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  return error ? path : current.string() + "/" + path;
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

void PrintConfigureHelp(const TSettings& settings) {
  std::printf(
      "%s has these settings: the Jedi Knight folder, the one that holds\n"
      "Resource/Res2.gob; the character shown and the animation it plays, members\n"
      "of that archive; whether it tours the whole cast; and whether it moves\n"
      "smoothly. They are kept in %s\n"
      "as JK_DIR=..., CHARACTER=..., ANIMATION=..., TOUR=... and SMOOTH=...\n"
      "\n"
      "Set them with:\n"
      "  morvane --game-dir /path/to/JediKnight\n"
      "  morvane --expansion-dir /path/to/MysteriesOfTheSith   (MOTS_DIR=..., if you have it)\n"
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
      kTitle, DefaultSettingsPath().c_str(), settings.GameDir.c_str(), settings.ModelPath().c_str(),
      settings.AnimationPath().c_str(), settings.TourCast ? "on" : "off", settings.Smooth ? "on" : "off");
}

void PrintStoredSettings(const TSettings& settings) {
  std::printf("Game folder: %s\nCharacter:   %s\nAnimation:   %s\nTour:        %s\nSmooth:      %s\n",
              settings.GameDir.c_str(), settings.CharacterMember.c_str(), settings.AnimationMember.c_str(),
              settings.TourCast ? "on" : "off", settings.Smooth ? "on" : "off");
  // The scene's settings once they leave their defaults: the lines stay as
  // they always were for a user who never chose a scene.
  if (settings.Scene != TSceneKind::Character || !settings.Level.empty() || settings.LevelCharacter) {
    std::printf("Scene:       %s\nLevel:       %s\nIn a level:  %s\n", SceneName(settings.Scene),
                settings.Level.empty() ? "(the first of the game folder)" : settings.Level.c_str(),
                settings.LevelCharacter ? "a character" : "no character");
  }
  // The expansion's line once one is known: the lines stay as they were
  // for a player without it.
  if (settings.HasExpansion) std::printf("Expansion:   %s\n", settings.ExpansionDir.c_str());
  std::printf("Stored in %s\n", DefaultSettingsPath().c_str());
  if (!FileExists(settings.GameGobPath())) {
    std::fprintf(stderr, "%s: note: there is no Resource/Res2.gob in %s yet; the saver needs it\n", kTitle,
                 settings.GameDir.c_str());
  }
  if (settings.HasExpansion && !FileExists(settings.ExpansionGobPath())) {
    std::fprintf(stderr, "%s: note: there is no Resource/JKMRES.GOO in %s; the expansion is passed over\n", kTitle,
                 settings.ExpansionDir.c_str());
  }
}

// Returns the program's exit status.
int RunMainRoutine(const TLinuxCommandLine& commandLine, const TCommandLine& switches, const TSettings& settings) {
  switch (LinuxActionFor(commandLine, switches.SaverMode)) {
    case TLinuxAction::RunSaver:
      SetApplicationTitle(kTitle);
      try {
        RunSaverWindow(WindowOptionsFor(commandLine), ScreenFormMaker(settings));
      } catch (const Exception& e) {
        // No window to run in (no display, a window id that is not there).
        std::fprintf(stderr, "%s: %s\n", kTitle, e.Message.c_str());
        return 1;
      }
      if (switches.ParentWindow != 0) RestoreForegroundWindow(switches.ParentWindow);
      return 0;
    case TLinuxAction::ConfigureHelp:
      PrintConfigureHelp(settings);
      return 0;
    case TLinuxAction::StoreSettings:
      PrintStoredSettings(settings);
      return 0;
    case TLinuxAction::Nothing:
      return 0;  // preview and password change: nothing to show
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  KeepHeapSteady();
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
  TStartup startup = KessviewInitStartup(commandLine.WindowsSwitches, *store);
  TSettings& settings = startup.Settings;
  if (commandLine.GameDir) settings.GameDir = AbsoluteFolder(*commandLine.GameDir);
  if (commandLine.ExpansionDir) {
    settings.ExpansionDir = AbsoluteFolder(*commandLine.ExpansionDir);
    settings.HasExpansion = true;
  }
  ApplyCharacterOptions(commandLine, settings);
  ApplySceneOptions(commandLine, settings);
  if (commandLine.Level) settings.Level = AbsoluteLevel(*commandLine.Level);
  const int status = RunMainRoutine(commandLine, startup.CommandLine, settings);
  // Shut-down runs in the reverse order of start-up: the archive cache goes
  // before the settings are written back.
  CloseAllContainers();
  KessviewInitShutdown(*store, settings);
  return status;
}
