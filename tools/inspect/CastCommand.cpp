#include "CastCommand.h"

#include "Json.h"
#include "scene/CastIndex.h"

namespace {

void WriteModel(JsonWriter& json, const TCastModel& model, bool withAnimations) {
  json.BeginObject();
  json.Key("path");
  json.String(model.Path);
  json.Key("game");
  json.String(GameTitle(model.Game));
  json.Key("nodes");
  json.Int(model.Nodes);
  if (withAnimations) {
    json.Key("animations");
    json.BeginArray();
    for (const TCastAnimation& animation : model.Animations) {
      json.BeginObject();
      json.Key("path");
      json.String(animation.Path);
      json.Key("game");
      json.String(GameTitle(animation.Game));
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
  const TCastIndex index = TCastIndexBuilder::BuildAll(context.Paths);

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
  WriteSkipped(json, index.Skipped);
  json.EndObject();
  context.WriteJson(json);
}

void WriteSkipped(JsonWriter& json, const std::vector<TSkippedMember>& skipped) {
  json.Key("skipped");
  json.BeginArray();
  for (const TSkippedMember& member : skipped) {
    json.BeginObject();
    json.Key("path");
    json.String(member.Path);
    json.Key("reason");
    json.String(member.Reason);
    json.EndObject();
  }
  json.EndArray();
}
