// The Windows screen saver's start and end: the units start in order, the
// main routine dispatches on the mode the command line chose, and the units
// shut down in reverse order.

#include <string>
#include <vector>

#include "GlobalVars.h"
#include "files/FileOperations.h"
#include "kessview_cfg.h"
#include "kessview_init.h"
#include "kessview_scrn.h"
#include "platform/Errors.h"
#include "platform/Foreground.h"
#include "platform/SaverWindow.h"
#include "platform/SettingsStore.h"
#include "render/ogl_PRender.h"

namespace {

std::unique_ptr<TSaverWindowEvents> MakeScreenForm(TSaverWindow& window) {
  return std::make_unique<TScreenForm>(window);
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
    default:
      break;  // preview and password change: nothing to show
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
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
