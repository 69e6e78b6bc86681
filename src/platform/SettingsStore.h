#pragma once
// Where the one stored setting lives: the registry on Windows, a settings
// file on Linux. Both behave like a registry key holding string values.

#include <memory>
#include <string>

class TSettingsStore {
 public:
  virtual ~TSettingsStore() = default;

  // Opens the key without creating it and reads the string value `name`.
  // Returns false, leaving `value` alone, when the key cannot be opened; a key
  // without that value gives the empty string and true.
  virtual bool ReadString(const std::string& name, std::string& value) = 0;
  // Opens the key, creating it if missing, and writes the value. Returns false
  // when the key cannot be opened or created or the value cannot be written.
  virtual bool WriteString(const std::string& name, const std::string& value) = 0;
};

// The platform's own store: HKEY_CURRENT_USER\Software\Quorvex\Screen Saver on
// Windows, $XDG_CONFIG_HOME/morvane/settings.ini on Linux.
std::unique_ptr<TSettingsStore> CreateSettingsStore();
