// Writes a GOB 2.0 archive for the end-to-end tests with the same writer the
// unit tests use, so that a script can build an archive from files it wrote:
//
//   make_fixture_gob OUT.gob [--trailer FILE] NAME=FILE...
//
// Each member takes the bytes of FILE. In NAME, %HH stands for the byte with
// that hexadecimal value: command lines cannot carry every byte unchanged
// (Wine converts them through code pages), and member names from old tools
// hold any byte.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/GobWriter.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeName(const std::string& text) {
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) throw std::runtime_error("bad %HH escape in " + text);
      name += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      name += text[i];
    }
  }
  return name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_fixture_gob OUT.gob [--trailer FILE] NAME=FILE...\n");
    return 2;
  }
  try {
    std::vector<GobMember> members;
    GobOptions options;
    for (int i = 2; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--trailer" && i + 1 < argc) {
        options.Trailer = ReadWholeFile(argv[++i]);
        continue;
      }
      const std::size_t eq = arg.find('=');
      if (eq == std::string::npos) throw std::runtime_error("expected NAME=FILE, got " + arg);
      members.push_back({DecodeName(arg.substr(0, eq)), ReadWholeFile(arg.substr(eq + 1))});
    }
    WriteBytesToFile(argv[1], BuildGob(members, options));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fixture_gob: %s\n", e.what());
    return 1;
  }
  return 0;
}
