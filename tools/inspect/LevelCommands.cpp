#include "LevelCommands.h"

#include <cstdint>
#include <memory>

#include <optional>
#include <string>

#include "Json.h"
#include "LevelPicture.h"
#include "Messages.h"
#include "files/ResourceLookup.h"
#include "level/Level.h"
#include "level/LevelIndex.h"
#include "render/LevelPalettes.h"

namespace {

void WriteCount(JsonWriter& json, const char* key, std::size_t count) {
  json.Key(key);
  json.Int(static_cast<std::int64_t>(count));
}

// The largest picture drawn, as the render command's.
constexpr std::int32_t kMaxSide = 8192;

struct TLevelOptions {
  std::string Path;
  std::string Png;  // empty: no picture
  std::int32_t Width = 640;
  std::int32_t Height = 480;
  TLook Look = TLook::Flat;
};

TLevelOptions ParseLevelOptions(const std::vector<std::string>& operands) {
  TLevelOptions options;
  bool sized = false;
  bool looked = false;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::string& word = operands[i];
    if (word.size() <= 2 || word.compare(0, 2, "--") != 0) {
      if (!options.Path.empty()) throw TUsageError("expected one level, got '" + options.Path + "' and '" + word + "'");
      options.Path = word;
      continue;
    }
    if (i + 1 == operands.size()) throw TUsageError(word + " needs a value");
    const std::string& value = operands[++i];
    if (word == "--png") {
      options.Png = value;
    } else if (word == "--width" || word == "--height") {
      const std::optional<std::int32_t> side = WholeInt(value);
      if (!side || *side < 1 || *side > kMaxSide) {
        throw TUsageError(word + " is a whole number from 1 to " + std::to_string(kMaxSide) + ", got '" + value + "'");
      }
      (word == "--width" ? options.Width : options.Height) = *side;
      sized = true;
    } else if (word == "--look") {
      const std::optional<TLook> look = LookNamed(value);
      if (!look) throw TUsageError("--look is flat or game, got '" + value + "'");
      options.Look = *look;
      looked = true;
    } else {
      throw TUsageError("unknown option " + word);
    }
  }
  if (options.Path.empty()) throw TUsageError("no level given");
  if (sized && options.Png.empty()) throw TUsageError("--width and --height need --png");
  if (looked && options.Png.empty()) throw TUsageError("--look needs --png");
  return options;
}

}  // namespace

void RunLevel(TCommandContext& context) {
  const TLevelOptions options = ParseLevelOptions(context.Operands);
  const std::unique_ptr<TLevel> level = ReadLevelFile(options.Path, context.Paths);

  JsonWriter json;
  json.BeginObject();
  json.Key("colormaps");
  json.BeginArray();
  for (const std::string& colormap : level->Colormaps) json.String(colormap);
  json.EndArray();
  json.Key("materials");
  json.BeginArray();
  for (const TLevelMaterial& material : level->Materials) json.String(material.Name);
  json.EndArray();
  WriteCount(json, "vertices", level->Vertices.size());
  WriteCount(json, "texture_vertices", level->TextureVertices.size());
  WriteCount(json, "adjoins", level->Adjoins.size());
  WriteCount(json, "surfaces", level->Surfaces.size());
  WriteCount(json, "corners", level->Corners.size());
  WriteCount(json, "sectors", level->Sectors.size());
  WriteCount(json, "templates", level->Templates.size());
  WriteCount(json, "things", level->Things.size());
  json.Key("skipped_things");
  json.Int(level->SkippedThings);
  TLevelVector min, max;
  level->Bounds(min, max);
  json.Key("bounds");
  json.BeginArray();
  for (const double value : {min.X, min.Y, min.Z, max.X, max.Y, max.Z}) json.Double(value);
  json.EndArray();
  if (!options.Png.empty()) {
    // As the saver draws it: the level's materials found in its own archive
    // first and in the game's other archives last, coloured through its
    // first colormap, or in the game's look through each sector's own.
    const TResourcePaths paths = LevelResourcePaths(context.Paths, context.GameDir, options.Path, context.ExpansionDir);
    DrawLevelPicture(*level, paths, TLevelPalettes(*level, paths, options.Look), options.Look, options.Png,
                     options.Width, options.Height, json);
  }
  json.Key("messages");
  context.Messages.WriteJson(json);
  json.EndObject();
  context.WriteJson(json);
}
