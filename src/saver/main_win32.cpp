// The Windows screen saver's start and end: the units start in order, the
// main routine dispatches on the mode the command line chose, and the units
// shut down in reverse order.

#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/GlobalVars.h"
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

std::unique_ptr<TSaverWindowEvents> MakeScreenForm(TSaverWindow& window) {
  return std::make_unique<TScreenForm>(window, SettingsFromGlobals());
}

// Runs the dialog as the program's main window until it closes (modes 1 and
// 2), owned by ParentWindow when there is one. On Linux the game folder is
// chosen in the screen locker's own settings (and with --game-dir).
void RunConfigForm() {
  RunConfigDialog(ConfigFormDesign(ParentWindow),
                  [](TConfigDialog& dialog) { return std::make_unique<TConfigForm>(dialog); });
}

void RunMainRoutine() {
  switch (SaverMode) {
    case 3:
      SetApplicationTitle("Morvane Screen Saver");
      try {
        RunSaverWindow(MakeScreenForm);
      } catch (const Exception& e) {
        ShowErrorBox(e.Message);  // no window to run in; the program still ends normally
      }
      if (ParentWindow != 0) RestoreForegroundWindow(ParentWindow);
      break;
    case 1:
    case 2:
      RunConfigForm();
      break;
    case 4:
      // Inside the settings' preview box until that goes; never an error box.
      RunPreviewWindow(ParentWindow, MakeScreenForm);
      break;
    default:
      break;  // password change: nothing to show
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  const auto store = CreateSettingsStore();
  GlobalVarsStartup();
  OglPRenderStartup();
  KessviewInitStartup(args, *store);
  RunMainRoutine();
  // Shut-down runs in the reverse order of start-up: the archive cache goes
  // before the settings are written back.
  CloseAllContainers();
  KessviewInitShutdown(*store);
  GlobalVarsShutdown();
  return 0;
}
