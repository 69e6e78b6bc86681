#include "model/Model3do.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/Messages.h"
#include "core/TextScan.h"
#include "files/ResourceLookup.h"
#include "model/Rotation.h"
#include "model/SectionReader.h"

// ---- the model

T3DOMesh::T3DOMesh() { Faces.Vertices = &pool_; }

T3DOMesh::~T3DOMesh() {
  for (TPolygon* face : Faces.Items()) delete face;
  Faces.Clear();
}

namespace {
// Blocks grow from a few vertices to this many, so that a mesh of one vertex
// costs little and a large mesh is stored in large pieces.
constexpr std::size_t kFirstVertexBlock = 16;
constexpr std::size_t kLargestVertexBlock = 1024;
}  // namespace

TVertex* T3DOMesh::AddVertex(double x, double y, double z) {
  if (vertexBlocks_.empty() || usedInLastBlock_ == lastBlockSize_) {
    lastBlockSize_ = vertexBlocks_.empty() ? kFirstVertexBlock : std::min(lastBlockSize_ * 2, kLargestVertexBlock);
    vertexBlocks_.push_back(std::make_unique<TVertex[]>(lastBlockSize_));
    usedInLastBlock_ = 0;
  }
  TVertex& v = vertexBlocks_.back()[usedInLastBlock_++];
  v.X = x;
  v.Y = y;
  v.Z = z;
  pool_.Add(&v);
  return &v;
}

T3DOFace* T3DOMesh::AddFace() {
  auto* face = new T3DOFace();
  Faces.Add(face);
  return face;
}

double T3DOMesh::GetRadius() const {
  double r = 0;
  for (const TVertex* v : pool_.Items()) {
    const long double x = v->X, y = v->Y, z = v->Z;
    const double d = static_cast<double>(std::sqrt(x * x + y * y + z * z));
    if (d > r) r = d;
  }
  return r;
}

double T3DO::GetRadius() const {
  double r = 0;
  for (std::int32_t i = 0; i < Meshes.Count(); ++i) {
    const double d = Meshes.GetItem(i)->GetRadius();
    if (d > r) r = d;
  }
  return r;
}

void T3DO::ResetPose() {
  for (std::int32_t i = 0; i < Nodes.Count(); ++i) {
    T3DOHNode& n = *Nodes.GetItem(i);
    n.X = n.BaseX;
    n.Y = n.BaseY;
    n.Z = n.BaseZ;
    n.Pitch = n.BasePitch;
    n.Yaw = n.BaseYaw;
    n.Roll = n.BaseRoll;
  }
}

namespace {
// States of a node's ancestor chain while ComputePose checks it.
enum : std::uint8_t { kChainUnknown, kChainChecking, kChainFine, kChainBad };
}  // namespace

std::int32_t T3DO::FindFirstFailingNode(std::string& failure) {
  const std::int32_t count = Nodes.Count();
  chainState_.assign(static_cast<std::size_t>(count), kChainUnknown);
  chainBadParent_.resize(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const T3DOHNode& node = *Nodes.GetItem(i);
    if (node.MeshIndex == -1) continue;
    if (node.MeshIndex < 0 || node.MeshIndex >= Meshes.Count()) {
      failure = FormatIndexMessage("3DO Mesh Index is out of bounds: %d", node.MeshIndex);
      return i;
    }
    // Whether the walk up from this node meets a parent index out of range
    // before the root or before it comes round to a node it has passed. A
    // chain's verdict is shared by every node below it; a node met again
    // while checking closes a loop, which the walk leaves without error.
    std::int32_t at = i;
    path_.clear();
    std::uint8_t verdict = kChainFine;
    std::int32_t badParent = 0;
    for (;;) {
      const std::uint8_t state = chainState_[static_cast<std::size_t>(at)];
      if (state != kChainUnknown) {
        if (state == kChainBad) {
          verdict = kChainBad;
          badParent = chainBadParent_[static_cast<std::size_t>(at)];
        }
        break;
      }
      chainState_[static_cast<std::size_t>(at)] = kChainChecking;
      path_.push_back(at);
      const std::int32_t parent = Nodes.GetItem(at)->Parent;
      if (parent == -1) break;
      if (parent < 0 || parent >= count) {
        verdict = kChainBad;
        badParent = parent;
        break;
      }
      at = parent;
    }
    for (const std::int32_t n : path_) {
      chainState_[static_cast<std::size_t>(n)] = verdict;
      chainBadParent_[static_cast<std::size_t>(n)] = badParent;
    }
    if (verdict == kChainBad) {
      failure = FormatIndexMessage("3DO Node Index is out of bounds: %d", badParent);
      return i;
    }
  }
  return count;
}

