#include "MaterialCommands.h"

#include "Command.h"
#include "Json.h"
#include "files/FileOperations.h"
#include "PngWriter.h"
#include "render/graph_files.h"
#include "render/ogl_PRender.h"

#include <vector>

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
  TMAT mat(IsContainerPath(name) || name != ResourceFileName(name) ? OpenResourceFile(name) : LocateResource(name));
  if (!pngPath.empty()) {
    // The image as a texture gets it: each palette index through the
    // program's palette, rows in the order the material stores them.
    OglPRenderStartup();
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> row(mat.Info.Width);
    rgb.reserve(static_cast<std::size_t>(mat.Info.Width) * mat.Info.Height * 3);
    for (int y = 0; y < mat.Info.Height; ++y) {
      mat.ReadRow(row.data());
      for (const std::uint8_t index : row) {
        rgb.insert(rgb.end(), Palette.begin() + index * 3, Palette.begin() + index * 3 + 3);
      }
    }
    WritePng(pngPath, mat.Info.Width, mat.Info.Height, rgb);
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
