#include "RenderCommand.h"

#include <memory>
#include <optional>

#include "Json.h"
#include "Messages.h"
#include "PngWriter.h"
#include "anim/KeyAnimation.h"
#include "core/Errors.h"
#include "level/Colormap.h"
#include "model/Model3do.h"
#include "platform/GLTarget.h"
#include "render/FrameCapture.h"
#include "render/Renderer.h"
#include "scene/ScenePlacement.h"

namespace {

// The largest picture drawn: well beyond any screen, and small enough that
// the frame's bytes are never a burden.
constexpr std::int32_t kMaxSide = 8192;

struct TRenderOptions {
  std::string Model;
  std::string Animation;
  std::optional<std::int32_t> Frame;
  double Pitch = 0;
  double Yaw = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string Out;
  TLook Look = TLook::Flat;
};

// WxH, each side from 1 to kMaxSide.
void ParseSize(const std::string& text, TRenderOptions& options) {
  const std::size_t x = text.find('x');
  const std::optional<std::int32_t> width = x == std::string::npos ? std::nullopt : WholeInt(text.substr(0, x));
  const std::optional<std::int32_t> height = x == std::string::npos ? std::nullopt : WholeInt(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide) {
    throw TUsageError("--size is WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxSide) + ", got '" + text + "'");
  }
  options.Width = *width;
  options.Height = *height;
}

TRenderOptions ParseRenderOptions(const std::vector<std::string>& operands) {
  TRenderOptions options;
  bool haveSize = false;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::string& word = operands[i];
    const bool isOption = word.size() > 2 && word.compare(0, 2, "--") == 0;
    if (!isOption) {
      if (!options.Model.empty()) throw TUsageError("expected one model, got '" + options.Model + "' and '" + word + "'");
      options.Model = word;
      continue;
    }
    if (i + 1 == operands.size()) throw TUsageError(word + " needs a value");
    const std::string& value = operands[++i];
    if (word == "--anim") {
      options.Animation = value;
    } else if (word == "--frame") {
      options.Frame = WholeInt(value);
      if (!options.Frame) throw TUsageError("--frame needs a whole number, got '" + value + "'");
    } else if (word == "--pitch" || word == "--yaw") {
      const std::optional<double> angle = WholeDouble(value);
      if (!angle) throw TUsageError(word + " needs a number of degrees, got '" + value + "'");
      (word == "--pitch" ? options.Pitch : options.Yaw) = *angle;
    } else if (word == "--size") {
      ParseSize(value, options);
      haveSize = true;
    } else if (word == "--out") {
      options.Out = value;
    } else if (word == "--look") {
      const std::optional<TLook> look = LookNamed(value);
      if (!look) throw TUsageError("--look is flat or game, got '" + value + "'");
      options.Look = *look;
    } else {
      throw TUsageError("unknown option " + word);
    }
  }
  if (options.Model.empty()) throw TUsageError("no model given");
  if (!haveSize) throw TUsageError("--size WIDTHxHEIGHT is needed");
  if (options.Out.empty()) throw TUsageError("--out FILE.png is needed");
  if (options.Frame && options.Animation.empty()) throw TUsageError("--frame needs --anim");
  return options;
}

}  // namespace

void RunRender(TCommandContext& context) {
  const TRenderOptions options = ParseRenderOptions(context.Operands);

  // The model's materials are looked up as the saver looks them up for this
  // model (an expansion's character in the expansion's archive first),
  // unless --model-root named another root.
  TResourcePaths paths = ModelResourcePaths(context.Paths, options.Model);
  if (!context.Paths.ModelRootDir.empty()) paths.ModelRootDir = context.Paths.ModelRootDir;

  // The renderer is made on its window first and then the scene is loaded
  // into it, in the saver's order.
  THiddenWindow window(options.Width, options.Height);
  TCapturedFrame frame;
  TOGLRenderer renderer(std::make_unique<TFrameCapture>(CreateGLTarget(window.Window()), frame));
  renderer.Resize(0, 0, options.Width, options.Height);
  const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(options.Model, 0, paths);
  model->FileName = options.Model;
  renderer.BuildViewList();
  // The game's look, as the saver draws it: the game's colormap's colours.
  renderer.Look = options.Look;
  const TPalette palette = options.Look == TLook::Game
                               ? LevelPalette({kGameColormap}, context.Paths).value_or(DefaultPalette)
                               : DefaultPalette;
  renderer.LoadTextures(model->Materials, paths, palette);
  const double distanceTenths = DistanceTenthsFor(model->GetRadius());
  const std::int32_t frameNumber = options.Frame.value_or(0);
  if (!options.Animation.empty()) {
    const TKEYFile animation(options.Animation, paths);
    animation.ApplyFrame(*model, frameNumber);
  }
  model->ComputePose();
  renderer.SetCamera(options.Pitch, options.Yaw, distanceTenths * 0.1);
  renderer.DrawModel(model.get());

  if (frame.Width != options.Width || frame.Height != options.Height) {
    throw Exception("Couldn't read back the frame that was drawn");
  }
  WritePng(options.Out, static_cast<std::uint32_t>(frame.Width), static_cast<std::uint32_t>(frame.Height),
           frame.Rgb.data());

  std::int32_t textured = 0;
  for (const auto& entry : renderer.Textures) textured += entry.second->TextureName != 0 ? 1 : 0;
  JsonWriter json;
  json.BeginObject();
  json.Key("out");
  json.String(options.Out);
  json.Key("width");
  json.Int(frame.Width);
  json.Key("height");
  json.Int(frame.Height);
  json.Key("frame");
  if (options.Animation.empty()) {
    json.Null();
  } else {
    json.Int(frameNumber);
  }
  json.Key("pitch");
  json.Double(options.Pitch);
  json.Key("yaw");
  json.Double(options.Yaw);
  json.Key("distance");
  json.Double(distanceTenths * 0.1);
  json.Key("materials");
  json.Int(static_cast<std::int32_t>(renderer.Textures.size()));
  json.Key("textures");
  json.Int(textured);
  json.Key("messages");
  context.Messages.WriteJson(json);
  json.EndObject();
  context.WriteJson(json);
}
