#include "MaterialCommands.h"

#include "Command.h"
#include "Json.h"
#include "files/FileOperations.h"
#include "render/graph_files.h"

void RunMat(TCommandContext& context) {
  context.RequireOperands(1);
  const std::string& name = context.Operands[0];
  // A path or container path opens directly; a bare name is looked for where
  // the saver looks for a model's materials.
  TMAT mat(IsContainerPath(name) || name != ResourceFileName(name) ? OpenResourceFile(name) : LocateResource(name));

  JsonWriter json;
  json.BeginObject();
  json.Key("width");
  json.Int(mat.Info.Width);
  json.Key("height");
  json.Int(mat.Info.Height);
  json.Key("colour");
  json.Bool(mat.IsColour());
  if (mat.IsColour()) {
    json.Key("fill");
    json.Int(mat.FillIndex());
  }
  json.EndObject();
  context.WriteJson(json);
}
