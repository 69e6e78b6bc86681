#pragma once
// Where the one stored setting lives: the registry on Windows, a settings
// file on Linux. Both behave like a registry key holding string values.

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  // Whether the store holds the value at all, empty or not: an empty value
  // written on purpose says something a missing one does not. Stores that
  // cannot tell say whether it reads as more than empty.
  virtual bool HoldsValue(const std::string& name) {
    std::string value;
    return ReadString(name, value) && !value.empty();
  }
  // Writes several values, as one change where the store can make one (the
  // settings file: a process killed while saving leaves all of them written
  // or none); the registry writes them one by one. False when any could not
  // be written.
  virtual bool WriteStrings(const std::vector<std::pair<std::string, std::string>>& values) {
    bool all = true;
    for (const auto& [name, value] : values) all = WriteString(name, value) && all;
    return all;
  }
};

// The platform's own store: HKEY_CURRENT_USER\Software\Quorvex\Screen Saver on
// Windows, $XDG_CONFIG_HOME/morvane/settings.ini on Linux.
std::unique_ptr<TSettingsStore> CreateSettingsStore();
