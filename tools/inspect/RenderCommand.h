#pragma once
// The command that draws one frame of a model as the saver would show it
// and writes it as a PNG file, without showing a window.

#include "Command.h"

// render MODEL [--anim KEY --frame N] [--pitch P --yaw Y] --size WxH --out FILE.png
void RunRender(TCommandContext& context);
