#pragma once
// The geometric vocabulary of a model: vertices with their model and posed
// coordinates, texture vertices, polygons and their lists.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Errors.h"

class TVertex {
 public:
  double X = 0, Y = 0, Z = 0;     // model coordinates, as read
  double TX = 0, TY = 0, TZ = 0;  // posed coordinates, as drawn
};

class TTXVertex {
 public:
  float U = 0, V = 0;  // texels
};

// Puts the index in place of the "%d" of a list's message.
std::string FormatIndexMessage(const std::string& message, std::int32_t index);

// A growable list of references. It never frees its items: whoever fills it
// decides who owns them. GetItem checks its index and raises EListError with
// the list's message, "%d" standing for the index.
template <typename T>
class TReferenceList {
 public:
  explicit TReferenceList(const char* indexMessage) : indexMessage_(indexMessage) {}
  TReferenceList(const TReferenceList&) = delete;
  TReferenceList& operator=(const TReferenceList&) = delete;
  virtual ~TReferenceList() = default;

  std::int32_t Add(T* item) {
    items_.push_back(item);
    return static_cast<std::int32_t>(items_.size() - 1);
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  void Clear() { items_.clear(); }
  void Reserve(std::int32_t count) { items_.reserve(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  T* GetItem(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(FormatIndexMessage(indexMessage_, index));
    return items_[static_cast<std::size_t>(index)];
  }
  // The items in order, for loops that need no index check.
  const std::vector<T*>& Items() const { return items_; }

 private:
  const char* indexMessage_;
  std::vector<T*> items_;
};

// A list that owns its items and frees them with itself; GetItem checks its
// index as TReferenceList does.
template <typename T>
class TOwningList {
 public:
  explicit TOwningList(const char* indexMessage) : indexMessage_(indexMessage) {}
  TOwningList(const TOwningList&) = delete;
  TOwningList& operator=(const TOwningList&) = delete;

  T* Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return items_.back().get();
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  void Clear() { items_.clear(); }
  T* GetItem(std::int32_t index) const {
    if (index < 0 || index >= Count()) throw EListError(FormatIndexMessage(indexMessage_, index));
    return items_[static_cast<std::size_t>(index)].get();
  }

 private:
  const char* indexMessage_;
  std::vector<std::unique_ptr<T>> items_;
};

inline constexpr const char* kVertexIndexMessage = "Vertex Index is out of bounds: %d";

class TVertices : public TReferenceList<TVertex> {
 public:
  TVertices() : TReferenceList(kVertexIndexMessage) {}
};

class TTXVertices : public TReferenceList<TTXVertex> {
 public:
  TTXVertices() : TReferenceList(kVertexIndexMessage) {}
};

// One polygon: its corners refer to vertices owned elsewhere (a mesh's vertex
// pool); its texture vertices, one per corner, are its own.
class TPolygon {
 public:
  TPolygon() = default;
  TPolygon(const TPolygon&) = delete;
  TPolygon& operator=(const TPolygon&) = delete;
  virtual ~TPolygon();

  // Appends a corner and a texture vertex at (0, 0) for it; returns the
  // corner's index.
  std::int32_t AddVertex(TVertex* v);
  // Makes room for `count` corners at once, so that adding them allocates
  // nothing further.
  void ReserveCorners(std::int32_t count);

  TTXVertices TXVertices;
  TVertices Vertices;

 private:
  // Texture vertices made by ReserveCorners, handed out before any is made alone.
  std::unique_ptr<TTXVertex[]> txBlock_;
  std::int32_t txBlockSize_ = 0;
  std::int32_t txBlockUsed_ = 0;
};

// A list of polygons that also carries the vertex pool of all of them. The
// list neither creates nor frees the pool, nor its polygons: its owner does.
class TPolygons : public TReferenceList<TPolygon> {
 public:
  explicit TPolygons(const char* indexMessage) : TReferenceList(indexMessage) {}

  TVertices* Vertices = nullptr;
};

struct TVector3 {
  double X = 0, Y = 0, Z = 0;
};

void SetVector(TVector3& v, double x, double y, double z);
