#pragma once
// The commands that show the game file system as the saver sees it: an
// archive's directory, the bytes and the lines of a file or member, and
// where a resource is found by its bare name.

#include "Command.h"

// ls ARCHIVE: {"members": [{"name", "offset", "size"}...], "folders": [...]}
void RunLs(TCommandContext& context);
// cat PATH: the raw bytes, not JSON.
void RunCat(TCommandContext& context);
// lines PATH: {"lines": [...], "line_number": N, "at_end": true}
void RunLines(TCommandContext& context);
// locate NAME: {"found": FULL_NAME}
void RunLocate(TCommandContext& context);
