#include "ModelCommands.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Json.h"
#include "Messages.h"
#include "anim/KeyAnimation.h"
#include "core/Errors.h"
#include "model/Model3do.h"

namespace {

// What `model` and `anim` take: one path, and the options each allows, in
// any order.
struct TReadOptions {
  std::string Path;
  std::int32_t Geoset = 0;
  bool Summary = false;
};

TReadOptions ParseReadOptions(const std::vector<std::string>& operands, bool allowGeoset) {
  TReadOptions options;
  bool havePath = false, haveGeoset = false;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::string& word = operands[i];
    if (word == "--summary") {
      options.Summary = true;
    } else if (allowGeoset && word == "--geoset") {
      if (haveGeoset) throw TUsageError("--geoset given twice");
      if (i + 1 == operands.size()) throw TUsageError("--geoset needs a number");
      const std::optional<std::int32_t> geoset = WholeInt(operands[++i]);
      if (!geoset) throw TUsageError("--geoset needs a whole number, got '" + operands[i] + "'");
      options.Geoset = *geoset;
      haveGeoset = true;
    } else if (word.size() > 2 && word.compare(0, 2, "--") == 0) {
      throw TUsageError("unknown option " + word);
    } else {
      if (havePath) throw TUsageError("expected one path, got '" + options.Path + "' and '" + word + "'");
      options.Path = word;
      havePath = true;
    }
  }
  if (!havePath) throw TUsageError("no path given");
  return options;
}

// F1[,F2...]: whole numbers, none left out.
std::vector<std::int32_t> ParseFrameList(const std::string& text) {
  std::vector<std::int32_t> frames;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item =
        std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const std::optional<std::int32_t> frame = WholeInt(item);
    if (!frame) throw TUsageError("a frame list is whole numbers separated by commas, got '" + text + "'");
    frames.push_back(*frame);
    if (comma == std::string::npos) return frames;
    start = comma + 1;
  }
}

void WriteTriple(JsonWriter& json, double x, double y, double z) {
  json.BeginArray();
  json.Double(x);
  json.Double(y);
  json.Double(z);
  json.EndArray();
}

void WriteSix(JsonWriter& json, double x, double y, double z, double pitch, double yaw, double roll) {
  json.BeginArray();
  for (const double value : {x, y, z, pitch, yaw, roll}) json.Double(value);
  json.EndArray();
}

// [[[tx, ty, tz]...] per mesh]: what the renderer would draw.
void WritePosed(JsonWriter& json, const T3DO& model) {
  json.BeginArray();
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) {
    const TVertices& pool = model.Meshes.GetItem(m)->Vertices();
    json.BeginArray();
    for (std::int32_t v = 0; v < pool.Count(); ++v) {
      const TVertex* vertex = pool.GetItem(v);
      WriteTriple(json, vertex->TX, vertex->TY, vertex->TZ);
    }
    json.EndArray();
  }
  json.EndArray();
}

// A face holds its corners as vertex addresses; their positions in the
// mesh's pool are what a reader of the file recognises.
std::unordered_map<const TVertex*, std::int32_t> PoolIndices(const TVertices& pool) {
  std::unordered_map<const TVertex*, std::int32_t> indices;
  indices.reserve(static_cast<std::size_t>(pool.Count()));
  for (std::int32_t v = 0; v < pool.Count(); ++v) indices.emplace(pool.GetItem(v), v);
  return indices;
}

void WriteFace(JsonWriter& json, const T3DOFace& face,
               const std::unordered_map<const TVertex*, std::int32_t>& indices) {
  json.BeginObject();
  json.Key("material");
  json.Int(face.Material);
  json.Key("type");
  json.Int(face.FaceType);
  json.Key("geo");
  json.Int(face.GeoMode);
  json.Key("light");
  json.Int(face.LightMode);
  json.Key("tex");
  json.Int(face.TexMode);
  json.Key("extralight");
  json.Float(face.ExtraLight);
  json.Key("corners");
  json.BeginArray();
  for (std::int32_t c = 0; c < face.Vertices.Count(); ++c) {
    const auto found = indices.find(face.Vertices.GetItem(c));
    // A corner is always taken from the pool; -1 would say the model broke
    // that rule, rather than hiding it.
    const std::int32_t vertexIndex = found == indices.end() ? -1 : found->second;
    const TTXVertex* texel = c < face.TXVertices.Count() ? face.TXVertices.GetItem(c) : nullptr;
    json.BeginArray();
    json.Int(vertexIndex);
    json.Float(texel != nullptr ? texel->U : 0.0f);
    json.Float(texel != nullptr ? texel->V : 0.0f);
    json.EndArray();
  }
  json.EndArray();
  json.EndObject();
}

