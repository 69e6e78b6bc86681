#include "LevelCommands.h"

#include <cstdint>
#include <memory>

#include "Json.h"
#include "Messages.h"
#include "level/Level.h"

namespace {

void WriteCount(JsonWriter& json, const char* key, std::size_t count) {
  json.Key(key);
  json.Int(static_cast<std::int64_t>(count));
}

}  // namespace

void RunLevel(TCommandContext& context) {
  context.RequireOperands(1);
  const std::unique_ptr<TLevel> level = ReadLevelFile(context.Operands[0], context.Paths);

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
  json.Key("messages");
  context.Messages.WriteJson(json);
  json.EndObject();
  context.WriteJson(json);
}
