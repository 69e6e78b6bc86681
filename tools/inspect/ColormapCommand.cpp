#include "ColormapCommand.h"

#include <cstddef>

#include "Command.h"
#include "Json.h"
#include "level/Colormap.h"

namespace {

// Enough of the palette to see that it is the file's, and where its
// colours start, without a page of numbers.
constexpr std::size_t kColoursShown = 8;

}  // namespace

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
  for (std::size_t colour = 0; colour < kColoursShown; ++colour) {
    json.BeginArray();
    for (std::size_t channel = 0; channel < 3; ++channel) json.Int(cmp.Palette[colour * 3 + channel]);
    json.EndArray();
  }
  json.EndArray();
  json.Key("transparency_tables");
  json.Bool(cmp.HasTransparency());
  json.EndObject();
  context.WriteJson(json);
}
