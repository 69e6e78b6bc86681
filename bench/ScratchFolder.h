#pragma once
// A folder of the benchmark's own for the files it measures the readers on,
// removed with everything in it when the benchmark ends. (The benchmarks run
// on the native Linux build only, so paths are plain '/'-separated strings.)

#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder();

  // The folder, and a path inside it.
  std::string Path() const;
  std::string Path(const std::string& relative) const;
  // Writes a file (creating its folders) and returns its path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::filesystem::path root_;
};
