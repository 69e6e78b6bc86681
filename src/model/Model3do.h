#pragma once
// A Jedi Knight 3DO model in memory: materials, meshes with their vertices
// and faces, and the node hierarchy that places them; its reader; its pose.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "model/Geometry.h"
#include "model/Rotation.h"

// Light as a model's file gives it, for a vertex or a face's extra light: a
// 2.1 file's one intensity in all three channels (alpha 1), or a 2.2 (RGB)
// or 2.3 (RGBA) file's colour.
struct TModelLight {
  float R = 0, G = 0, B = 0, A = 1;
};

struct TModelNormal {
  float X = 0, Y = 0, Z = 0;
};

class T3DOFace : public TPolygon {
 public:
  std::int32_t Material = 0;  // index into T3DO::Materials
  std::uint32_t FaceType = 0;
  std::int32_t GeoMode = 0;
  std::int32_t LightMode = 0;
  std::int32_t TexMode = 0;
  float ExtraLight = 0;  // the first channel of Extra
  TModelLight Extra;
  // Each corner's vertex, as an index into the mesh's vertices (and its
  // VertexLights and VertexNormals).
  std::vector<std::int32_t> Corners;
};

// The faces of one mesh; Vertices (inherited) is the mesh's vertex pool.
class T3DOFaces : public TPolygons {
 public:
  T3DOFaces() : TPolygons("3DO Face Index is out of bounds: %d") {}
  T3DOFace* GetItem(std::int32_t index) const { return static_cast<T3DOFace*>(TPolygons::GetItem(index)); }
};

class T3DOMesh {
 public:
  T3DOMesh();
  T3DOMesh(const T3DOMesh&) = delete;
  T3DOMesh& operator=(const T3DOMesh&) = delete;
  ~T3DOMesh();

  TVertices& Vertices() const { return *Faces.Vertices; }
  // Appends a vertex at (x, y, z) to the pool.
  TVertex* AddVertex(double x, double y, double z);
  // Appends a face; the mesh owns it.
  T3DOFace* AddFace();
  // The largest distance of a vertex (model coordinates) from the origin.
  double GetRadius() const;

  std::string Name;
  T3DOFaces Faces;
  // The mesh's modes (the game's defaults where the file gives none):
  // geometry 0 none, 1 vertices, 2 wireframe, 3 solid, 4 textured; lighting
  // 0 fully lit, 1 not lit, 2 diffuse, 3 Gouraud.
  std::int32_t GeometryMode = 4;
  std::int32_t LightingMode = 3;
  std::int32_t TextureMode = 3;
  // Per vertex, in the pool's order: the light the file gives it, and its
  // normal (zero where the file lists none).
  std::vector<TModelLight> VertexLights;
  std::vector<TModelNormal> VertexNormals;
  // How the pose turns the mesh (the turns of its node and its ancestors):
  // its normals turn by it. Identity until a node poses it.
  TMatrix3 PoseTurn = IdentityMatrix();
  // Where the pose moves the mesh's origin: a posed vertex is PoseTurn x its
  // model coordinates + PoseOffset (ComputePose's own vertices differ from
  // that only by the rounding of its steps). Valid once Posed.
  TVector3 PoseOffset;
  // Whether a node has posed the mesh: until one does, its vertices all
  // stand at the origin, as they were made.
  bool Posed = false;

 private:
  TVertices pool_;
  // The vertices themselves, in blocks: addresses stay put as vertices are
  // added, and the pose walks them in memory order.
  std::vector<std::unique_ptr<TVertex[]>> vertexBlocks_;
  std::size_t usedInLastBlock_ = 0;
  std::size_t lastBlockSize_ = 0;
};

// How much of a model a pose computes: each mesh's placement alone (its
// PoseTurn and PoseOffset, what a renderer drawing each mesh under its
// node's matrix needs), or that and every vertex's posed coordinates.
enum class TPoseDepth { Nodes, Vertices };

class T3DOMeshes : public TOwningList<T3DOMesh> {
 public:
  T3DOMeshes() : TOwningList("3DO Mesh Index is out of bounds: %d") {}
};

