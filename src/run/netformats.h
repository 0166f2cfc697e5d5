// The readers and writers of foreign network formats, as the network reader and writer reach them: one
// entry per format, empty until the format's reader or writer is built and set here. The run's Program
// holds the table, so a test can put a reader of its own in place.
//
// A format whose entry is empty is refused: reading shows "I do not understand that format!" and leaves
// no network behind; writing shows the same and writes no file.
#pragma once

#include <functional>

namespace tulvo {

class Program;
struct Network;
struct NetworkReadState;
struct NetworkWriteState;

// Reads the body of one network of a recognised format into st.net (the current network, made by
// ReadNetworkFile), or, for the P-graph reading of GEDCOM, makes the network itself and sets st.net.
// Lines come from ReadNetworkLine(p, st) into InputLine (NetworkFileAtEnd(st) tells the end): an own file
// is not read through the shared DataFile. Clears st.ok on an error, after its messages
// (FailAndCloseFile); ReadNetworkFile then disposes of the network. A reader that makes other objects
// (partitions, vectors) disposes of them itself on an error.
using NetworkBodyReader = std::function<void(Program&, NetworkReadState&)>;

struct NetworkFormatReaders {
  // Vega graphs (formats 2 and 3): one vertex line, in InputLine; called by the main loop per line.
  NetworkBodyReader vegaLine;
  NetworkBodyReader molecule;          // 4: ball-and-stick and Mac molecule files
  NetworkBodyReader gedcomOre;         // 5 with "GEDCOM - Pgraph" off
  NetworkBodyReader gedcomPgraph;      // 5 as P-graph: makes its own network
  NetworkBodyReader gedcomBipartite;   // 5 as bipartite P-graph
  NetworkBodyReader ucinetDl;          // 6: from the line after the dimension line (in InputLine)
  NetworkBodyReader mdlMol;            // 7
};

// Writes one network in a foreign format into the file that WriteNetworkFile has opened, through
// WriteOutputLine and WriteOutputText; the report block and the log line are WriteNetworkFile's.
using NetworkBodyWriter = std::function<void(Program&, const Network&, NetworkWriteState&)>;

struct NetworkFormatWriters {
  NetworkBodyWriter vega;              // code 2
  NetworkBodyWriter ballAndStick;      // code 6
  NetworkBodyWriter ucinetDlHeader;    // code 7: the header; the matrices follow from WriteNetworkFile
  NetworkBodyWriter graphmlMinimal;    // code 8
  NetworkBodyWriter graphmlComplete;   // code 9
  NetworkBodyWriter oreGedcom;         // code 10
};

struct NetworkFormats {
  NetworkFormatReaders readers;
  NetworkFormatWriters writers;
};

}  // namespace tulvo