void WriteMesh(JsonWriter& json, const T3DOMesh& mesh) {
  const TVertices& pool = mesh.Vertices();
  json.BeginObject();
  json.Key("name");
  json.String(mesh.Name);
  json.Key("vertices");
  json.BeginArray();
  for (std::int32_t v = 0; v < pool.Count(); ++v) {
    const TVertex* vertex = pool.GetItem(v);
    WriteTriple(json, vertex->X, vertex->Y, vertex->Z);
  }
  json.EndArray();
  json.Key("faces");
  json.BeginArray();
  const auto indices = PoolIndices(pool);
  for (std::int32_t f = 0; f < mesh.Faces.Count(); ++f) WriteFace(json, *mesh.Faces.GetItem(f), indices);
  json.EndArray();
  json.EndObject();
}

void WriteNode(JsonWriter& json, const T3DOHNode& node) {
  json.BeginObject();
  json.Key("name");
  json.String(node.Name);
  json.Key("mesh");
  json.Int(node.MeshIndex);
  json.Key("parent");
  json.Int(node.Parent);
  json.Key("child");
  json.Int(node.Child);
  json.Key("sibling");
  json.Int(node.Sibling);
  json.Key("base");
  WriteSix(json, node.BaseX, node.BaseY, node.BaseZ, node.BasePitch, node.BaseYaw, node.BaseRoll);
  json.Key("pivot");
  WriteTriple(json, node.PivotX, node.PivotY, node.PivotZ);
  json.EndObject();
}

void WriteModelSummary(JsonWriter& json, const T3DO& model) {
  std::int64_t vertices = 0, faces = 0;
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) {
    const T3DOMesh* mesh = model.Meshes.GetItem(m);
    vertices += mesh->Vertices().Count();
    faces += mesh->Faces.Count();
  }
  json.Key("materials");
  json.Int(static_cast<std::int64_t>(model.Materials.size()));
  json.Key("meshes");
  json.Int(model.Meshes.Count());
  json.Key("vertices");
  json.Int(vertices);
  json.Key("faces");
  json.Int(faces);
  json.Key("nodes");
  json.Int(model.Nodes.Count());
  json.Key("radius");
  json.Double(model.GetRadius());
}

void WriteModel(JsonWriter& json, const T3DO& model) {
  json.Key("materials");
  json.BeginArray();
  for (const std::string& material : model.Materials) json.String(material);
  json.EndArray();
  json.Key("meshes");
  json.BeginArray();
  for (std::int32_t m = 0; m < model.Meshes.Count(); ++m) WriteMesh(json, *model.Meshes.GetItem(m));
  json.EndArray();
  json.Key("nodes");
  json.BeginArray();
  for (std::int32_t n = 0; n < model.Nodes.Count(); ++n) WriteNode(json, *model.Nodes.GetItem(n));
  json.EndArray();
  json.Key("radius");
  json.Double(model.GetRadius());
  json.Key("posed");
  WritePosed(json, model);
}

void WriteAnimSummary(JsonWriter& json, const TKEYFile& key) {
  std::int64_t entries = 0;
  for (std::int32_t t = 0; t < key.Nodes.Count(); ++t) entries += key.Nodes.GetItem(t)->Entries.Count();
  json.Key("frames");
  json.Int(key.NFrames);
  json.Key("fps");
  json.Int(key.Fps);
  json.Key("markers");
  json.Int(key.Markers.Count());
  json.Key("tracks");
  json.Int(key.Nodes.Count());
  json.Key("entries");
  json.Int(entries);
}