class T3DOHNode {
 public:
  std::string Name;
  std::int32_t MeshIndex = 0;
  std::int32_t Parent = 0;
  std::int32_t Child = 0;
  std::int32_t Sibling = 0;
  double BaseX = 0, BaseY = 0, BaseZ = 0, BasePitch = 0, BaseYaw = 0, BaseRoll = 0;
  double X = 0, Y = 0, Z = 0, Pitch = 0, Yaw = 0, Roll = 0;
  double PivotX = 0, PivotY = 0, PivotZ = 0;
};

class T3DOHNodes : public TOwningList<T3DOHNode> {
 public:
  T3DOHNodes() : TOwningList("3DO Node Index is out of bounds: %d") {}
};

struct TTempTXVertex {
  float U = 0, V = 0;
};

class T3DO {
 public:
  T3DO() = default;
  T3DO(const T3DO&) = delete;
  T3DO& operator=(const T3DO&) = delete;

  // Reads a model from a 3DO file (a path, a container path, or a bare name
  // found with LocateResource in `paths`), keeping geometry set `geoset`. Only a failure
  // to open the file raises; an error while reading is passed to
  // ReportMessage and the model read so far is returned, posed.
  static std::unique_ptr<T3DO> CreateFromFile(const std::string& name, std::int32_t geoset,
                                              const TResourcePaths& paths);

  // A new empty mesh; the caller adds it to Meshes.
  std::unique_ptr<T3DOMesh> NewMesh() const { return std::make_unique<T3DOMesh>(); }

  // Every node's current placement := its base placement.
  void ResetPose();
  // Poses every vertex of every mesh a node carries through the node and its
  // ancestors. A Parent chain that loops is followed once around: no
  // ancestor is applied twice to one node's vertices.
  void ComputePose();
  // The placement of every mesh a node carries (PoseTurn, PoseOffset,
  // Posed), as ComputePose computes it, without moving a vertex: the work of
  // the nodes, not of the vertices. Raises as ComputePose does.
  void ComputeNodePose();
  // ComputeNodePose or ComputePose.
  void Pose(TPoseDepth depth);
  // The largest distance of a vertex from the origin in model coordinates:
  // it needs no pose.
  double GetRadius() const;
  // A number no other model made by this process has: what a renderer
  // keeps to know a model it has compiled from another that took its place
  // at the same address.
  std::uint64_t Serial() const { return serial_; }

  std::string FileName;
  // The file's version times ten: 21 (the game's), 22 (vertex colours) or
  // 23 (with alpha); 21 when the header names none.
  std::int32_t Version = 21;
  std::vector<std::string> Materials;
  T3DOMeshes Meshes;
  T3DOHNodes Nodes;

 private:
  // One placement of a node's chain: a rotation and the offset after it.
  struct TChainStep {
    TMatrix3 M;
    double X, Y, Z;
  };
  // Index of the first node whose pose raises (its mesh or an ancestor out
  // of range), or Count when none does; `failure` receives the error.
  std::int32_t FindFirstFailingNode(std::string& failure);
  // The pose of the nodes, and with `vertices` of every vertex they carry.
  void PoseMeshes(bool vertices);

  std::uint64_t serial_ = NextSerial();
  static std::uint64_t NextSerial();

  // Scratch of ComputePose, kept so that a pose allocates nothing once the
  // model's size is known.
  std::vector<TChainStep> steps_;            // each node's own placement
  std::vector<std::uint8_t> chainState_;     // per node: unknown, being checked, fine, or bad
  std::vector<std::int32_t> chainBadParent_; // per node with a bad chain: the parent index out of range
  std::vector<std::int32_t> lastPoserOf_;    // per mesh: the last node before a failure that names it
  std::vector<std::int32_t> path_;
  std::vector<std::uint32_t> visitMarks_;    // per node, for walking one chain
  std::uint32_t visitRound_ = 0;
  std::vector<const TChainStep*> chain_;
};
