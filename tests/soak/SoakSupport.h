#pragma once
// What the soak tests share: a scene drawn through the real renderer into a
// hidden window, the allocator held steady, and the readings they compare
// (the allocator's bytes, the resident size, the GL objects the driver
// holds).

#include <string>
#include <vector>

#include "fixtures/SceneFixture.h"
#include "platform/GLTarget.h"
#include "render/GLTypes.h"
#include "writers/GobWriter.h"

inline constexpr int kSoakWidth = 320, kSoakHeight = 240;

// The scene's settings and window, the window never shown on the screen:
// its renderer draws into a hidden window. Its calls are not recorded, as
// they would grow with every tick.
struct HiddenScene : SceneFixture {
  HiddenScene();
  THiddenWindow hidden{kSoakWidth, kSoakHeight};
};

// Bytes the program holds from the allocator, in kB.
long AllocatedKilobytes();

// Resident memory in kB, from the kernel's account of this process.
long ResidentKilobytes();

// MORVANE_SOAK_TICKS, or 100,000.
long SoakTicks();

// Whether MORVANE_SOAK_TRACE asks for the readings as the run goes.
bool SoakTrace();

// A fixed threshold: glibc otherwise raises it as large blocks are freed,
// moving them from their own mappings into the heap, which the resident
// size shows as growth although nothing more is allocated.
// And no trimming of the heap's top after every frame, which would only
// cost time.
void SteadyAllocator();

// The members of the demo's archive, in its order.
std::vector<GobMember> DemoMembers();

// The bytes of a file of the demo folder ("Episode/morvane_demo.gob").
std::string DemoFile(const std::string& relative);

// Texture names OpenGL holds in the current context, asked of the library
// itself (glIsTexture) for every name up to well past the highest given.
long LiveTextures(GLuint highestName);

// The textures and display lists OpenGL holds in the current context, asked
// of the library for every name below the next one it would hand out.
struct TLiveObjects {
  long Textures = 0, Lists = 0;
};
TLiveObjects LiveObjects();
