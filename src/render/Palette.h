#pragma once
// The palette built into the program, through which every texture is
// coloured: the game's materials hold palette indices, not colours.

#include <cstddef>
#include <cstdint>

#include "core/PaletteType.h"

// The palette a texture is coloured through unless another is handed to it.
extern const TPalette DefaultPalette;

// Appends the colours of a row of palette indices to `rgb`, three bytes a
// pixel, as a texture is coloured.
void ConvertRowThroughPalette(const std::uint8_t* row, std::size_t width, const TPalette& palette,
                              std::uint8_t* rgb);
