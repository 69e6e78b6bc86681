#include "ColormapCommand.h"

#include <cstddef>
#include <cstdint>

#include "Command.h"
#include "Json.h"
#include "level/Colormap.h"

void RunCmp(TCommandContext& context) {
  context.RequireOperands(1);
  const TColormap cmp = ReadColormap(context.Paths, context.Operands[0]);

  JsonWriter json;
  json.BeginObject();
  json.Key("name");
  json.String(cmp.Name);
  json.Key("version");
  json.Int(cmp.Version);
  json.Key("flags");
  json.Int(cmp.Flags);
  json.Key("tint");
  json.BeginArray();
  for (const float channel : cmp.Tint) json.Float(channel);
  json.EndArray();
  json.Key("palette");
  json.BeginArray();
  for (std::size_t colour = 0; colour < TColormap::kColours; ++colour) {
    json.BeginArray();
    for (std::size_t channel = 0; channel < 3; ++channel) json.Int(cmp.Palette[colour * 3 + channel]);
    json.EndArray();
  }
  json.EndArray();
  json.Key("light_levels");
  json.Int(static_cast<std::int64_t>(TColormap::kLightLevels));
  json.Key("transparency");
  json.Bool(cmp.HasTransparency());
  json.Key("transparency_tables");
  json.Bool(cmp.HasTransparency());
  json.EndObject();
  context.WriteJson(json);
}