void WriteTrack(JsonWriter& json, const TKEYNode& track) {
  json.BeginObject();
  json.Key("mesh_name");
  json.String(track.MeshName);
  json.Key("entries");
  json.BeginArray();
  for (std::int32_t e = 0; e < track.Entries.Count(); ++e) {
    const TKEYEntry& entry = *track.Entries.GetItem(e);
    json.BeginObject();
    json.Key("frame");
    json.Int(entry.Frame);
    json.Key("flags");
    json.Int(entry.Flags);
    json.Key("value");
    WriteSix(json, entry.X, entry.Y, entry.Z, entry.Pitch, entry.Yaw, entry.Roll);
    json.Key("delta");
    WriteSix(json, entry.DX, entry.DY, entry.DZ, entry.DPitch, entry.DYaw, entry.DRoll);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void WriteAnim(JsonWriter& json, const TKEYFile& key) {
  json.Key("name");
  json.String(key.Name);
  json.Key("full_name");
  json.String(key.FullName);
  json.Key("frames");
  json.Int(key.NFrames);
  json.Key("flags");
  json.Int(key.Flags);
  json.Key("fps");
  json.Int(key.Fps);
  json.Key("type");
  json.Int(key.KeyType);
  json.Key("joints");
  json.Int(key.NJoints);
  json.Key("markers");
  json.BeginArray();
  for (std::int32_t m = 0; m < key.Markers.Count(); ++m) {
    const TKEYMarker& marker = *key.Markers.GetItem(m);
    json.BeginObject();
    json.Key("frame");
    json.Double(marker.Frame);
    json.Key("type");
    json.Int(marker.MarkerType);
    json.EndObject();
  }
  json.EndArray();
  json.Key("tracks");
  json.BeginArray();
  for (std::int32_t t = 0; t < key.Nodes.Count(); ++t) WriteTrack(json, *key.Nodes.GetItem(t));
  json.EndArray();
}

}  // namespace

void RunModel(TCommandContext& context) {
  const TReadOptions options = ParseReadOptions(context.Operands, true);
  const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(options.Path, options.Geoset, context.Paths);

  JsonWriter json;
  json.BeginObject();
  if (options.Summary) {
    WriteModelSummary(json, *model);
  } else {
    WriteModel(json, *model);
  }
  json.Key("messages");
  context.Messages.WriteJson(json);
  json.EndObject();
  context.WriteJson(json);
}

void RunAnim(TCommandContext& context) {
  const TReadOptions options = ParseReadOptions(context.Operands, false);
  const TKEYFile key(options.Path, context.Paths);

  JsonWriter json;
  json.BeginObject();
  if (options.Summary) {
    WriteAnimSummary(json, key);
  } else {
    WriteAnim(json, key);
  }
  json.Key("messages");
  context.Messages.WriteJson(json);
  json.EndObject();
  context.WriteJson(json);
}

void RunPose(TCommandContext& context) {
  context.RequireOperands(3);
  // The frame list is checked before anything is read: a typing error
  // should not wait for a large model to load.
  const std::vector<std::int32_t> frames = ParseFrameList(context.Operands[2]);
  const std::unique_ptr<T3DO> model = T3DO::CreateFromFile(context.Operands[0], 0, context.Paths);
  const TKEYFile key(context.Operands[1], context.Paths);

  JsonWriter json;
  json.BeginObject();
  json.Key("frames");
  json.BeginArray();
  for (const std::int32_t frame : frames) {
    // A frame that fails leaves the model as playback left it (earlier
    // tracks written, the vertices of the last good frame): shown as it is,
    // and the next frame starts over from the rest pose like any other.
    std::optional<std::string> error;
    try {
      key.ApplyFrame(*model, frame);
    } catch (const Exception& e) {
      error = e.Message;
    }
    json.BeginObject();
    json.Key("frame");
    json.Int(frame);
    json.Key("error");
    if (error) {
      json.String(*error);
    } else {
      json.Null();
    }
    json.Key("nodes");
    json.BeginArray();
    for (std::int32_t n = 0; n < model->Nodes.Count(); ++n) {
      const T3DOHNode& node = *model->Nodes.GetItem(n);
      WriteSix(json, node.X, node.Y, node.Z, node.Pitch, node.Yaw, node.Roll);
    }
    json.EndArray();
    json.Key("posed");
    WritePosed(json, *model);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  context.WriteJson(json);
}
