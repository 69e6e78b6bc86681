#pragma once
// The demo level: seven box rooms and corridors, made in code and packed
// with its pictures and colormap into a GOB of its own in the demo game
// folder's Episode\ folder, as a player drops a level there.
//
// The rooms, all of a height that suits Ky (0.6 units tall): a brick hall
// where the player starts, looking north (+y) down a dim striped corridor
// into a courtyard open to the sky; from the courtyard a dark corridor east
// to a checkered room, and a short one north to a last chamber. Rooms that
// touch are joined where their walls overlap, an opening in each wall with
// adjoins both ways; the rest of each wall is cut around the opening. Every
// room is lit by a lamp under its ceiling, brighter near it, each room to
// its own strength.

#include <string>
#include <vector>

#include "writers/GobWriter.h"
#include "writers/LevelTextWriter.h"

// The level itself; its materials and colormap by the names DemoMembers
// stores them under.
JklLevel DemoLevel(const std::string& colormapName);

// Every member of the level's GOB: episode.jk (titled `title`, listing the
// level), jkl\NAME.jkl, the pictures under mat\ and misc\cmp\NAME.cmp.
std::vector<GobMember> DemoMembers(const std::string& name, const std::string& title);
