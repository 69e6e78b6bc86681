#pragma once
// A folder of its own under the system's temporary folder for the files a
// benchmark generates, removed with everything in it when it goes.

#include <string>

class TTempFolder {
 public:
  TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  ~TTempFolder();

  // The folder, or a path in it, in the program's own form.
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
