#pragma once
// The inspector command that lists the levels of the game folder as the
// saver finds them.

#include "Command.h"

// levels: {"levels": [{"name", "path", "archive"}...], "skipped": [{"path", "reason"}...]}
void RunLevels(TCommandContext& context);
