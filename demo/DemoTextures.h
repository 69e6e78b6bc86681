#pragma once
// The demo level's own pictures and its colormap, made in code: bricks,
// stripes, checkers, floor tiles and a sky, each 8-bit through the palette
// the saver colours every texture with, and a colormap of that same palette
// whose light levels darken each colour to the nearest one the palette has.

#include <string>
#include <vector>

struct DemoMaterial {
  std::string Name;   // the file name the level lists, e.g. "bricks.mat"
  std::string Bytes;  // the MAT file
};

// The level's materials, in the order the level lists them (see DemoLevel.h).
std::vector<DemoMaterial> DemoMaterials();

// The colormap's bytes (no transparency tables: the level has no
// translucent surfaces). Res2.gob holds the same bytes as the game's own
// colormap, dflt.cmp, which the game's look colours the characters through.
std::string DemoColormap();
