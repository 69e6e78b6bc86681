#pragma once
// Inspector commands over MAT materials.

class TCommandContext;

// mat NAME_OR_PATH [--png OUT]: {"width", "height", "colour", "fill"}
// ("fill" for colour materials), then the header's colour format
// ("colour_mode", "bits_per_pixel", the red, green, blue and alpha "_bits",
// "_shift" and "_loss") and for textures "transparent" (the first cel's
// flag) and "own_palette"; --png also writes the image in its colours (through
// the palette for palette indices). A bare name is found as a texture is,
// with LocateResource.
void RunMat(TCommandContext& context);
