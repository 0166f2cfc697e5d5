// Tab-delimited tables for spreadsheets and statistics programs: partitions and vectors as columns, or a
// network as a valued adjacency matrix. Both writers open a report block and log their macro lines.
#pragma once

#include <string>

namespace tulvo {

class Program;
struct Network;

// selection: 0 the current partition and vector, positive those whose numbers are members of the
// current cluster, negative all; kind: 1 partitions, 2 vectors, anything else both; headers: 1 "C" or
// "V" and the object's number, anything else the object names in double quotes.
bool WriteTabPartitionsVectors(Program& p, const std::string& fileName, int selection, int kind, int headers);
// The network's matrix: rows the row vertices of a 2-mode network whose lines all join the two modes,
// columns its column vertices; otherwise all vertices both ways. A cell sums the values of the lines
// that leave the row vertex to the column vertex.
bool WriteTabNetwork(Program& p, const Network& net, const std::string& fileName);

// A cell of a table: tabs and line breaks as blanks; in double quotes (a double quote doubled) when it
// holds a blank or a double quote.
std::string TabCell(const std::string& text);

}  // namespace tulvo
