// Menu commands that move networks to and from files: saving a network, vertex labels from a file,
// extraction to GEDCOM (the read commands belong to the readers).
#pragma once

#include "toolkit/dialogs.h"

namespace tulvo {

class Program;

// The save dialog with the eleven network formats; writes the current network in the chosen one.
void SaveNetworkWithDialog(Program& p, tk::FileDialogSpec& dialog);
// Net > Transform > Add > Vertex Labels from File.
void VertexLabelsFromFileCommand(Program& p, tk::FileDialogSpec& dialog, tk::ComboBox& networks);
// Operations > Extract from Network > to GEDCOM: the classes chosen of the current partition, copied from
// the GEDCOM file the current network was read from.
void ExtractToGedcomCommand(Program& p, tk::FileDialogSpec& dialog);

}  // namespace tulvo
