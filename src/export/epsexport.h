// The drawing's export entry and the EPS/PS document. The entry checks that the target can be written,
// logs the E line, reads the export defaults, loads the shapes, puts every vertex on the page and hands
// the state to the document writer. The document is a self-contained PostScript program: header,
// optional prolog (colour dictionary and drawing operators), legend, background box, the body (written
// first into "tmpeps.tmp" because the bounding box depends on what it draws), logo and trailer.
#pragma once

#include <string>

#include "export/exportstate.h"

namespace tulvo {

// The name an EPS/PS export writes: ".eps" (variants 1 to 3) or ".ps" (4 to 6) appended when none of
// the three characters that begin four before the end is a full stop.
std::string EpsFileName(const std::string& name, int variant);

// Writes one file of the current network's drawing (EPS/PS for svg_kind 0, the SVG kinds 1 to 8 with
// their HTML page); false when nothing was written (the target cannot be written, or the kind has no
// writer).
bool ExportEpsSvgDrawing(Program& p, int svg_kind, int svg_option, bool with_partition, bool with_vector,
                         bool cluster_only, int mark_vertices, const std::string& file_name, int variant,
                         int page_width, int page_height, bool draw_arcs, bool draw_edges, int mark_lines,
                         double size_scale, const clu1* cluster_partition, const clu1* color_partition);

// Whether one more frame can follow a frame whose cluster partition is P.
bool HasNextExportFrame(const Program& p, const clu1* P);

// Fills vertices[1..n] with the page positions and the resolved shapes.
void PlaceExportVertices(ExportState& s);
// The EPS/PS document of a prepared state; false after a write error (shown to the user).
bool WriteEpsDocument(ExportState& s);
// Whether the product's signature (logo) goes into the pictures written from the working directory.
bool ExportWithSignature(const Program& p);

// The prolog: the colour dictionary and the drawing dictionary (with the logo procedure when logo).
std::string EpsPrologText(bool rgb, bool logo);

}  // namespace tulvo
