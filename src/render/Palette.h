#pragma once
// The palette built into the program, through which every texture is
// coloured: the game's materials hold palette indices, not colours.

#include <array>
#include <cstddef>
#include <cstdint>

// 256 colours, red, green and blue a byte each, in index order.
using TPalette = std::array<std::uint8_t, 768>;

// The palette a texture is coloured through unless another is handed to it.
extern const TPalette DefaultPalette;

// Appends the colours of a row of palette indices to `rgb`, three bytes a
// pixel, as a texture is coloured.
void ConvertRowThroughPalette(const std::uint8_t* row, std::size_t width, const TPalette& palette,
                              std::uint8_t* rgb);
