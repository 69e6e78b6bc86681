#pragma once
// Inspector commands over MAT materials.

class TCommandContext;

// mat NAME_OR_PATH [--png OUT]: {"width", "height", "colour", "fill"}
// ("fill" for colour materials); --png also writes the image through the
// palette. A bare name is found as a texture is, with LocateResource.
void RunMat(TCommandContext& context);
