#pragma once
// Whether a Linux machine runs on its battery, as the kernel's power
// supplies tell it (/sys/class/power_supply, a folder a supply).

#include <string>

inline const char kPowerSupplyFolder[] = "/sys/class/power_supply";

// On battery: no external supply is online, and either a mains supply says
// it is offline or the system's battery says it is discharging. A machine
// without supplies (a desktop, a virtual machine) is on mains; so is one
// whose only battery is a device's (a wireless mouse's, scope "Device").
// Read afresh on every call: each is a few small files.
bool OnBatteryPower(const std::string& folder = kPowerSupplyFolder);
