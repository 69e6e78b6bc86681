#pragma once
// A level drawn as the saver draws it, from its start, into a PNG.

#include <cstdint>
#include <string>

#include "core/Settings.h"
#include "level/Level.h"
#include "render/LevelPalettes.h"

class JsonWriter;

// Draws the level in `look`, its sectors through `palettes`, from its first
// player start (or its first sector's centre), looking where that start
// faces, at width x height, and writes the picture to `out`; adds "png",
// "width", "height", "camera", "textures" and "drawn_surfaces" to the
// object `json` is writing.
void DrawLevelPicture(const TLevel& level, const TResourcePaths& paths, const TLevelPalettes& palettes, TLook look,
                      const std::string& out, std::int32_t width, std::int32_t height, JsonWriter& json);
