#pragma once
// A builder of JKL text, so that a test states its level in a few lines and
// the builder writes the file's sections, list headers and entry numbers
// around them.

#include <string>
#include <vector>

struct JklSector {
  std::string Flags = "0x0";
  int Colormap = 0;
  std::vector<int> Vertices;
  int FirstSurface = 0;
  int SurfaceCount = 0;
  std::vector<std::string> Extra;  // more keyword lines, written before VERTICES
};

struct JklLevel {
  std::vector<std::string> Materials;        // "name.mat 1 1"
  std::vector<std::string> Colormaps;        // "name.cmp"
  std::vector<std::string> Vertices;         // "x y z"
  std::vector<std::string> TextureVertices;  // "u v"
  std::vector<std::string> Adjoins;          // "0x7 1 0.0"
  std::vector<std::string> Surfaces;         // from the material on: "0 0x4 0x4 4 3 1 -1 0 3 0,0 1,1 2,2 1 1 1"
  std::vector<std::string> Normals;          // "x y z"; when fewer than the surfaces, "0 0 1" for the rest
  std::vector<JklSector> Sectors;
  std::vector<std::string> Templates;        // "name base key=value ..."
  std::vector<std::string> Things;           // from the template on: "walk player 0 0 0 0 0 0 0"
  // The counts the "World ... N" lines claim, where they differ from the
  // entries written (the room the game reserves); 0 writes the entries' count.
  int TemplatesRoom = 0;
  int ThingsRoom = 0;
};

// The text of a JKL file in the game's layout (line feeds; the tests make
// CR LF and other spellings from it).
std::string BuildJkl(const JklLevel& level);

// A level of `sectors` boxes in a row (box s from x = s to s + 1), each of
// six four-cornered surfaces over its eight vertices, with a "walkplayer"
// thing in every sector: the tests' and the seeds' level.
JklLevel BoxRowLevel(int sectors);

// A wall of two halves filling the view of a camera at the origin looking
// along +y (the level's player start): at y = 1, the left half (x from -1
// to 0) sector 0's, naming colormap 0, the right half sector 1's, naming
// colormap 1; both of material 0, `material`, fully lit. `colormaps` are
// the level's: the tests of the colormap each sector is coloured through.
JklLevel TwoSectorWallLevel(const std::string& material, const std::vector<std::string>& colormaps);

// A level of `sectors` prisms of `sides` sides in a row (sides + 2
// surfaces and 6 x sides corners each, adjoined to their neighbours through
// one side), with a thing in every sector: the size of the largest real
// levels is some 730 prisms of 9 sides (8,000 surfaces, 39,000 corners).
JklLevel PrismRowLevel(int sectors, int sides);
