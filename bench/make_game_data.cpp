// Writes a game-sized data set (see GameDataSet.h) into a folder, for the
// end-to-end figures of scripts/bench.sh.
//
// usage: morvane_game_data FOLDER [--scale N]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "GameDataSet.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--scale")) {
    std::fprintf(stderr, "usage: morvane_game_data FOLDER [--scale N]\n");
    return 2;
  }
  TGameDataSetShape shape;
  if (argc == 4) {
    shape.Scale = std::atoi(argv[3]);
    if (shape.Scale < 1 || shape.Scale > 100) {
      std::fprintf(stderr, "morvane_game_data: --scale takes 1 to 100\n");
      return 2;
    }
  }
  try {
    const TGameDataSetSummary s = WriteGameDataSet(argv[1], shape);
    std::printf("%s: %d members, %.1f MB; the character: %d vertices, %d faces, %d nodes, %d materials\n", argv[1],
                s.Members, s.ArchiveBytes / 1e6, s.CharacterVertices, s.CharacterFaces, s.CharacterNodes,
                s.CharacterMaterials);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "morvane_game_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
