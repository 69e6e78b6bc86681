// The program's start and end: the units start in order, the main routine
// dispatches on the mode, and the units shut down in reverse order.

#include <cstdio>
#include <string>
#include <vector>

#include "GlobalVars.h"
#include "files/FileOperations.h"
#include "kessview_init.h"
#include "platform/SettingsStore.h"

namespace {

const char* DescribeMode(std::int32_t mode) {
  switch (mode) {
    case 1: return "configure (no owner window)";
    case 2: return "configure (owned by the foreground window)";
    case 3: return "run the saver";
    case 4: return "preview: nothing to show";
    case 5: return "password change: nothing to show";
    default: return "unknown";
  }
}

// The saver window and the configuration dialog are not built yet; until
// they are, the main routine reports what it would show.
void RunMainRoutine() {
  std::printf("Morvane Screen Saver\n");
  std::printf("  mode %d: %s\n", SaverMode, DescribeMode(SaverMode));
  std::printf("  game folder: %s\n", GameDir.c_str());
  std::printf("  model:       %s\n", ModelPath.c_str());
  std::printf("  animation:   %s\n", AnimationPath.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto store = CreateSettingsStore();
  GlobalVarsStartup();
  KessviewInitStartup(args, *store);
  RunMainRoutine();
  // Shut-down runs in the reverse order of start-up: the archive cache goes
  // before the settings are written back.
  CloseAllContainers();
  KessviewInitShutdown(*store);
  GlobalVarsShutdown();
  return 0;
}
