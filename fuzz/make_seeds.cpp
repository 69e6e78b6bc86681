// Writes the fuzz targets' starting inputs, with the writers the unit tests
// use, into OUT/<target>/: well-formed files of each format and a few
// damaged the ways real files are damaged.
//
//   make_fuzz_seeds OUT

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "writers/CmpWriter.h"
#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"
#include "writers/MatWriter.h"
#include "writers/ModelTextWriter.h"

namespace {

Model3do Character() {
  Model3do model;
  model.Materials = {"KY_SKIN.MAT", "KY_CLOTH.MAT"};
  model.Meshes = {{"ky_torso", {"0 0 0", "1 0 0", "1 0 2", "0 0 2"}, {"0 0", "8 0", "8 8", "0 8"},
                   {"0 0x0000 4 3 3 0.0 4 0,0 1,1 2,2 3,3", "1 0x0001 4 3 3 0.5 3 3,0 2,1 0,0"}},
                  {"ky_head", {"0 0 0", "0.5 0 0", "0 0 0.5"}, {"0 0", "8 0", "0 8"},
                   {"0 0x0000 4 3 3 0.0 3 0,0 1,1 2,2"}}};
  model.Nodes = {{"K_PELVIS", -1, -1, "0 0 1"}, {"K_TORSO", 0, 0, "0 0 0", "10 20 30", "0.1 0 0"},
                 {"K_HEAD", 1, 1, "0 0 2"}};
  return model;
}

Animation Fall() {
  Animation animation;
  animation.Frames = 8;
  animation.Markers = {"0.000000 0", "7.000000 2"};
  animation.Tracks = {{"K_PELVIS", {{0, "0 0 1 0 0 0", "0 0 -0.25 0 0 0"}, {4, "0 0 0 0 90 0", "0 0 0 5 0 0"}}},
                      {"K_HEAD", {{0, "0 0 0 350 0 0", "0 0 0 5 0 0"}}}};
  return animation;
}

void Write(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  WriteBytesToFile((folder / name).string(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds OUT\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string model = Build3do(Character()), key = BuildKey(Fall());
  const std::string colour = BuildColourMat(16), texture = BuildTextureMat(4, 2, "\x01\x02\x03\x04\x05\x06\x07\x08", 2);

  const std::vector<GobMember> members = {{"3do\\ky.3do", model}, {"3do\\key\\kyfall.key", key}, {"mat\\skin.mat", colour}};
  const std::string gob = BuildGob(members);
  Write(out / "gob", "game.gob", gob);
  Write(out / "gob", "count.gob", BuildGob(members, WithCount(1000000)));
  Write(out / "gob", "trailer.gob", BuildGob(members, WithTrailer("TRAILER")));
  Write(out / "gob", "cut.gob", gob.substr(0, 200));
  Write(out / "gob", "empty.gob", BuildGob({}));

  Write(out / "3do", "ky.3do", model);
  Write(out / "3do", "cut.3do", model.substr(0, model.size() / 2));
  // The later versions: vertex colours, three or four channels of extra light.
  const std::string versions[][3] = {{"2.2", "1 0.5 0.25", "0.1 0.2 0.3"}, {"2.3", "1 0.5 0.25 0.5", "0.1 0.2 0.3 0.4"}};
  for (const auto& [version, light, extra] : versions) {
    Write(out / "3do", "rgb" + version + ".3do",
          "SECTION: HEADER\n3DO " + version +
              "\nSECTION: GEOMETRYDEF\nRADIUS 1\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 1\nMESH 0\nNAME m\n"
              "RADIUS 1\nGEOMETRYMODE 3\nLIGHTINGMODE 3\nTEXTUREMODE 3\nVERTICES 3\n0: 0 0 0 " + light + "\n1: 1 0 0 " +
              light + "\n2: 0 1 0 " + light + "\nTEXTURE VERTICES 1\n0: 0 0\nVERTEX NORMALS\n0: 0 0 1\n1: 0 0 1\n2: 0 0 1\n"
              "FACES 1\n0: -1 0x1 3 3 3 " + extra + " 3 0,0 1,0 2,0\nFACE NORMALS\n0: 0 0 1\n"
              "SECTION: HIERARCHYDEF\nHIERARCHY NODES 1\n0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 root\n");
  }
  Write(out / "key", "kyfall.key", key);
  Write(out / "key", "cut.key", key.substr(0, key.size() * 2 / 3));

  // The cast's reading of animations: a fall, and one whose tracks are a
  // placeholder, one name twice in two cases and a name cut short.
  Write(out / "keyfit", "kyfall.key", key);
  Animation odd = Fall();
  odd.Tracks = {{"$$$DUMMY", {{0, "0 0 0 0 0 0", "0 0 0 0 0 0"}}},
                {"K_HEAD", {{0, "0 0 0 0 0 0", "0 0 0 0 0 0"}}},
                {"k_head", {{0, "0 0 0 0 0 0", "0 0 0 0 0 0"}}},
                {"", {{0, "0 0 0 0 0 0", "0 0 0 0 0 0"}}}};
  Write(out / "keyfit", "odd.key", BuildKey(odd));

  // Levels: two boxes with the room the game reserves for things, a copy
  // with CR LF line ends and one cut inside its surfaces.
  JklLevel boxes = BoxRowLevel(2);
  boxes.Adjoins = {"0x7 1 0.000000", "0x7 0 .5"};
  boxes.Surfaces[1] = "-1 0x0 0x0 0 0 0 0 0 3 0,-1 1,-1 2,-1 0 0 0";
  boxes.Templates.push_back("+crate _crate2 size=0.1");
  boxes.Templates.push_back("_crate2 none type=cog model3d=crate.3do");
  boxes.Things.push_back("+crate crate1 1 -.5 -0.000000 0 0 0 1");
  boxes.ThingsRoom = 1500;
  const std::string level = BuildJkl(boxes);
  std::string crlf;
  for (const char c : level) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Write(out / "jkl", "boxes.jkl", level);
  Write(out / "jkl", "crlf.jkl", crlf);
  Write(out / "jkl", "cut.jkl", level.substr(0, level.find("World surfaces") + 200));

  Write(out / "mat", "colour.mat", colour);
  Write(out / "mat", "texture.mat", texture);
  Write(out / "mat", "short.mat", texture.substr(0, texture.size() - 3));
  // Every colour format, with two cels of two mip levels each, records of
  // both sizes, and a palette of the material's own.
  const auto formats = [](MatFormat format, std::uint32_t bytes, std::uint32_t transparent, std::uint32_t type) {
    MatTexture mat;
    mat.Type = type;
    mat.Format = format;
    mat.Records = {8, 0, 8};
    for (std::uint32_t c = 0; c < 2; ++c) {
      std::string first, second;
      for (std::uint32_t i = 0; i < 4 * 2 * bytes; ++i) first += static_cast<char>(i * 37 + c);
      for (std::uint32_t i = 0; i < 2 * 1 * bytes; ++i) second += static_cast<char>(i * 11 + c);
      mat.Cels.push_back({4, 2, transparent, {first, second}});
    }
    if (type == 3) {
      for (int i = 0; i < 768; ++i) mat.Palette += static_cast<char>(i * 7);
    }
    return BuildMat(mat);
  };
  Write(out / "mat", "indexed.mat", formats(IndexedMatFormat(), 1, 0, 2));
  Write(out / "mat", "own-palette.mat", formats(IndexedMatFormat(), 1, 0, 3));
  Write(out / "mat", "rgb565.mat", formats(Rgb565MatFormat(), 2, 0, 2));
  Write(out / "mat", "argb1555.mat", formats(Argb1555MatFormat(), 2, 1, 2));
  Write(out / "mat", "rgb888.mat", formats(Rgb888MatFormat(), 3, 0, 2));
  Write(out / "mat", "argb8888.mat", formats(Argb8888MatFormat(), 4, 0, 2));

  // Colormaps with and without their transparency tables, and one cut
  // inside its light levels.
  Colormap transparent;
  transparent.Transparency = true;
  const std::string colormap = BuildCmp();
  Write(out / "cmp", "plain.cmp", colormap);
  Write(out / "cmp", "transparent.cmp", BuildCmp(transparent));
  Write(out / "cmp", "cut.cmp", colormap.substr(0, kCmpLightLevelsAt + 1000));

  // ScanLine: the first byte picks the format (see fuzz_scanline.cpp).
  Write(out / "scanline", "vertex", std::string("\x01") + "  12:  0.5 -1.25e3 7");
  Write(out / "scanline", "face", std::string("\x03") + "0: 1 0x0000 4 3 3 0.5 3 0, 0 1, 1 2, 2");
  Write(out / "scanline", "entry", std::string("\x07") + "0: 12 0x0001 0.1 0.2 0.3 10 20 30");
  Write(out / "scanline", "letters", std::string("\x08") + "7 c -3 .5 1e38 word 4294967295 $FF");

  // Steam's library list in both its forms, and cut inside a path.
  const std::string libraries =
      "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\Program Files (x86)\\\\Steam\"\n"
      "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"32380\"\t\t\"612345678\"\n\t\t}\n\t}\n"
      "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"D:\\\\Steam \\\"Library\\\"\"\n\t}\n}\n";
  Write(out / "vdf", "libraryfolders.vdf", libraries);
  Write(out / "vdf", "cut.vdf", libraries.substr(0, libraries.find("Library")));
  Write(out / "vdf", "old.vdf",
        "// before 2021\n\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
        "\t\"1\"\t\t\"E:\\\\SteamLibrary\"\n}\n");
  // An app's manifest, as Steam writes it, and cut before its installdir.
  const std::string manifest =
      "\"AppState\"\n{\n\t\"appid\"\t\t\"32380\"\n\t\"Universe\"\t\t\"1\"\n"
      "\t\"name\"\t\t\"Star Wars Jedi Knight: Dark Forces II\"\n\t\"StateFlags\"\t\t\"4\"\n"
      "\t\"installdir\"\t\t\"Star Wars Jedi Knight\"\n\t\"InstalledDepots\"\n\t{\n\t\t\"32381\"\n\t\t{\n"
      "\t\t\t\"manifest\"\t\t\"5412345678901234567\"\n\t\t\t\"size\"\t\t\"612345678\"\n\t\t}\n\t}\n}\n";
  Write(out / "vdf", "appmanifest_32380.acf", manifest);
  Write(out / "vdf", "cut.acf", manifest.substr(0, manifest.find("installdir")));
  Write(out / "vdf", "climbing.acf", "\"appstate\" { \"installdir\" \"..\\\\..\\\\Windows\" }");

  // The Linux settings file: as the saver writes it, as an editor on Windows
  // leaves it, with escapes, a name twice, no last line feed.
  Write(out / "settingsfile", "saved.ini",
        "# Morvane Screen Saver settings\nJK_DIR=/home/player/Jedi Knight\nCHARACTER=3do\\ky.3do\nTOUR=1\n");
  Write(out / "settingsfile", "crlf.ini", "; by hand\r\nJK_DIR=C:\\Games\\JK\r\nANIMATION=3do\\key\\kyfall.key\r\n");
  Write(out / "settingsfile", "odd.ini", "JK_DIR=100%25 %41%zz%\nJK_DIR=second\n=\nOTHER=x\r\nTOUR=0");

  // The Linux command line: XSCREENSAVER_WINDOW, then the arguments, apart
  // by zero bytes.
  const auto commandLine = [](const std::vector<std::string>& pieces) {
    std::string bytes;
    for (std::size_t i = 0; i < pieces.size(); ++i) bytes += (i > 0 ? std::string(1, '\0') : "") + pieces[i];
    return bytes;
  };
  Write(out / "cmdline", "root", commandLine({"0x2a00007", "--root"}));
  Write(out / "cmdline", "window-id", commandLine({"", "-window-id", "0x400001", "--game-dir", "/games/jk"}));
  Write(out / "cmdline", "settings",
        commandLine({"", "--character=3do/ky.3do", "--animation", "3do/key/kyfall.key", "--tour", "--no-tour",
                     "--smooth"}));
  Write(out / "cmdline", "windows", commandLine({"", "/p", "1234"}));
  Write(out / "cmdline", "owner", commandLine({"", "/c:5150"}));
  Write(out / "cmdline", "help", commandLine({"", "--window", "--help"}));

  // The stored settings: the first byte says whether the key opens (bit 0),
  // whether the search finds the game (bit 1) and whether it finds the
  // expansion (bit 2); then JK_DIR, CHARACTER, ANIMATION, TOUR, SMOOTH and
  // MOTS_DIR apart by zero bytes.
  const auto values = [](char flags, const std::vector<std::string>& pieces) {
    std::string bytes(1, flags);
    for (std::size_t i = 0; i < pieces.size(); ++i) bytes += (i > 0 ? std::string(1, '\0') : "") + pieces[i];
    return bytes;
  };
  Write(out / "settingsvalues", "stored",
        values(1, {"C:\\Games\\Jedi Knight", "3do\\ky.3do", "3do\\key\\kyfall.key", "1", "1"}));
  Write(out / "settingsvalues", "first-run", values(2, {}));
  Write(out / "settingsvalues", "odd", values(3, {"", "..\\x.3do", "3do\\key\\a>b.key", "yes", "1 "}));
  // The expansion: its folder stored beside the game's, and found by the
  // search on a first run.
  Write(out / "settingsvalues", "expansion",
        values(1, {"C:\\Games\\Jedi Knight", "", "", "0", "0", "D:\\Mysteries of the Sith"}));
  Write(out / "settingsvalues", "expansion-found", values(7, {}));
  return 0;
}
