#pragma once
// The inspector command that shows the cast: which models are characters,
// with the animations made for each, as the cast index finds them in the
// game's archives and the loose folders.

#include <vector>

#include "Command.h"
#include "files/ResourceLookup.h"

class JsonWriter;

// cast: {"characters": [{"path", "nodes", "animations": [{"path",
// "track_ratio", "node_ratio", "frames", "fps"}...]}...], "others": [{"path",
// "nodes"}...], "unfitted_animations": [PATH...], "skipped": [{"path",
// "reason"}...]}
void RunCast(TCommandContext& context);

// The key "skipped" and its list: [{"path", "reason"}...], as every index
// command shows what it passed over.
void WriteSkipped(JsonWriter& json, const std::vector<TSkippedMember>& skipped);
