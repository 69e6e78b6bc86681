#pragma once
// The renderer's side of materials: the palette built into the program and
// OpenGL textures made from MAT materials.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GLunit.h"
#include "model/Geometry.h"
#include "platform/GLTarget.h"

class T3DO;
class T3DOMesh;

// 256 colours, red, green and blue a byte each, in index order.
using TPalette = std::array<std::uint8_t, 768>;

extern const TPalette DefaultPalette;
// The program-wide palette every texture is coloured through; filled from
// DefaultPalette when the rendering unit starts.
extern TPalette Palette;
void OglPRenderStartup();

// Appends the colours of a row of palette indices to `rgb`, three bytes a
// pixel, as a texture is coloured.
void ConvertRowThroughPalette(const std::uint8_t* row, std::size_t width, const TPalette& palette,
                              std::uint8_t* rgb);

// The largest image made into a texture: a material claiming more pixels
// (the game's are at most a few hundred a side) is taken as unreadable
// rather than allowed to ask for gigabytes.
inline constexpr std::int64_t kMaxTexturePixels = 4096 * 4096;

class TMAT;

// The first image of a material as a texture gets it: rows in the order the
// material stores them, each palette index through the palette, three bytes
// a pixel without padding. Raises when the image has more than
// kMaxTexturePixels pixels (`name` says which material in the message).
std::unique_ptr<std::uint8_t[]> ConvertMaterialImage(TMAT& mat, const TPalette& palette, const std::string& name);

// One material as one OpenGL texture. Construction never fails: a material
// that is missing, is no MAT file or cannot be read gives an object without
// a texture (TextureName 0). Needs the renderer's OpenGL context current.
class TOGLTexture {
 public:
  TOGLTexture(const std::string& materialName, const TPalette& palette);
  TOGLTexture(const TOGLTexture&) = delete;
  TOGLTexture& operator=(const TOGLTexture&) = delete;
  // Unbinds and deletes the texture (also when it is 0, which OpenGL ignores).
  ~TOGLTexture();

  // Binds the texture for drawing; with no texture, OpenGL's default one.
  void Select() const;

  std::int32_t Width = 0;
  std::int32_t Height = 0;
  GLuint TextureName = 0;
};


// The materials of the model being drawn, in its Materials order: each
// material's name and its texture; an entry's index is the material index.
using TTextureList = std::vector<std::pair<std::string, std::unique_ptr<TOGLTexture>>>;

// Draws one posed model into one window from a camera that orbits the
// model's origin. Owns the window's OpenGL context and the model's textures;
// every call is made on the thread that created it.
class TOGLRenderer {
 public:
  // Loads OpenGL and makes a context for the target's window; raises
  // "Couldn't initialize OpenGL" when OpenGL cannot be loaded. Failures of
  // the window's pixel format and context are not detected: drawing then
  // shows nothing.
  explicit TOGLRenderer(std::unique_ptr<TGLTarget> target);
  TOGLRenderer(const TOGLRenderer&) = delete;
  TOGLRenderer& operator=(const TOGLRenderer&) = delete;
  // Releases the textures, the context and the window's device context.
  ~TOGLRenderer();

  // Records the per-frame set-up in display list 1: the clear, and the
  // projection for the current AspectFactor.
  void BuildViewList();
  // AspectFactor := 85 x viewport width / height; unchanged for height 0.
  void UpdateAspect();
  void Resize(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
  // Degrees, degrees, model units: the camera on a sphere about the origin,
  // looking at it.
  void SetCamera(double pitch, double yaw, double distance);
  void ClearTextures();
  // One texture per name; a material that cannot be read keeps its entry.
  void LoadTextures(const std::vector<std::string>& names);
  // Binds a material's texture and sets the scale of its coordinates; an
  // index outside Textures binds no texture.
  void SelectTexture(std::int32_t index);
  // One complete frame of the model's posed vertices (an empty black frame
  // without a model), then shown.
  void DrawModel(const T3DO* model);

  TVector3 CameraPos;
  void* DC = nullptr;
  GLContextHandle RC = nullptr;
  double TexScaleU = 1.0;
  double TexScaleV = 1.0;
  double AspectFactor = 85.0;
  double ViewPitch = 0;
  double ViewYaw = 0;
  TTextureList Textures;

  static constexpr GLuint kViewList = 1;
  static constexpr double kFieldOfView = 85.0;
  static constexpr double kNearPlane = 0.01;
  static constexpr double kFarPlane = 1000.0;

 private:
  void MakeCurrent();
  void DrawMesh(const T3DOMesh& mesh);

  std::unique_ptr<TGLTarget> target_;
};
