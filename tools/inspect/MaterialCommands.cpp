#include "MaterialCommands.h"

#include "Command.h"
#include "Json.h"
#include "PngWriter.h"
#include "core/Errors.h"
#include "files/ResourceLookup.h"
#include "render/MatMaterial.h"
#include "render/Renderer.h"

void RunMat(TCommandContext& context) {
  std::string name, pngPath;
  for (std::size_t i = 0; i < context.Operands.size(); ++i) {
    if (context.Operands[i] == "--png") {
      if (i + 1 == context.Operands.size()) throw TUsageError("--png needs a file name");
      pngPath = context.Operands[++i];
    } else if (name.empty()) {
      name = context.Operands[i];
    } else {
      throw TUsageError("expected one material, got '" + name + "' and '" + context.Operands[i] + "'");
    }
  }
  if (name.empty()) throw TUsageError("no material given");
  // A path or container path opens directly; a bare name is looked for where
  // the saver looks for a model's materials.
  TMAT mat(IsContainerPath(name) || name != ResourceFileName(name) ? OpenResourceFile(name) : LocateResource(context.Paths, name));
  if (!pngPath.empty()) {
    // The image as a texture gets it: each palette index through the
    // program's palette, rows in the order the material stores them. The
    // colours are the one copy of the image kept (beside its indices while
    // they are converted); the PNG is written from them a block at a time.
    if (mat.Info.Width == 0 || mat.Info.Height == 0) throw Exception(name + " holds no image to write");
    const std::unique_ptr<std::uint8_t[]> colours = ConvertMaterialImage(mat, DefaultPalette, name);
    WritePng(pngPath, mat.Info.Width, mat.Info.Height, colours.get());
  }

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
