#pragma once
// A palette as the game stores it: the materials hold palette indices, and
// every layer that colours them (the textures, a level's colormap) hands
// palettes around as this one type.

#include <array>
#include <cstdint>

// 256 colours, red, green and blue a byte each, in index order.
using TPalette = std::array<std::uint8_t, 768>;
