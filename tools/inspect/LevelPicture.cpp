#include "LevelPicture.h"

#include <memory>

#include "Json.h"
#include "PngWriter.h"
#include "core/Errors.h"
#include "level/LevelView.h"
#include "platform/GLTarget.h"
#include "render/FrameCapture.h"
#include "render/LevelRenderer.h"
#include "render/Renderer.h"

void DrawLevelPicture(const TLevel& level, const TResourcePaths& paths, const TLevelPalettes& palettes, TLook look,
                      const std::string& out, std::int32_t width, std::int32_t height, JsonWriter& json) {
  THiddenWindow window(width, height);
  TCapturedFrame frame;
  TOGLRenderer renderer(std::make_unique<TFrameCapture>(CreateGLTarget(window.Window()), frame));
  renderer.Resize(0, 0, width, height);
  renderer.BuildViewList();
  const TLevelRenderer drawing(level, paths, palettes, look);
  const TLevelCamera camera = StartView(level);
  renderer.DrawFrame([&] { drawing.Draw(camera); });
  if (frame.Width != width || frame.Height != height) throw Exception("Couldn't read back the frame that was drawn");
  WritePng(out, static_cast<std::uint32_t>(frame.Width), static_cast<std::uint32_t>(frame.Height), frame.Rgb.data());

  json.Key("png");
  json.String(out);
  json.Key("width");
  json.Int(frame.Width);
  json.Key("height");
  json.Int(frame.Height);
  json.Key("camera");
  json.BeginObject();
  json.Key("position");
  json.BeginArray();
  for (const double value : {camera.Position.X, camera.Position.Y, camera.Position.Z}) json.Double(value);
  json.EndArray();
  json.Key("yaw");
  json.Double(camera.Yaw);
  json.Key("pitch");
  json.Double(camera.Pitch);
  json.EndObject();
  json.Key("textures");
  json.Int(drawing.Textured());
  json.Key("drawn_surfaces");
  json.Int(drawing.DrawnSurfaces());
}
