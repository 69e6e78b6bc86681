// Writes a GOB 2.0 archive for the end-to-end tests with the same writer the
// unit tests use, so that a script can build an archive from files it wrote:
//
//   make_fixture_gob OUT.gob [--trailer FILE] [--character] [--second-character] [--level] [--two-colormaps]
//                    NAME=FILE...
//
// Each member takes the bytes of FILE. In NAME, %HH stands for the byte with
// that hexadecimal value: command lines cannot carry every byte unchanged
// (Wine converts them through code pages), and member names from old tools
// hold any byte.
//
// --character adds, first, a small character in the game's layout, written
// by the builders the unit tests use (see CharacterMembers below for what
// the scripts expect of it). --second-character adds another, after it:
// "3do\st.3do", the same figure with its nodes named s_*, and
// "3do\key\stfall.key", the same fall for those nodes, which fits it alone.
// --level adds two levels (see LevelMembers below), --two-colormaps a level
// whose sectors name two colormaps (see TwoColormapMembers below).

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "writers/CmpWriter.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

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

// Three nodes: K_PELVIS (no mesh) at (0, 0, 1), K_TORSO carrying mesh 0 at
// the pelvis, K_HEAD carrying mesh 1 at (0, 0, 2) from the torso.
Model3do Character() {
  Model3do ky;
  ky.Materials = {"ky_skin.mat", "ky_cloth.mat"};
  ky.Meshes = {
      {"ky_torso",
       {"0 0 0", "1 0 0", "1 0 2", "0 0 2"},
       {"0 0", "1 0", "1 1", "0 1"},
       {"0 0x0000 4 3 3 0.0 4 0,0 1,1 2,2 3,3", "1 0x1 4 3 3 0.5 3 3,3 2,2 0,0"}},
      {"ky_head", {"0 0 0", "0.5 0 0", "0 0 0.5"}, {"0 0", "8 0", "0 8"}, {"0 0x0000 4 3 3 0.0 3 2,2 1,1 0,0"}},
  };
  ky.Nodes = {
      {"k_pelvis", -1, -1, "0 0 1"},
      {"k_torso", 0, 0},
      {"k_head", 1, 1, "0 0 2"},
  };
  return ky;
}

// Four frames. The pelvis sinks from z 1 by 0.25 a frame and, from frame 2,
// holds at z 0.5 turned by yaw 90; the head (its track named in upper case)
// nods from pitch 350 by 5 a frame, folding through 360; the torso has no
// track and stays at rest.
Animation Fall() {
  Animation fall;
  fall.Frames = 4;
  fall.Markers = {"0.000000 0", "3.000000 2"};
  fall.Tracks = {
      {"k_pelvis", {{0, "0 0 1 0 0 0", "0 0 -0.25 0 0 0"}, {2, "0 0 0.5 0 90 0"}}},
      {"K_HEAD", {{0, "0 0 2 350 0 0", "0 0 0 5 0 0"}}},
  };
  return fall;
}

// The torso's track starts at frame 0, the head's only at frame 2 (yaw 45):
// frames 0 and 1 find no head entry.
Animation LateHead() {
  Animation late;
  late.Frames = 4;
  late.Tracks = {
      {"k_torso", {{0}}},
      {"k_head", {{2, "0 0 2 0 45 0"}}},
  };
  return late;
}

// A model whose only face names vertex 99 of a mesh of three: the reading
// ends there, with the materials, the mesh, its vertices and that face.
Model3do BrokenCorner() {
  Model3do broken;
  broken.Materials = {"x.mat"};
  broken.Meshes = {{"bad", {"3 4 0", "0 0 0", "1 0 0"}, {"0 0"}, {"0 0x0000 4 3 3 0.0 3 0,0 99,0 1,0"}}};
  broken.Nodes = {{"k_bad", 0}};
  return broken;
}

std::vector<GobMember> CharacterMembers() {
  return {
      {"3do\\ky.3do", Build3do(Character())},
      {"3do\\key\\kyfall.key", BuildKey(Fall())},
      {"3do\\key\\kylate.key", BuildKey(LateHead())},
      {"3do\\broken.3do", Build3do(BrokenCorner())},
  };
}

// The character's figure and fall under other node names: a second
// character whose animation fits no other.
std::vector<GobMember> SecondCharacterMembers() {
  Model3do st = Character();
  for (Node3do& node : st.Nodes) node.Name = "s" + node.Name.substr(1);
  Animation fall = Fall();
  for (Track& track : fall.Tracks) track.MeshName = "s" + track.MeshName.substr(1);
  return {
      {"3do\\st.3do", Build3do(st)},
      {"3do\\key\\stfall.key", BuildKey(fall)},
  };
}

// "jkl\boxes.jkl": two boxes (16 vertices, 12 surfaces of 4 corners, 2
// sectors) between 0 0 0 and 2 1 1, 2 templates, 2 things and a third whose
// sector does not exist, with room for 1500 things; "jkl\broken.jkl": the
// same, but its first surface names vertex 16, on line 51.
std::vector<GobMember> LevelMembers() {
  JklLevel level = BoxRowLevel(2);
  level.Things.push_back("walkplayer lost 0 0 0 0 0 0 9");
  level.ThingsRoom = 1500;
  const std::string boxes = BuildJkl(level);
  std::string broken = boxes;
  const std::string corner = "\t4 0,0 1,1";
  broken.replace(broken.find(corner), corner.size(), "\t4 0,0 16,1");
  return {{"jkl\\boxes.jkl", boxes}, {"jkl\\broken.jkl", broken}};
}

// "jkl\halves.jkl": TwoSectorWallLevel of "six.mat", a colour material of
// palette index 6, with the colormaps "green.cmp" and "blue.cmp", whose
// palettes make index 6 pure green and pure blue; all in the archive.
std::vector<GobMember> TwoColormapMembers() {
  const auto colormap = [](std::size_t channel) {
    Colormap made;
    made.Palette.assign(768, '\0');
    made.Palette[6 * 3 + channel] = '\xff';
    return BuildCmp(made);
  };
  return {{"jkl\\halves.jkl", BuildJkl(TwoSectorWallLevel("six.mat", {"green.cmp", "blue.cmp"}))},
          {"mat\\six.mat", BuildColourMat(6)},
          {"misc\\cmp\\green.cmp", colormap(1)},
          {"misc\\cmp\\blue.cmp", colormap(2)}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: make_fixture_gob OUT.gob [--trailer FILE] [--character] [--second-character] [--level] "
                 "[--two-colormaps] NAME=FILE...\n");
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
      if (arg == "--character") {
        const std::vector<GobMember> character = CharacterMembers();
        members.insert(members.begin(), character.begin(), character.end());
        continue;
      }
      if (arg == "--level") {
        const std::vector<GobMember> levels = LevelMembers();
        members.insert(members.end(), levels.begin(), levels.end());
        continue;
      }
      if (arg == "--two-colormaps") {
        const std::vector<GobMember> level = TwoColormapMembers();
        members.insert(members.end(), level.begin(), level.end());
        continue;
      }
      if (arg == "--second-character") {
        const std::vector<GobMember> second = SecondCharacterMembers();
        members.insert(members.end(), second.begin(), second.end());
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
