#pragma once
// The fuzz targets hand their input to the readers the way the saver does:
// as a file on disk, opened by path.

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the input to a file of this process's own (in /dev/shm when there
// is one, so that nothing touches a disk) and returns its path. The same
// file is rewritten for every input.
std::string WriteInputFile(const std::uint8_t* data, std::size_t size, const char* extension);
