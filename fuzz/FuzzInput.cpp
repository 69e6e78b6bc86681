#include "FuzzInput.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

std::string WriteInputFile(const std::uint8_t* data, std::size_t size, const char* extension) {
  static const std::string folder =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
  const std::string path = folder + "/morvane-fuzz-" + std::to_string(getpid()) + extension;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
  return path;
}
