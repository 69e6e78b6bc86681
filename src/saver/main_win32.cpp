// The Windows screen saver's start and end: the units start in order, the
// main routine dispatches on the mode the command line chose, and the units
// shut down in reverse order.

#include <optional>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Settings.h"
#include "files/ResourceLookup.h"
#include "platform/Foreground.h"
#include "platform/ProgramArguments.h"
#include "platform/SettingsStore.h"
#include "platform/win32/ConfigDialog.h"
#include "platform/win32/PreviewWindow.h"
#include "platform/win32/SaverWindow.h"
#include "render/Renderer.h"
#include "saver/ConfigForm.h"
#include "saver/StartupSettings.h"
#include "scene/SceneDriver.h"

namespace {

// The saver's scene on a window, with the settings it shows.
TMakeSaverEvents ScreenFormMaker(const TSettings& settings) {
  return [&settings](TSaverWindow& window) { return std::make_unique<TScreenForm>(window, settings); };
}

// Runs the dialog as the program's main window until it closes (modes 1 and
// 2), owned by the parent window when there is one: the settings as edited
// on OK, nothing on Cancel. On Linux the game folder is chosen in the screen
// locker's own settings (and with --game-dir).
std::optional<TSettings> RunConfigForm(const TSettings& settings, TWindowHandle owner) {
  std::optional<TSettings> accepted;
  RunConfigDialog(ConfigFormDesign(owner), [&](TConfigDialog& dialog) {
    return std::make_unique<TConfigForm>(dialog, settings, owner,
                                         [&accepted](const TSettings& edited) { accepted = edited; });
  });
  return accepted;
}

void RunMainRoutine(const TCommandLine& commandLine, TSettings& settings) {
  switch (commandLine.SaverMode) {
    case TSaverMode::Run:
      SetApplicationTitle("Morvane Screen Saver");
      try {
        RunSaverWindow(ScreenFormMaker(settings));
      } catch (const Exception& e) {
        ShowErrorBox(e.Message);  // no window to run in; the program still ends normally
      }
      if (commandLine.ParentWindow != 0) RestoreForegroundWindow(commandLine.ParentWindow);
      break;
    case TSaverMode::ConfigureAlone:
    case TSaverMode::ConfigureOwned:
      if (std::optional<TSettings> edited = RunConfigForm(settings, commandLine.ParentWindow)) {
        settings = std::move(*edited);
      }
      break;
    case TSaverMode::Preview:
      // Inside the settings' preview box until that goes; never an error box.
      RunPreviewWindow(commandLine.ParentWindow, ScreenFormMaker(settings));
      break;
    case TSaverMode::ChangePassword:
      break;  // nothing to show
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  const auto store = CreateSettingsStore();
  TStartup startup = KessviewInitStartup(args, *store);
  RunMainRoutine(startup.CommandLine, startup.Settings);
  // Shut-down runs in the reverse order of start-up: the archive cache goes
  // before the settings are written back.
  CloseAllContainers();
  KessviewInitShutdown(*store, startup.Settings);
  return 0;
}
