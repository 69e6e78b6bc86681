#pragma once
// The settings store over a small text file of NAME=VALUE lines. Values are
// written as they are, except that "%" and control bytes are written as %XX,
// so that any value (empty, long, with line breaks or odd bytes) reads back
// unchanged. The file is replaced atomically: a temporary file in the same
// folder, flushed to the disk, then a rename.

#include <string>

#include "platform/SettingsStore.h"

class TFileSettingsStore : public TSettingsStore {
 public:
  explicit TFileSettingsStore(std::string path);

  // A missing or unreadable file is a key that cannot be opened.
  bool ReadString(const std::string& name, std::string& value) override;
  // Creates the file's folder if needed; every other line of the file is
  // kept byte for byte, its line end included, and so are its permissions.
  bool WriteString(const std::string& name, const std::string& value) override;
  bool HoldsValue(const std::string& name) override;
  // All the values in one replacement of the file.
  bool WriteStrings(const std::vector<std::pair<std::string, std::string>>& values) override;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// $XDG_CONFIG_HOME/morvane/settings.ini, with ~/.config when XDG_CONFIG_HOME
// is unset or not absolute; empty when there is no home folder either.
std::string DefaultSettingsPath();

std::string EncodeSettingValue(const std::string& value);
std::string DecodeSettingValue(const std::string& text);
