#pragma once
// The configuration dialog, where the user picks the game's folder.

// Runs the dialog as the program's main window until it closes (modes 1 and 2).
void RunConfigForm();
