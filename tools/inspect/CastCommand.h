#pragma once
// The inspector command that shows the cast: which models are characters,
// with the animations made for each, as the cast index finds them in the
// game's archives and the loose folders.

#include "Command.h"

// cast: {"characters": [{"path", "nodes", "animations": [{"path",
// "track_ratio", "node_ratio", "frames", "fps"}...]}...], "others": [{"path",
// "nodes"}...], "unfitted_animations": [PATH...], "skipped": [{"path",
// "reason"}...]}
void RunCast(TCommandContext& context);
