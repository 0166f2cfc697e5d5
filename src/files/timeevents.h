// Time-events files (.tim): a temporal network as a sequence of events (vertices and lines added,
// hidden, shown again, deleted or changed at integer time points). The reader builds one network whose
// vertex descriptions and line labels carry the time records (files/timerecords.h); the writer turns
// such a network back into events.
#pragma once

#include <string>

#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Core;

// Reads the file (".tim" appended unless a "." stands at the fourth-, third- or second-last place) into a
// new current network at the end of the list. False, with a message and nothing left in the lists, when
// the file cannot be opened or is not a time-events file: no "*Vertices" line before the events, a vertex
// number outside the declared vertices, or more than the memory allows.
bool ReadTimeEventsFile(Core& p, const std::string& name);
// File > Time Events Network > Read: the open dialog in NetDir; on success the title goes to the selector.
bool AskReadTimeEventsFile(Core& p, tk::FileDialogSpec& dialog, tk::ComboBox& selector);

// Writes the current network's time records as a time-events file (".tim" appended unless the
// fourth-last character is a "."). False when the file cannot be written (message shown, nothing logged).
bool WriteTimeEventsFile(Core& p, const std::string& name);

}  // namespace tulvo
