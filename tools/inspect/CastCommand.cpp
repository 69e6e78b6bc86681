#include "CastCommand.h"

#include "Json.h"
#include "core/GlobalVars.h"
#include "scene/CastIndex.h"

namespace {

void WriteModel(JsonWriter& json, const TCastModel& model, bool withAnimations) {
  json.BeginObject();
  json.Key("path");
  json.String(model.Path);
  json.Key("nodes");
  json.Int(model.Nodes);
  if (withAnimations) {
    json.Key("animations");
    json.BeginArray();
    for (const TCastAnimation& animation : model.Animations) {
      json.BeginObject();
      json.Key("path");
      json.String(animation.Path);
      json.Key("track_ratio");
      json.Double(animation.Fit.TrackRatio());
      json.Key("node_ratio");
      json.Double(animation.Fit.NodeRatio());
      json.Key("frames");
      json.Int(animation.Frames);
      json.Key("fps");
      json.Int(animation.Fps);
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
}

}  // namespace

void RunCast(TCommandContext& context) {
  context.RequireOperands(0);
  const TCastIndex index = TCastIndexBuilder::BuildAll(TCastSources{ModelRootDir, GameGobPath, ExpansionGobPath});

  JsonWriter json;
  json.BeginObject();
  json.Key("characters");
  json.BeginArray();
  for (const TCastModel& model : index.Characters) WriteModel(json, model, true);
  json.EndArray();
  json.Key("others");
  json.BeginArray();
  for (const TCastModel& model : index.Others) WriteModel(json, model, false);
  json.EndArray();
  json.Key("unfitted_animations");
  json.BeginArray();
  for (const std::string& path : index.UnfittedAnimations) json.String(path);
  json.EndArray();
  json.Key("skipped");
  json.BeginArray();
  for (const TSkippedMember& skipped : index.Skipped) {
    json.BeginObject();
    json.Key("path");
    json.String(skipped.Path);
    json.Key("reason");
    json.String(skipped.Reason);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  context.WriteJson(json);
}
