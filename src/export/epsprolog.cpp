// The prolog of the EPS files: the colour dictionary (the 68 named CMYK colours of the dvips colour
// prologue and 29 of the program's own) and the graph-drawing dictionary with every operator the body
// calls.
#include <cmath>
#include <string>
#include <string_view>

#include "export/epsexport.h"
#include "model/text.h"

namespace tulvo {

namespace {

// One named colour, held as decimal text rather than numbers so that the CMYK prolog prints the
// digits exactly as the table spells them ("0.10" keeps its zero). Only the RGB branch of
// EpsPrologText parses them.
struct CmykEntry {
  // Becomes a PostScript key, so case counts. The longest names here have 14 characters, which is
  // the column width EpsPrologText pads to.
  std::string_view name;
  // Fractions from 0 to 1 in the operand order of setcmykcolor; EpsPrologText prints them in this
  // order.
  std::string_view c, m, y, k;
};

// White and Black must stay in the table: the drawing operators call them by name (ic, bc, and the
// inner stroke of de). If a name were entered twice, the later definition would win, since each
// entry is a plain def into the same dictionary.
constexpr CmykEntry kPrologColors[] = {
    {"GreenYellow", "0.15", "0", "0.69", "0"},    {"Yellow", "0", "0", "1", "0"},
    {"Goldenrod", "0", "0.10", "0.84", "0"},      {"Dandelion", "0", "0.29", "0.84", "0"},
    {"Apricot", "0", "0.32", "0.52", "0"},        {"Peach", "0", "0.50", "0.70", "0"},
    {"Melon", "0", "0.46", "0.50", "0"},          {"YellowOrange", "0", "0.42", "1", "0"},
    {"Orange", "0", "0.61", "0.87", "0"},         {"BurntOrange", "0", "0.51", "1", "0"},
    {"Bittersweet", "0", "0.75", "1", "0.24"},    {"RedOrange", "0", "0.77", "0.87", "0"},
    {"Mahogany", "0", "0.85", "0.87", "0.35"},    {"Maroon", "0", "0.87", "0.68", "0.32"},
    {"BrickRed", "0", "0.89", "0.94", "0.28"},    {"Red", "0", "1", "1", "0"},
    {"OrangeRed", "0", "1", "0.50", "0"},         {"RubineRed", "0", "1", "0.13", "0"},
    {"WildStrawberry", "0", "0.96", "0.39", "0"}, {"Salmon", "0", "0.53", "0.38", "0"},
    {"CarnationPink", "0", "0.63", "0", "0"},     {"Magenta", "0", "1", "0", "0"},
    {"VioletRed", "0", "0.81", "0", "0"},         {"Rhodamine", "0", "0.82", "0", "0"},
    {"Mulberry", "0.34", "0.90", "0", "0.02"},    {"RedViolet", "0.07", "0.90", "0", "0.34"},
    {"Fuchsia", "0.47", "0.91", "0", "0.08"},     {"Lavender", "0", "0.48", "0", "0"},
    {"Thistle", "0.12", "0.59", "0", "0"},        {"Orchid", "0.32", "0.64", "0", "0"},
    {"DarkOrchid", "0.40", "0.80", "0.20", "0"},  {"Purple", "0.45", "0.86", "0", "0"},
    {"Plum", "0.50", "1", "0", "0"},              {"Violet", "0.79", "0.88", "0", "0"},
    {"RoyalPurple", "0.75", "0.90", "0", "0"},    {"BlueViolet", "0.86", "0.91", "0", "0.04"},
    {"Periwinkle", "0.57", "0.55", "0", "0"},     {"CadetBlue", "0.62", "0.57", "0.23", "0"},
    {"CornflowerBlue", "0.65", "0.13", "0", "0"}, {"MidnightBlue", "0.98", "0.13", "0", "0.43"},
    {"NavyBlue", "0.94", "0.54", "0", "0"},       {"RoyalBlue", "1", "0.50", "0", "0"},
    {"Blue", "1", "1", "0", "0"},                 {"Cerulean", "0.94", "0.11", "0", "0"},
    {"Cyan", "1", "0", "0", "0"},                 {"ProcessBlue", "0.96", "0", "0", "0"},
    {"SkyBlue", "0.62", "0", "0.12", "0"},        {"Turquoise", "0.85", "0", "0.20", "0"},
    {"TealBlue", "0.86", "0", "0.34", "0.02"},    {"Aquamarine", "0.82", "0", "0.30", "0"},
    {"BlueGreen", "0.85", "0", "0.33", "0"},      {"Emerald", "1", "0", "0.50", "0"},
    {"JungleGreen", "0.99", "0", "0.52", "0"},    {"SeaGreen", "0.69", "0", "0.50", "0"},
    {"Green", "1", "0", "1", "0"},                {"ForestGreen", "0.91", "0", "0.88", "0.12"},
    {"PineGreen", "0.92", "0", "0.59", "0.25"},   {"LimeGreen", "0.50", "0", "1", "0"},
    {"YellowGreen", "0.44", "0", "0.74", "0"},    {"SpringGreen", "0.26", "0", "0.76", "0"},
    {"OliveGreen", "0.64", "0", "0.95", "0.40"},  {"RawSienna", "0", "0.72", "1", "0.45"},
    {"Sepia", "0", "0.83", "1", "0.70"},          {"Brown", "0", "0.81", "1", "0.60"},
    {"Tan", "0.14", "0.42", "0.56", "0"},         {"Gray", "0", "0", "0", "0.50"},
    {"Black", "0", "0", "0", "1"},                {"White", "0", "0", "0", "0"},
    {"LightYellow", "0", "0", "0.4", "0"},        {"LightCyan", "0.2", "0", "0", "0"},
    {"LightMagenta", "0", "0.2", "0", "0"},       {"LightPurple", "0.2", "0.2", "0", "0"},
    {"LightGreen", "0.2", "0", "0.3", "0"},       {"LightOrange", "0", "0.2", "0.3", "0"},
    {"Canary", "0", "0", "0.50", "0"},            {"LFadedGreen", "0.10", "0", "0.20", "0"},
    {"Pink", "0", "0.15", "0.05", "0"},           {"LSkyBlue", "0.15", "0.05", "0", "0"},
    {"Gray05", "0", "0", "0", "0.05"},            {"Gray10", "0", "0", "0", "0.10"},
    {"Gray15", "0", "0", "0", "0.15"},            {"Gray20", "0", "0", "0", "0.20"},
    {"Gray25", "0", "0", "0", "0.25"},            {"Gray30", "0", "0", "0", "0.30"},
    {"Gray35", "0", "0", "0", "0.35"},            {"Gray40", "0", "0", "0", "0.40"},
    {"Gray45", "0", "0", "0", "0.45"},            {"Gray50", "0", "0", "0", "0.50"},
    {"Gray55", "0", "0", "0", "0.55"},            {"Gray60", "0", "0", "0", "0.60"},
    {"Gray65", "0", "0", "0", "0.65"},            {"Gray70", "0", "0", "0", "0.70"},
    {"Gray75", "0", "0", "0", "0.75"},            {"Gray80", "0", "0", "0", "0.80"},
    {"Gray85", "0", "0", "0", "0.85"},            {"Gray90", "0", "0", "0", "0.90"},
    {"Gray95", "0", "0", "0", "0.95"},
};
// Catches an entry lost or added by accident. With B, the 97 colours make 98 keys, which fit the
// 150 that ColorDict is created with; a Level 1 dictionary cannot grow beyond its capacity.
static_assert(std::size(kPrologColors) == 97);

// Pads with blanks but never cuts, and adds no separator when the text already fills the width.
// Numbers therefore need a width larger than their longest text, or two neighbours would run
// together into one PostScript token.
std::string PadRight(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

// At most four decimals, no trailing zeros ("0.0975", "0.9", "1", "0").
std::string Short4(double v) {
  std::string s = RealToText(v, 0, 4);
  // Without a full stop the zeros belong to the whole number and must stay. With one, the loop
  // needs no length check because it stops at the full stop at the latest: "0.5000" becomes "0.5",
  // and "1.0000" becomes "1." and then "1".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value rounds to "-0.0000", which the stripping above leaves as "-0".
  if (s == "-0") s = "0";
  return s;
}

// Operators take their operands from the stack, so the order inside each one is a contract with
// its caller. For example, a and sa expect arrow name, size, angle, width, colour, dash and path;
// they leave size, angle, width and end point for the arrow procedure, which drops the width.
// *arct falls back to a straight line for a radius of 0 or collinear points, where a tangent arc
// is undefined. It runs inside box and diamond, which share GPtmp with it, so its temporary names
// must differ from theirs. cl lowers the baseline by fos / 2.5, 6 units at size 15.
const char* const kGraphPic[] = {
    "% level1/level2",
    "/arct* { arcto 4 { pop } repeat } bind def",
    "",
    "/GPtmp 20 dict def",
    "/languagelevel where { pop languagelevel } { 1 } ifelse 2 ge",
    "  { /arct2 { arct } bind def } { /arct2 { arct* } bind def } ifelse",
    "/*arct { GPtmp begin /ar exch def /ay2 exch def /ax2 exch def /ay1 exch def /ax1 exch def",
    "  currentpoint /ay0 exch def /ax0 exch def",
    "  ax1 ax0 sub ay2 ay1 sub mul ay1 ay0 sub ax2 ax1 sub mul sub abs 1e-6 lt ar 0 le or",
    "  { ax1 ay1 lineto } { ax1 ay1 ax2 ay2 ar arct2 } ifelse end } def",
    "",
    "% Parameters",
    "/fos 15 def",
    "/h 9 def",
    "/d 10 def",
    "/o 5 def",
    "/ic { White } def",
    "/bc { Black } def",
    "/bw { 1 } def",
    "/r { 5 } def",
    "/q { 0.5 } def % hexagon",
    "/setFontSize { /fos exch def } def",
    "/setArrHeight { /h exch def } def",
    "/setArrDepth { /d exch def } def",
    "/setArrWidth { /o exch def } def",
    "% Dash Patterns",
    "/Solid { [ ] 0 } def",
    "/Dashed { [4 3] 2 } def",
    "/Dots { [3 6] 2 } def",
    nullptr,  // the colour operator
    "% labels",
    "/l { gsave translate rotate c 0 0 moveto show grestore } def",
    "/cl { gsave translate rotate c dup stringwidth fos add 2.5 div neg exch 2 div neg exch moveto show grestore }"
    " def",
    "% arrows",
    "/arrowA { newpath -10 0 moveto 15 h lineto d 0 lineto 15 h neg lineto closepath gsave fill grestore",
    "  0.1 setlinewidth 0 setlinejoin [ ] 0 setdash stroke } def",
    "/arrowB { GPtmp begin /Bl h h mul 625 add sqrt def /Bd -10 o Bl mul h div add def /Bg h o Bl mul 25 div sub def",
    "  newpath 15 h moveto -10 0 lineto 15 h neg lineto 15 Bg neg lineto Bd 0 lineto 15 Bg lineto closepath end",
    "  gsave fill grestore 0.1 setlinewidth [ ] 0 setdash stroke } def",
    "/ArrowA { gsave translate pop rotate 0.2 mul dup scale arrowA grestore } def",
    "/ArrowB { gsave translate pop rotate 0.2 mul dup scale arrowB grestore } def",
    "% vertex",
    "/v { newpath 0 360 arc gsave c fill grestore setlinewidth c stroke } def",
    "% edge",
    "/e { newpath moveto curveto setdash c setlinewidth stroke } def",
    "% oval edge",
    "/oe { newpath moveto 2 copy 7 2 roll 5 -1 roll *arct lineto setdash c setlinewidth stroke } def",
    "% circular edge",
    "/ce { newpath arc setdash c setlinewidth stroke } def",
    "% straight edge",
    "/se { newpath moveto lineto setdash c setlinewidth stroke } def",
    "% double edge",
    "/de { newpath moveto lineto setdash c dup 5.5 mul setlinewidth gsave stroke grestore",
    "  3 mul setlinewidth White c stroke } def",
    "% arc",
    "/a { newpath moveto curveto setdash c dup setlinewidth gsave stroke grestore",
    "  currentpoint newpath 6 -1 roll load exec } def",
    "% straight arc",
    "/sa { newpath moveto lineto setdash c dup setlinewidth gsave stroke grestore",
    "  currentpoint newpath 6 -1 roll load exec } def",
    "/paint { gsave ic c fill grestore bw setlinewidth bc c [ ] 0 setdash stroke } def",
    "/big { abs 1e-9 gt exch abs 1e-9 gt and } def",
    "% circle",
    "/circle { newpath 0 0 10 0 360 arc closepath paint } def",
    "% square",
    "/square { newpath -10 -10 moveto 10 -10 lineto 10 10 lineto -10 10 lineto closepath paint } def",
    "% cross",
    "/cross { newpath 0 -10 moveto 0 10 lineto -10 0 moveto 10 0 lineto bw setlinewidth bc c [ ] 0 setdash stroke }"
    " def",
    "% box",
    "/box { 2 copy big { GPtmp begin /y exch def /x exch def /rr r x abs y abs 2 copy gt { exch } if pop min def",
    "  newpath 0 y neg moveto x y neg x y rr *arct x y x neg y rr *arct x neg y x neg y neg rr *arct",
    "  x neg y neg x y neg rr *arct closepath end paint } { pop pop } ifelse } def",
    "% triangle",
    "/tria { 2 copy big { GPtmp begin /y exch 2 div def /x exch 2 div def",
    "  newpath x neg y neg moveto x y neg lineto 0 y lineto closepath end paint } { pop pop } ifelse } def",
    "% diamond",
    "/diamond { 2 copy big { GPtmp begin /y exch def /x exch def /xq x q mul def",
    "  /rr r x abs xq sub abs y abs 2 copy gt { exch } if pop min xq abs dup 0 gt { min } { pop } ifelse def",
    "  newpath 0 y moveto xq neg y x neg 0 rr *arct x neg 0 xq neg y neg rr *arct",
    "  xq neg y neg xq y neg rr *arct xq y neg x 0 rr *arct x 0 xq y rr *arct xq y 0 y rr *arct",
    "  closepath end paint } { pop pop } ifelse } def",
    "% ellipse",
    "/ellipse { 2 copy big { GPtmp begin /y exch def /x exch def matrix currentmatrix newpath x y scale",
    "  0 0 1 0 360 arc closepath setmatrix end paint } { pop pop } ifelse } def",
    "% helicopter",
    "/helicopter { gsave ic c -8 -3 translate 16 6 scale 16 6 true [16 0 0 6 0 0] { <ddff00ff541f8003fbf9001e> }",
    "  imagemask grestore } def",
    "% empty",
    "/empty { } def",
    "% figure scaled:   x_size y_size phi x y  fs",
    "/fs { gsave translate rotate scale load exec grestore } def",
    "% figure absolute: x_size y_size phi x y  fa",
    "/fa { gsave translate rotate 3 -1 roll mark 4 1 roll load exec cleartomark grestore } def",
};

// The caller's x and y scale factors are on the stack, and drawing starts at the current origin.
// The frame covers 145 by 96 units, but the text baseline lies at -46, so the picture reaches
// below the origin. Colours go straight to setcmykcolor instead of through c, so their four
// numbers are valid in both colour modes.
const char* const kLogo[] = {
    "% tulvek",
    "/tulvek { gsave scale 1 setlinewidth 0 0 0 1 setcmykcolor",
    "  newpath 0 0 moveto 145 0 lineto 145 96 lineto 0 96 lineto closepath stroke",
    "  newpath 12 16 moveto 58 80 lineto 74 40 lineto closepath gsave 0 0 0 0.35 setcmykcolor fill grestore stroke",
    "  newpath 80 20 moveto 132 78 lineto 118 24 lineto closepath gsave 0 0 0 0.6 setcmykcolor fill grestore stroke",
    "  newpath 58 80 moveto 132 78 lineto 74 40 moveto 118 24 lineto stroke",
    "  /Helvetica 55 selectfont 0 1 1 0 setcmykcolor 4 -46 moveto (Tulvo) show grestore } def",
};

}  // namespace

// The rgb flag must switch two things together: how many numbers each colour name pushes (three or
// four) and which operator c calls to consume them. A mismatch would leave operands on the stack
// or take one belonging to the next step. Both dictionaries are closed again at the end of the
// text, so a body must reopen them before it can use colours and operators by name.
std::string EpsPrologText(bool rgb, bool logo) {
  std::string out;
  // Ends each line with CR LF explicitly, whatever the platform; the table strings carry no line
  // ends of their own.
  auto line = [&out](std::string_view s) {
    out.append(s);
    out.append("\r\n");
  };
  for (const char* s : {"%!PS", "% Color Dictionary / adapted from color.pro", "% Graph Dictionary / drawing graphs",
                        "% --------------------------------------------", "%", "", "/ColorDict 150 dict def", "",
                        "ColorDict begin", " /B {bind def} def"})
    line(s);
  for (const CmykEntry& e : kPrologColors) {
    // The name needs no blank after it even at full width, because the opening brace itself ends a
    // PostScript name.
    std::string entry = " /" + PadRight(e.name, 14) + "{";
    if (rgb) {
      const double c = TextToReal(e.c), m = TextToReal(e.m), y = TextToReal(e.y), k = TextToReal(e.k);
      // Each channel is (1 - ink) * (1 - black). ForestGreen, 0.91 0 0.88 0.12, gives 0.09 * 0.88
      // = 0.0792, then 0.88, then 0.12 * 0.88 = 0.1056. Factors with two decimals give products
      // with at most four, so Short4 loses nothing. Its longest result here has six characters,
      // and width 7 keeps a blank after it.
      for (double v : {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)}) entry += PadRight(Short4(v), 7);
    } else {
      // The table's values have at most four characters, so width 5 always leaves a separating
      // blank. A value with three decimals would need a wider column.
      for (std::string_view v : {e.c, e.m, e.y, e.k}) entry += PadRight(v, 5);
    }
    line(entry + "}def");
  }
  // The operators and parameters below fill 48 of the 50 places, and the logo procedure takes one
  // more. Further definitions call for a larger number here if Level 1 interpreters are to accept
  // the file.
  for (const char* s : {"end", "", "/GraphPic 50 dict def", "", "GraphPic begin"}) line(s);
  // The null entry marks the place of the one operator that depends on the colour mode. Procedures
  // look c up when they run, so it only has to be defined before the body draws.
  for (const char* s : kGraphPic) line(s != nullptr ? s : rgb ? "/c { setrgbcolor } def" : "/c { setcmykcolor } def");
  // Must come before the closing end, so that tulvek lands in GraphPic beside the other operators.
  if (logo) {
    for (const char* s : kLogo) line(s);
    line("");
  }
  // Closes GraphPic; ColorDict was closed before GraphPic was opened, so the dictionary stack is
  // left as it was found.
  line("end");
  line("");
  return out;
}

}  // namespace tulvo
