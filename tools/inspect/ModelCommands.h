#pragma once
// The commands that show a model, an animation and the poses an animation
// gives a model, as the saver's readers and playback leave them; each also
// lists what the readers passed to ReportMessage.

#include "Command.h"

// model PATH [--geoset N] [--summary]: the materials, meshes, nodes, radius
// and posed vertices after loading; with --summary only the counts.
void RunModel(TCommandContext& context);
// anim PATH [--summary]: the header, markers and tracks; with --summary only
// the counts.
void RunAnim(TCommandContext& context);
// pose MODEL ANIM F1[,F2...]: ApplyFrame for each frame in order, with the
// nodes' placement and the posed vertices after each.
void RunPose(TCommandContext& context);
