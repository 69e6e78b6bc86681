#include "kessview_cfg.h"

// The dialog is being built; until it is, configuring changes nothing.
void RunConfigForm() {}
