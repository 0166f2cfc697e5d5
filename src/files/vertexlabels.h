// Net > Transform > Add > Vertex Labels from File: the vertices of a network with default labels
// ("v" and a number) take the labels of the vertex lines of a network file.
#pragma once

#include <string>

#include "toolkit/dialogs.h"

namespace tulvo {

class Program;

// Asks for the file: true when one was chosen (in dialog.fileName).
bool OpenVertexLabelFileDialog(Program& p, tk::FileDialogSpec& dialog);

// Labels the current network (makeNew 0) or a copy of it that becomes current (makeNew 1) from the
// file, retitles it and logs the ADDLABNET line. False, with a message, when a label is not of the form
// "v" and a number or the file cannot be opened; nothing changes then.
bool AddVertexLabelsFromFile(Program& p, const std::string& fileName, int makeNew);

}  // namespace tulvo
