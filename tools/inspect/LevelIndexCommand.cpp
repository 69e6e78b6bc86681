#include "LevelIndexCommand.h"

#include "CastCommand.h"
#include "Json.h"
#include "level/LevelIndex.h"

void RunLevels(TCommandContext& context) {
  context.RequireOperands(0);
  const TLevelIndex index = TLevelIndexBuilder::BuildAll(context.GameDir, context.ExpansionDir);

  JsonWriter json;
  json.BeginObject();
  json.Key("levels");
  json.BeginArray();
  for (const TLevelEntry& level : index.Levels) {
    json.BeginObject();
    json.Key("name");
    json.String(level.Name);
    json.Key("path");
    json.String(level.Path);
    json.Key("archive");
    json.String(level.Archive);
    json.Key("game");
    json.String(GameTitle(level.Game));
    json.EndObject();
  }
  json.EndArray();
  WriteSkipped(json, index.Skipped);
  json.EndObject();
  context.WriteJson(json);
}
