// Text from data written into the export languages, in one place for every writer (EPS and PS, SVG and
// HTML, X3D, VRML, Kinemage). Two kinds of helper:
//
// - Escapes: text that the output shows (labels, titles) is written so that it cannot end the string or
//   comment it stands in: PostScript strings, DSC comment lines, XML text and attributes, VRML strings.
// - Safe words: a word from data that the output uses as a name or as code (a PostScript colour, font,
//   dash pattern, shape or arrowhead procedure) is passed only in a known safe form; any other word gives
//   the caller's default (which is itself checked, with a fixed last resort), so no data reaches the
//   file as code.
#pragma once

#include <string>
#include <string_view>

namespace tulvo::exportesc {

// ---- escapes

// The body of a PostScript string (without the parentheses): "\", "(" and ")" get a backslash, control
// characters (below 32 and 127) are written as three-digit octal escapes.
std::string PsString(std::string_view text);
// A DSC comment's text (%%Title: ...): control characters become blanks, so the comment stays one line.
std::string DscText(std::string_view text);
// XML character data and attribute values (SVG, HTML, X3D): & < > " ' as entity references; control
// characters other than tab become blanks.
std::string XmlText(std::string_view text);
// A label as EscapeLabel wrote it (its &#N; references stand for characters), made XML character data and
// attribute text without escaping it again: the references stay (a pair that encodes one character above
// U+FFFF becomes that character's one reference; one that XML cannot hold becomes U+FFFD), "<", ">" and
// '"' become entity references, an "&" that begins no reference becomes &amp; and control characters
// blanks.
std::string XmlFromEscapedLabel(std::string_view escaped);
// The body of a VRML string (without the quotes): "\" and '"' get a backslash; line breaks become blanks.
std::string VrmlString(std::string_view text);

// ---- safe words

// A plain name: 1 to 30 characters, the first an ASCII letter, the others letters, digits, "-", "_" or
// ".". Such a word can stand after "/" in PostScript and as an XML name without escaping.
bool IsPlainName(std::string_view word);

// PostScript colour operands for a colour word: a named colour of the colour table stays its name (the
// prolog's colour dictionary defines it); "No" becomes White (the dictionary has no "No"); the RGB and CMYK
// forms become numbers (three for rgb, four otherwise). Anything else gives the fallback in the same
// way, and a fallback that is not safe either gives `last` (a named colour).
std::string PsColor(std::string_view word, bool rgb, std::string_view fallback, std::string_view last = "Black");
// A font name (a plain name), else the fallback, else Helvetica.
std::string PsFontName(std::string_view word, std::string_view fallback = "Helvetica");
// A dash pattern that the prolog defines (Solid, Dashed, Dots), else the fallback, else Solid.
std::string PsPattern(std::string_view word, std::string_view fallback = "Solid");
// A shape procedure that the prolog defines (box, ellipse, diamond, tria, cross, empty, circle, square,
// helicopter), else the fallback, else ellipse.
std::string PsShapeProcedure(std::string_view word, std::string_view fallback = "ellipse");
// The arrowhead kind after "/Arrow": A or B, else the fallback, else A.
std::string PsArrowKind(std::string_view word, std::string_view fallback = "A");

}  // namespace tulvo::exportesc