std::uint64_t T3DO::NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void T3DO::ComputePose() { PoseMeshes(true); }

void T3DO::ComputeNodePose() { PoseMeshes(false); }

void T3DO::Pose(TPoseDepth depth) { PoseMeshes(depth == TPoseDepth::Vertices); }

void T3DO::PoseMeshes(bool vertices) {
  const std::int32_t count = Nodes.Count();
  std::string failure;
  const std::int32_t failing = FindFirstFailingNode(failure);

  // When two nodes name one mesh, the later one decides its pose: only that
  // one's work is done. Nodes from the failing one on pose nothing.
  lastPoserOf_.assign(static_cast<std::size_t>(Meshes.Count()), -1);
  for (std::int32_t i = 0; i < failing; ++i) {
    const std::int32_t mesh = Nodes.GetItem(i)->MeshIndex;
    if (mesh != -1) lastPoserOf_[static_cast<std::size_t>(mesh)] = i;
  }

  // Each node's own rotation and offset, built once for this pose.
  steps_.resize(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const T3DOHNode& n = *Nodes.GetItem(i);
    TChainStep& step = steps_[static_cast<std::size_t>(i)];
    BuildRotationMatrix(step.M, n.Pitch, n.Yaw, n.Roll);
    step.X = n.X, step.Y = n.Y, step.Z = n.Z;
  }
  if (visitMarks_.size() < static_cast<std::size_t>(count)) visitMarks_.resize(static_cast<std::size_t>(count), 0);

  for (std::int32_t i = 0; i < failing; ++i) {
    const T3DOHNode& node = *Nodes.GetItem(i);
    if (node.MeshIndex == -1 || lastPoserOf_[static_cast<std::size_t>(node.MeshIndex)] != i) continue;
    const std::vector<TVertex*>& pool = Meshes.GetItem(node.MeshIndex)->Vertices().Items();

    // The placements a vertex passes through: the node's own, then each
    // ancestor's up to the root, none twice (a looping chain is followed once
    // around).
    if (++visitRound_ == 0) {
      std::fill(visitMarks_.begin(), visitMarks_.end(), 0);
      visitRound_ = 1;
    }
    chain_.clear();
    chain_.push_back(&steps_[static_cast<std::size_t>(i)]);
    visitMarks_[static_cast<std::size_t>(i)] = visitRound_;
    for (std::int32_t parent = node.Parent; parent != -1; parent = Nodes.GetItem(parent)->Parent) {
      if (visitMarks_[static_cast<std::size_t>(parent)] == visitRound_) break;
      visitMarks_[static_cast<std::size_t>(parent)] = visitRound_;
      chain_.push_back(&steps_[static_cast<std::size_t>(parent)]);
    }

    // The mesh's turn, for its normals: its node's, then each ancestor's.
    T3DOMesh& mesh = *Meshes.GetItem(node.MeshIndex);
    mesh.PoseTurn = chain_[0]->M;
    for (std::size_t k = 1; k < chain_.size(); ++k) {
      TMatrix3 turn = chain_[k]->M;
      MultiplyMatrix(turn, mesh.PoseTurn);
      mesh.PoseTurn = turn;
    }

    // The chain is a turn and an offset: the turn is PoseTurn, and the
    // offset where the chain takes the node's pivot (a vertex at the origin).
    const double px = node.PivotX, py = node.PivotY, pz = node.PivotZ;
    const TChainStep* const* const steps = chain_.data();
    const std::size_t levels = chain_.size();
    {
      double x = px, y = py, z = pz;
      for (std::size_t k = 0; k < levels; ++k) {
        ApplyMatrix(steps[k]->M, x, y, z);
        x += steps[k]->X;
        y += steps[k]->Y;
        z += steps[k]->Z;
      }
      SetVector(mesh.PoseOffset, x, y, z);
      mesh.Posed = true;
    }
    if (!vertices) continue;

    // Each vertex through the chain: its node's pivot (only its own node's),
    // then per placement the rotation and the offset, every step rounded to
    // double in this order.
    for (TVertex* v : pool) {
      double x = v->X + px;
      double y = v->Y + py;
      double z = v->Z + pz;
      for (std::size_t k = 0; k < levels; ++k) {
        const TChainStep& step = *steps[k];
        ApplyMatrix(step.M, x, y, z);
        x += step.X;
        y += step.Y;
        z += step.Z;
      }
      v->TX = x;
      v->TY = y;
      v->TZ = z;
    }
  }
  if (failing < count) throw EListError(failure);
}

