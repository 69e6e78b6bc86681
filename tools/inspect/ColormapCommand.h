#pragma once
// The inspector's command over CMP colormaps.

class TCommandContext;

// cmp NAME_OR_PATH: {"name", "version", "flags", "tint", "palette" (the first
// colours, [r, g, b] each), "transparency_tables"}. A bare name is found
// where the game keeps its colormaps (misc\cmp\).
void RunCmp(TCommandContext& context);
