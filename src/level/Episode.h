#pragma once
// An episode (episode.jk): the list a GOB of levels carries of what it holds,
// as the game shows it to a player. Its first line is the episode's title,
// in double quotes; then "TYPE n" and "SEQ n", and one line an entry:
//
//   10:  1  1  LEVEL  cargolift.jkl  21  0  -1  -1
//   line cd level type file          light dark gotoA gotoB
//
// Only the LEVEL entries name levels; the others are cut scenes and the
// game's choices between paths. "#" starts a comment, "end" ends the list.

#include <cstdint>
#include <string>
#include <vector>

#include "files/Files.h"

struct TEpisodeLevel {
  std::int32_t Number = 0;  // the entry's level column
  std::string File;         // the level's file name, as the entry spells it
};

struct TEpisode {
  std::string Title;
  std::vector<TEpisodeLevel> Levels;  // in the order listed

  // The name a player knows the level in `file` by (a bare file name, any
  // case): the title, with the level's number when the episode lists more
  // than one; empty when the episode does not list it or has no title.
  std::string LevelName(const std::string& file) const;
};

// Reads the episode from the text; what it cannot make out (a line that is
// no entry) is passed over, as the list is only a name book for the levels.
TEpisode ReadEpisode(TTextFile& text);
