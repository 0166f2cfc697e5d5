// GraphML: the network as XML, minimal (labels, values and relation numbers) or complete (also the
// coordinates and the vertex and line descriptions as data keys, with their defaults). Every text from
// the data is escaped for XML, and the file is UTF-8: characters beyond ASCII are written as character
// references.
#pragma once

#include <string>
#include <string_view>

namespace tulvo {

class Program;
struct Network;
struct NetworkWriteState;

// The defaults of the complete variant's keys, as the export-defaults window holds them (its texts as
// typed; the two choices as indexes), and the program's home page for the creator comment.
struct GraphMLDefaults {
  int shape = 0;    // 1 box, 2 diamond, 3 triangle, any other ellipse
  int pattern = 0;  // 0 solid, any other dots
  std::string interiorColor = "White", borderColor = "Black", borderWidth = "1", labelColor = "Black",
              labelAngle = "0", labelRadius = "11", labelPhi = "285", fontSize = "15";
  std::string edgeColor = "Blue", edgeWidth = "2", arrowSize = "1", arrowPosition = "0",
              lineLabelPosition = "0.5", lineLabelColor = "Black", lineLabelRadius = "10", lineLabelPhi = "90",
              lineLabelAngle = "0", lineLabelFontSize = "15";
  std::string xyRatio = "1", vertexSize = "1";
  std::string homePage;
};

void WriteGraphML(Program& p, const Network& net, NetworkWriteState& ws, bool complete,
                  const GraphMLDefaults& defaults);

// Text for XML content and attribute values: & < > " ' as entities, characters beyond ASCII as
// character references (bytes that are not UTF-8 taken as Latin-1), control characters as blanks.
std::string XmlText(std::string_view s);

}  // namespace tulvo