// ---- the reader

namespace {

// The field up to the next comma from p (1-based), trimmed of characters 0
// to 32; returns the position just past the comma, or Length + 1.
std::int32_t GetCommaField(const std::string& line, std::int32_t p, std::string& field) {
  field.clear();
  const std::int64_t length = static_cast<std::int64_t>(line.size());
  if (p > length) return p;
  const std::size_t start = p < 1 ? 0 : static_cast<std::size_t>(p - 1);
  const std::size_t comma = line.find(',', start);
  const std::size_t end = comma == std::string::npos ? line.size() : comma;
  std::size_t b = start, e = end;
  while (b < e && static_cast<unsigned char>(line[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= 32) --e;
  field.assign(line, b, e - b);
  return comma == std::string::npos ? static_cast<std::int32_t>(length + 1) : static_cast<std::int32_t>(comma + 2);
}

class T3DOReader {
 public:
  T3DOReader(T3DO& model, TTextFile& text, std::int32_t geoset) : model_(model), lines_(text), geoset_(geoset) {}

  void Read() {
    lines_.ReadSections([this](const std::string& section) {
      if (section == "GEOMETRYDEF") {
        ReadGeometry();
      } else if (section == "HEADER") {
        ReadHeader();
      } else if (section == "MODELRESOURCE") {
        ReadMaterials();
      } else if (section == "HIERARCHYDEF") {
        ReadHierarchy();
      } else {
        lines_.SkipSection();
      }
    });
  }

 private:
  // Takes lines until one whose first word is `word`; false when the section
  // ends first.
  bool FindLineStartingWith(const char* word) {
    while (!lines_.SectionEnded) {
      lines_.GetNextLine();
      if (lines_.SectionEnded) return false;
      if (FirstWordIs(lines_.CurrentLine, word)) return true;
    }
    return false;
  }

  // "3DO 2.1", "3DO 2.2" or "3DO 2.3": how vertices and faces give their light.
  void ReadHeader() {
    lines_.CurrentSection.clear();
    if (!FindLineStartingWith("3DO")) return;
    const std::string version = GetWord(lines_.CurrentLine, 2);
    if (version == "2.2") model_.Version = 22;
    if (version == "2.3") model_.Version = 23;
  }

  // The light channels a line gives after its leading words: one intensity
  // (2.1), RGB (2.2) or RGBA (2.3), from word `first` on. A channel that is
  // missing or no number reads as 0: the light is only drawn from, and
  // nothing else of the line depends on it.
  TModelLight ReadLight(const std::string& line, std::int32_t first) const {
    TModelLight light;
    float* channels[4] = {&light.R, &light.G, &light.B, &light.A};
    const int count = model_.Version == 22 ? 3 : model_.Version == 23 ? 4 : 1;
    for (int c = 0; c < count; ++c) ParseFloat(GetWord(line, first + c), *channels[c]);
    if (count == 1) light.G = light.B = light.R;
    return light;
  }

  void ReadMaterials() {
    lines_.CurrentSection.clear();
    lines_.GetNextLine();
    const std::int32_t count = StrictInt(GetWord(lines_.CurrentLine, 2));
    for (std::int32_t i = 0; i < count && !lines_.SectionEnded; ++i) {
      if (!lines_.NextCountedLine()) break;
      if (FirstWordIs(lines_.CurrentLine, "END")) break;
      model_.Materials.push_back(GetWord(lines_.CurrentLine, 2));
    }
  }

  void ReadGeometry() {
    lines_.CurrentSection.clear();
    lines_.GetNextLine();  // the radius line
    lines_.GetNextLine();
    double ignored = 0;
    ScanLine(lines_.CurrentLine, "INSERT OFFSET  %f %f %f", {&ignored, &ignored, &ignored});
    lines_.GetNextLine();
    const std::int64_t geosets = lines_.ScanCount("GEOSETS %d");
    // A request beyond the last geoset takes the last one.
    if (geosets - 1 < geoset_) geoset_ = geosets - 1;

    for (;;) {
      if (!FindLineStartingWith("GEOSET")) return;
      if (StrictInt(GetWord(lines_.CurrentLine, 2)) == geoset_) break;
    }
    lines_.GetNextLine();
    const std::int32_t meshes = lines_.ScanCount("MESHES %d");
    for (std::int32_t m = 0; m < meshes; ++m) {
      if (!ReadMesh()) return;
    }
  }

  // One mesh; false when the section ended before it was complete.
  bool ReadMesh() {
    if (!FindLineStartingWith("MESH")) return false;
    T3DOMesh& mesh = *model_.Meshes.Add(model_.NewMesh());
    lines_.GetNextLine();
    mesh.Name = GetWord(lines_.CurrentLine, 2);

    // The mesh's modes come before its vertices.
    for (;;) {
      lines_.GetNextLine();
      if (lines_.SectionEnded) return false;
      const std::string& line = lines_.CurrentLine;
      if (FirstWordIs(line, "VERTICES")) break;
      if (FirstWordIs(line, "GEOMETRYMODE")) ParseInt(GetWord(line, 2), mesh.GeometryMode);
      if (FirstWordIs(line, "LIGHTINGMODE")) ParseInt(GetWord(line, 2), mesh.LightingMode);
      if (FirstWordIs(line, "TEXTUREMODE")) ParseInt(GetWord(line, 2), mesh.TextureMode);
    }
    const std::int32_t vertices = lines_.ScanCount("VERTICES %d");
    std::string number;
    for (std::int32_t i = 0; i < vertices && lines_.NextCountedLine(); ++i) {
      double x = 0, y = 0, z = 0;
      ScanLine(lines_.CurrentLine, "%s %f %f %f", {&number, &x, &y, &z});
      mesh.AddVertex(x, y, z);
      mesh.VertexLights.push_back(ReadLight(lines_.CurrentLine, 5));
    }
    mesh.VertexNormals.assign(mesh.VertexLights.size(), TModelNormal{});

    lines_.GetNextLine();
    const std::int32_t textureVertices = lines_.ScanCount("TEXTURE VERTICES %d");
    textureVertices_.clear();
    for (std::int32_t i = 0; i < textureVertices && lines_.NextCountedLine(); ++i) {
      TTempTXVertex t;
      ScanLine(lines_.CurrentLine, "%s %l %l", {&number, &t.U, &t.V});
      textureVertices_.push_back(t);
    }

    // The vertex normals, one a vertex, come before the faces (a file may
    // list fewer, or none).
    std::size_t normals = 0;
    bool inNormals = false;
    for (;;) {
      lines_.GetNextLine();
      if (lines_.SectionEnded) return false;
      const std::string& line = lines_.CurrentLine;
      if (FirstWordIs(line, "FACES")) break;
      if (FirstWordIs(line, "VERTEX") && GetWord(line, 2) == "NORMALS") {
        inNormals = true;
      } else if (inNormals && normals < mesh.VertexNormals.size()) {
        TModelNormal& n = mesh.VertexNormals[normals++];
        if (!ParseFloat(GetWord(line, 2), n.X) || !ParseFloat(GetWord(line, 3), n.Y) || !ParseFloat(GetWord(line, 4), n.Z)) {
          n = {};
        }
      }
    }
    const std::int32_t faces = StrictInt(GetWord(lines_.CurrentLine, 2));
    for (std::int32_t i = 0; i < faces && lines_.NextCountedLine(); ++i) ReadFace(mesh);
    textureVertices_.clear();
    return true;
  }

  // A face line: number, material, type (hexadecimal), geometry, lighting and
  // texture modes, extra light, corner count, then "vertex, texture vertex"
  // pairs. The face is in the mesh before its words are converted.
  void ReadFace(T3DOMesh& mesh) {
    T3DOFace& face = *mesh.AddFace();
    const std::string& line = lines_.CurrentLine;
    std::string word;
    std::int32_t p = GetWordFrom(line, 1, word);  // the face number
    p = GetWordFrom(line, p, word);
    ParseInt(word, face.Material);
    p = GetWordFrom(line, p, word);
    ParseHex(word, face.FaceType);
    p = GetWordFrom(line, p, word);
    ParseInt(word, face.GeoMode);
    p = GetWordFrom(line, p, word);
    ParseInt(word, face.LightMode);
    p = GetWordFrom(line, p, word);
    ParseInt(word, face.TexMode);
    // The extra light: one intensity, or three or four channels.
    float* extra[4] = {&face.Extra.R, &face.Extra.G, &face.Extra.B, &face.Extra.A};
    const int channels = model_.Version == 22 ? 3 : model_.Version == 23 ? 4 : 1;
    for (int c = 0; c < channels; ++c) {
      p = GetWordFrom(line, p, word);
      ParseFloat(word, *extra[c]);
    }
    if (channels == 1) face.Extra.G = face.Extra.B = face.Extra.R;
    face.ExtraLight = face.Extra.R;
    p = GetWordFrom(line, p, word);
    const std::int32_t corners = StrictInt(word);

    const std::int32_t pastEnd = static_cast<std::int32_t>(line.size()) + 1;
    // Room for the corners the rest of the line can hold (a pair takes at
    // least two characters), not for whatever count the line claims.
    const std::int32_t room = std::min(corners, (pastEnd - p) / 2 + 1);
    face.ReserveCorners(room);
    face.Corners.reserve(static_cast<std::size_t>(std::max(room, 0)));
    for (std::int32_t c = 0; c < corners && p < pastEnd; ++c) {
      std::int32_t vertex = 0, texture = 0;
      p = GetCommaField(line, p, word);
      ParseInt(word, vertex);
      face.AddVertex(mesh.Vertices().GetItem(vertex));
      face.Corners.push_back(vertex);
      p = GetWordFrom(line, p, word);
      ParseInt(word, texture);
      if (texture >= 0 && static_cast<std::size_t>(texture) < textureVertices_.size()) {
        TTXVertex& corner = *face.TXVertices.GetItem(face.TXVertices.Count() - 1);
        corner.U = textureVertices_[static_cast<std::size_t>(texture)].U;
        corner.V = textureVertices_[static_cast<std::size_t>(texture)].V;
      }
    }
  }

  void ReadHierarchy() {
    lines_.CurrentSection.clear();
    lines_.GetNextLine();
    const std::int32_t count = lines_.ScanCount("HIERARCHY NODES %d");
    std::string number, flags, type, children;
    for (std::int32_t i = 0; i < count && lines_.NextCountedLine(); ++i) {
      auto node = std::make_unique<T3DOHNode>();
      T3DOHNode& n = *node;
      ScanLine(lines_.CurrentLine, "%s %s %s %d %d %d %d %s %f %f %f %f %f %f %f %f %f %s",
               {&number, &flags, &type, &n.MeshIndex, &n.Parent, &n.Child, &n.Sibling, &children, &n.BaseX, &n.BaseY,
                &n.BaseZ, &n.BasePitch, &n.BaseYaw, &n.BaseRoll, &n.PivotX, &n.PivotY, &n.PivotZ, &n.Name});
      model_.Nodes.Add(std::move(node));
    }
  }

  T3DO& model_;
  TSectionReader lines_;
  std::int64_t geoset_;  // below any GEOSET line's number when GEOSETS is the lowest integer
  std::vector<TTempTXVertex> textureVertices_;
};

}  // namespace

std::unique_ptr<T3DO> T3DO::CreateFromFile(const std::string& name, std::int32_t geoset, const TResourcePaths& paths) {
  auto model = std::make_unique<T3DO>();
  TTextFile text(OpenNamedResource(paths, name));
  try {
    T3DOReader(*model, text, geoset).Read();
  } catch (const Exception& e) {
    ReportMessage(1, e.Message);  // the model as far as it was read stays
  }
  try {
    model->ResetPose();
    model->ComputePose();
  } catch (const Exception& e) {
    ReportMessage(1, e.Message);
  }
  return model;
}
