#include "platform/posix/PowerSupply.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// A supply's attribute: its file's first line, without the line feed; empty
// where the supply has no such file.
std::string Attribute(const std::filesystem::path& supply, const char* name) {
  std::ifstream file(supply / name);
  std::string line;
  std::getline(file, line);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

bool OnBatteryPower(const std::string& folder) {
  bool externalOnline = false;
  bool mainsOffline = false;
  bool discharging = false;
  std::error_code error;
  // Each entry is a link to the supply's device folder.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path supply = it->path();
    const std::string type = Attribute(supply, "type");
    if (type == "Battery") {
      // A peripheral's battery discharges whatever powers the machine.
      if (Attribute(supply, "scope") == "Device") continue;
      if (Attribute(supply, "status") == "Discharging") discharging = true;
      continue;
    }
    // A charger on USB-C is a supply of type "USB" (older kernels: "USB_PD"
    // and the like), often beside a mains supply that then says offline.
    const bool external = type == "Mains" || type.rfind("USB", 0) == 0;
    if (!external) continue;
    const std::string online = Attribute(supply, "online");
    if (online == "1") externalOnline = true;
    if (type == "Mains" && online == "0") mainsOffline = true;
  }
  return !externalOnline && (mainsOffline || discharging);
}
