// The SVG picture of the drawing and the HTML page that shows it. The document is three layers in the
// Inkscape convention (background, signature, network); the General view writes every line and vertex
// into the network layer, the seven layered views cut it into groups (line kinds, partition classes,
// line-value classes, relations) with a legend of HTML checkboxes or of buttons drawn in the SVG. The
// page embeds the picture, holds the checkbox form and its script, and in a frame series the links to
// the previous and the next frame.
//
// Everything from data is written in a safe form: texts escaped for XML and HTML (non-ASCII characters
// as numeric references, so the files are plain ASCII and valid UTF-8), links only when they are http,
// https, mailto or relative, and gradient ids and font names only from safe characters.
#pragma once

#include <string>
#include <string_view>

#include "export/exportstate.h"

namespace tulvo {

// The legend entry of a group that stands for no class.
inline constexpr int kSvgNoClass = -999999999;

// Writes the SVG file of a prepared export state (svg_kind 1 to 8) and its HTML page; false when a file
// could not be written (the user is told) or a line-value view got no class boundaries.
bool WriteSvgDocument(ExportState& s);

// ---- pieces, also for the tests

// Text from data for XML and HTML: & < > " ' as references, control characters as blanks, every
// character above 127 as a numeric reference of its code point (bytes that are not UTF-8 taken as
// Latin-1), so that no text can end an element, an attribute or the document's encoding.
std::string SvgText(std::string_view text);
// The same for the inside of a comment, where "--" may not stand.
std::string SvgCommentText(std::string_view text);
// The address of a vertex's URL word for xlink:href, or empty when it is no http, https, mailto or
// relative link (surrounding double quotes are dropped; the caller escapes the result).
std::string SafeSvgLink(std::string_view token);
// A colour word as an id of its 3D gradient: "(" and ")" dropped, letters, digits, "-" and "." kept,
// every other byte (and "_") written as "_" and two hexadecimal digits, so different words get different
// ids.
std::string SvgGradientId(std::string_view colour);
// A font name for font-family: letters, digits, blanks, "-", "_", "." (at most 30), else Helvetica.
std::string SvgFontFamily(std::string_view font);
// "rgb(r,g,b)" of a colour word with a default value.
std::string SvgRgb(std::string_view colour, int defaultColor);
// The colour of a colour word with every channel halved (halves rounded to the even neighbour).
std::string DarkerSvgRgb(std::string_view colour);
// An "rgb(r,g,b)" text faded towards white for class c of the classes 0..maxClass.
std::string ShadeLineColor(std::string_view rgb, int c, int maxClass);

// The SVG file name of the save dialog's answer: ".svg" added when none of the three characters before
// the last one is a full stop, and a name ending in ".htm" ending in ".svg" instead.
std::string SvgDialogFileName(const std::string& name);
// Frame k of a series: the name without its last four characters, k in three digits, ".svg".
std::string SvgFrameFileName(const std::string& name, int k);
// The HTML page of an SVG file: the name up to and including its last full stop, then "htm" (".htm"
// appended when that would be the SVG file itself or the name has no full stop).
std::string HtmlFileName(const std::string& svgName);
// The frame number of an SVG file name: the three characters before its first ".svg" as an integer.
int SvgFrameNumber(const std::string& svgName);
// The page name (without directory) of frame k in the series of the SVG file name.
std::string HtmlFrameName(const std::string& svgName, int k);

}  // namespace tulvo
