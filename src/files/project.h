// Project files: every object in memory in one text file, each in its own format under a head line
// ("*Network name", "*Partition name" ...), and read back by the objects' own readers.
#pragma once

#include <string>

#include "toolkit/dialogs.h"

namespace tulvo {

class Program;
struct ObjectSelectors;

// Appends every object of the file to its kind's list; true when every section was read.
bool ReadProjectFile(Program& p, const std::string& fileName);
// Writes all objects; false when the file could not be created.
bool WriteProjectFile(Program& p, const std::string& fileName);
// File > Tulvo Project File > Read and Save.
bool ReadProjectWithDialog(Program& p, tk::FileDialogSpec& dialog, const ObjectSelectors& selectors);
bool SaveProjectWithDialog(Program& p, tk::FileDialogSpec& dialog);

}  // namespace tulvo
