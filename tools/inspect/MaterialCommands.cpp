#include "MaterialCommands.h"

#include <cstdint>
#include <utility>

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
    // material's own palette or the program's, colours of another format
    // decoded (without their alpha), rows in the order the material stores
    // them. The colours are the one copy of the image kept (beside its
    // stored pixels while they are converted); the PNG is written from them
    // a block at a time.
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
  // The header's colour format as stored, whatever the material is.
  const TMatColourFormat& format = mat.Format();
  const std::pair<const char*, std::uint32_t> fields[] = {
      {"colour_mode", format.Mode},       {"bits_per_pixel", format.BitsPerPixel}, {"red_bits", format.RedBits},
      {"green_bits", format.GreenBits},   {"blue_bits", format.BlueBits},          {"red_shift", format.RedShift},
      {"green_shift", format.GreenShift}, {"blue_shift", format.BlueShift},        {"red_loss", format.RedLoss},
      {"green_loss", format.GreenLoss},   {"blue_loss", format.BlueLoss},          {"alpha_bits", format.AlphaBits},
      {"alpha_shift", format.AlphaShift}, {"alpha_loss", format.AlphaLoss}};
  for (const auto& [key, value] : fields) {
    json.Key(key);
    json.Int(value);
  }
  if (!mat.IsColour()) {
    // What the first image is decoded by: its cel's flag, and whether the
    // material colours its indices with a palette of its own.
    json.Key("transparent");
    json.Bool(mat.TransparentCel());
    json.Key("own_palette");
    json.Bool(mat.HasOwnPalette());
  }
  json.EndObject();
  context.WriteJson(json);
}
