#pragma once
// The command that shows a level (JKL) as the level reader leaves it.

#include "Command.h"

// level PATH: the colormaps' and materials' names, how many vertices,
// texture vertices, adjoins, surfaces, sectors, templates and things the
// file lists, the surfaces' corners, the vertices' bounds, the things left
// out, and what the reader reported.
void RunLevel(TCommandContext& context);
