// The File menu's save commands on networks (the read commands belong to the readers).
#pragma once

#include "toolkit/dialogs.h"

namespace tulvo {

class Program;

// The save dialog with the eleven network formats; writes the current network in the chosen one.
void SaveNetworkWithDialog(Program& p, tk::FileDialogSpec& dialog);

}  // namespace tulvo
