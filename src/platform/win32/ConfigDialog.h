#pragma once
// The configuration dialog on Windows: a window built from the form's
// design, with an owner-drawn drive box and a folder-tree list.

#include "platform/ConfigDialog.h"

// Creates the dialog from the design, centred on the screen and owned by
// design.Owner, hands it to `makeEvents`, shows it and runs the message loop
// until it has closed.
void RunConfigDialog(const TFormDesign& design, const TMakeConfigEvents& makeEvents);
