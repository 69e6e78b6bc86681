// The battery read from a power supply tree of the test's own, laid out as
// the kernel's /sys/class/power_supply: a folder a supply, an attribute a
// file ending in a line feed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/TempDir.h"
#include "platform/posix/PowerSupply.h"

namespace {

struct Supply {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
};

Supply Mains(const std::string& online) { return {"AC", {{"type", "Mains"}, {"online", online}}}; }
Supply Battery(const std::string& status) { return {"BAT0", {{"type", "Battery"}, {"status", status}}}; }

TEST(PowerSupply, OnBatteryOnlyWithoutPowerFromOutside) {
  struct Case {
    const char* name;
    std::vector<Supply> supplies;
    bool onBattery;
  };
  const Case cases[] = {
      {"no supplies (a desktop, a virtual machine)", {}, false},
      {"mains online, battery charging", {Mains("1"), Battery("Charging")}, false},
      {"mains online, battery full", {Mains("1"), Battery("Full")}, false},
      {"mains offline", {Mains("0"), Battery("Discharging")}, true},
      {"mains offline, no battery read", {Mains("0")}, true},
      {"battery discharging, no mains supply", {Battery("Discharging")}, true},
      {"battery not charging, no mains supply", {Battery("Not charging")}, false},
      // The battery's status lags behind the charger by a moment: the mains win.
      {"mains online, battery still discharging", {Mains("1"), Battery("Discharging")}, false},
      {"a USB-C charger online beside the mains offline",
       {Mains("0"), {"ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "1"}}}, Battery("Charging")},
       false},
      {"a USB port with nothing on it, on battery",
       {{"ucsi-source-psy-USBC000:001", {{"type", "USB"}, {"online", "0"}}}, Battery("Discharging")},
       true},
      {"a wireless mouse's battery on a desktop",
       {{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"status", "Discharging"}}}}, false},
      {"a wireless mouse's battery beside the laptop's, on battery",
       {{"hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"status", "Charging"}}},
        Battery("Discharging")},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.MakeFolder("power_supply");
    for (const Supply& supply : c.supplies) {
      dir.MakeFolder("power_supply/" + supply.name);
      for (const auto& [attribute, value] : supply.attributes) {
        dir.Write("power_supply/" + supply.name + "/" + attribute, value + "\n");
      }
    }
    EXPECT_EQ(OnBatteryPower(dir.Path("power_supply")), c.onBattery);
  }
}

TEST(PowerSupply, AFolderThatIsNotThereIsMains) {
  TempDir dir;
  EXPECT_FALSE(OnBatteryPower(dir.Path("nothing here")));
}

}  // namespace
