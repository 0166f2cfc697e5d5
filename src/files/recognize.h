// Which kind of network file a file is, told from its content and not from its extension, and
// File > Network > Read.
#pragma once

#include <string>

#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Program;
struct NetworkReadState;

// The filter of the network read dialog.
extern const char* const kNetworkReadFilter;

// The name of a network file as it is opened: as given when it has an extension of one to three
// characters, else with ".net" appended.
std::string NetworkFileName(const std::string& name);

// Opens the file (when st.openAndLog is set and this is not the next network of a file of several Vega
// graphs), reads lines until the format is known and leaves the file where that format's reader starts:
// st.format, st.n, st.n1, the vertices section for the own format, the GEDCOM counts. Returns n; st.ok
// is n > 0. "Cannot open file " and the name when it cannot be opened.
int DetectNetworkFormat(Program& p, NetworkReadState& st);

// File > Network > Read: asks for the file, reads it and shows the new objects in the selectors. True
// when a network was read.
bool ReadNetworkWithDialog(Program& p, tk::FileDialogSpec& dialog, tk::ComboBox& networks,
                           tk::ComboBox& partitions, tk::ComboBox& vectors);

}  // namespace tulvo
