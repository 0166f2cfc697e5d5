// GEDCOM out: an Ore graph (individuals as vertices, marriage and parent lines) written as a
// genealogy, and the records of chosen individuals copied from the GEDCOM file a network was read from.
#pragma once

#include <string>

namespace tulvo {

class Program;
struct Network;
struct NetworkWriteState;

// Writes the network into the file WriteNetworkFile has opened.
void WriteOreAsGedcom(Program& p, const Network& net, NetworkWriteState& ws);

// Asks for the classes of the current partition to extract and copies the records of the individuals
// in them, with their families, from `input` to `output`. False when cancelled or refused.
bool ExtractClustersToGedcom(Program& p, const std::string& input, const std::string& output);

}  // namespace tulvo
