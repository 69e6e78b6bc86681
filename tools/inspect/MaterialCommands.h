#pragma once
// Inspector commands over MAT materials.

class TCommandContext;

// mat NAME_OR_PATH: {"width", "height", "colour", "fill"} ("fill" for colour
// materials). A bare name is found as a texture is, with LocateResource.
void RunMat(TCommandContext& context);
