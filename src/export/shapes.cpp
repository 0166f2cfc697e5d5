/*
 * Turns the shape name and attributes in a vertex's description into the sizes, colours and hook
 * points an export draws with. MakeDefaultShape must run first, since it clears the caches in
 * ExportState and gives the shape list its first entry. ResolveVertexShape then finds the named
 * shape in that list, or loads it from the shapes file, and copies its values into the vertex's
 * record, where the description may override them. MoveLineEndToHook reads that record, so a
 * vertex must be resolved and placed before its line ends are moved. The default shapes file is
 * generated here too, in the grammar that the loader reads.
 */
#include "export/shapes.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "model/network.h"
#include "model/text.h"
#include "model/utils.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo {

namespace {

constexpr double kShapePi = std::numbers::pi;

// Shape names, colours and fonts are held to 30 bytes. FindShape cuts its key in the same way, so
// a longer name still matches its entry.
std::string Cut30(std::string_view s) { return std::string(s.substr(0, 30)); }

// Only the ASCII letters change, so the bytes of other letters in a name stay as they are and must
// match exactly.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

// k/5 in its shortest form (the box points, in steps of 0.2).
std::string Fifths(int k) {
  // Multiples of five are written without a decimal: 50 gives "10", while 49 goes through the
  // one-decimal form as 9.8.
  if (k % 5 == 0) return IntToText(k / 5);
  return RealToText(k / 5.0, 0, 1);
}

// k/10 with one decimal (the triangle points).
std::string Tenths(int k) { return RealToText(k / 10.0, 0, 1); }

// Appends one entry in the order LoadShapeFromFile expects: the SHAPE line, the procedure on the
// very next line, the parameters, the hook lines, then ENDSHAPE. With no hook lines there is no
// HOOKS section, and a reader keeps the built-in points.
void Block(std::string& out, const char* shapeLine, const char* procedure, const std::vector<std::string>& params,
           const std::vector<std::string>& hooks) {
  out += shapeLine;
  out += "\r\n";
  out += procedure;
  out += "\r\n";
  for (const std::string& l : params) out += l + "\r\n";
  for (const std::string& l : hooks) out += l + "\r\n";
  out += "ENDSHAPE\r\n\r\n";
}

}  // namespace

// ---------------------------------------------------------------- numbers in words

double LeadingNumber(std::string_view w) {
  size_t i = 0, n = w.size();
  if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
  // Digits on both sides of the full stop are counted together, so ".5" and "5." are numbers while
  // "-" and "." give 0.
  size_t digits = 0;
  while (i < n && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  if (i < n && w[i] == '.') {
    ++i;
    while (i < n && w[i] >= '0' && w[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return 0;
  size_t end = i;
  // The exponent is taken only when a digit follows it: "2e3" is 2000, but "2em" ends before the
  // "e" and gives 2.
  if (i < n && (w[i] == 'e' || w[i] == 'E')) {
    size_t j = i + 1;
    if (j < n && (w[j] == '+' || w[j] == '-')) ++j;
    size_t e = j;
    while (j < n && w[j] >= '0' && w[j] <= '9') ++j;
    if (j > e) end = j;
  }
  double v = 0;
  // A number too large for a double also ends as 0, so no infinite size gets into a shape.
  if (!TryTextToReal(w.substr(0, end), v) || !std::isfinite(v)) return 0;
  return v;
}

// Looks only at the first characters, so "10abc" passes. The loader uses it to tell point lines
// from other text in a hook section.
bool StartsWithNumber(std::string_view w) {
  size_t i = 0;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
  if (i < w.size() && w[i] == '.') ++i;
  return i < w.size() && w[i] >= '0' && w[i] <= '9';
}

bool IsWholeNumber(std::string_view w) {
  double v;
  return !w.empty() && TryTextToReal(w, v);
}

// An empty name stays empty instead of turning into the directory itself.
std::string InWorkingDir(const Program& p, const std::string& name) {
  if (name.empty() || name[0] == '/') return name;
  return p.state.WorkingDir + "/" + name;
}

// ---------------------------------------------------------------- the default file

std::string DefaultShapesFileText() {
  std::string out;
  // Builds the parameter lines shared by the shapes other than BOX; withR and withQ add the
  // optional "r" and "q" lines at their fixed places.
  auto params = [](bool withR, const char* ic, const char* bc, const char* bw, const char* lc, const char* lr,
                   const char* lphi, const char* fos, const char* size, bool withQ) {
    std::vector<std::string> p = {std::string("s_size    ") + size, "x_fact    1", "y_fact    1", "phi 0"};
    if (withR) p.push_back("r 0");
    p.push_back(std::string("ic ") + ic);
    p.push_back(std::string("bc ") + bc);
    p.push_back(std::string("bw ") + bw);
    if (withQ) p.push_back("q 0.001");
    p.push_back(std::string("lc ") + lc);
    p.push_back("la 0");
    p.push_back(std::string("lr ") + lr);
    p.push_back(std::string("lphi ") + lphi);
    p.push_back(std::string("fos ") + fos);
    p.push_back("font Helvetica");
    return p;
  };
  // BOX: 400 points counter-clockwise round the square of half-side 10, in fifths of a unit.
  std::vector<std::string> box = {"HOOKS CART"};
  // The round starts one step above (10, 0) and ends on it. Each loop begins one step past the
  // corner that the loop before it wrote, so a corner appears once: 50 + 100 + 100 + 100 + 50 =
  // 400 points.
  for (int k = 1; k <= 50; ++k) box.push_back("10 " + Fifths(k));
  for (int k = 49; k >= -50; --k) box.push_back(Fifths(k) + " 10");
  for (int k = 49; k >= -50; --k) box.push_back("-10 " + Fifths(k));
  for (int k = -49; k <= 50; ++k) box.push_back(Fifths(k) + " -10");
  for (int k = -49; k <= 0; ++k) box.push_back("10 " + Fifths(k));
  std::vector<std::string> boxParams = {"s_size    10", "x_fact    1", "y_fact    1", "phi 0", "r  0",
                                        "ic  White",    "bc  Black",   "bw  1",       "lc  Black", "la 0",
                                        "lr 0",         "lphi 0",      "fos 15",      "font Helvetica"};
  Block(out, "SHAPE BOX", "box", boxParams, box);
  Block(out, "SHAPE ELLIPSE", "ellipse", params(false, "White", "Black", "1", "Black", "0", "0", "15", "10", false),
        {"HOOKS CIRC", "10 1"});
  std::vector<std::string> diamond = {"HOOKS POLAR"};
  for (int i = 1; i <= 360; ++i) {
    // Counts from 1 so that angle 0 comes last, as the full turn.
    const int a = i % 360;
    if (a % 90 == 0) {
      diamond.push_back("10 " + IntToText(a));
      continue;
    }
    // s is the part of the quarter turn already passed, and the distance is that of the point (1 -
    // s, s) scaled by 10. At 45 degrees s is 0.5 and the line reads 7.071; at the corners, handled
    // above, it is 10.
    const double s = (a % 90) / 90.0;
    diamond.push_back(RealToText(10 * std::sqrt((1 - s) * (1 - s) + s * s), 0, 3) + " " + IntToText(a));
  }
  Block(out, "SHAPE DIAMOND", "diamond", params(true, "White", "Black", "1", "Black", "0", "0", "15", "10", true),
        diamond);
  Block(out, "SHAPE EMPTY", "empty", params(false, "White", "White", "0", "White", "0", "0", "1", "1", false), {});
  Block(out, "SHAPE CROSS", "cross", params(false, "White", "Plum", "1", "Black", "15", "45", "15", "10", false),
        {"HOOKS POLAR", "10    90", "10   180", "10   270", "10    0"});
  std::vector<std::string> tria = {"HOOKS CART"};
  // Right edge from (10, -10) to (0, 10), left edge down to (-10, -10), then the base: in tenths.
  for (int t = 0; t <= 100; ++t) tria.push_back(Tenths(100 - t) + " " + Tenths(-100 + 2 * t));
  // Starts at t = 1 because the apex was written by the right edge. The last point gets its "-10"
  // as plain text, in the same form as the base lines below.
  for (int t = 1; t <= 100; ++t)
    tria.push_back(Tenths(-t) + " " + (t == 100 ? std::string("-10") : Tenths(100 - 2 * t)));
  // Runs from -9.8 to 9.8 and leaves out both base corners, which the two edges have written
  // already.
  for (int k = -49; k <= 49; ++k) tria.push_back(Tenths(2 * k) + " -10");
  Block(out, "SHAPE TRIANGLE", "tria", params(true, "White", "Black", "1", "Black", "0", "0", "15", "20", false), tria);
  // ReadShapeFile leaves the last line of a file out of use, so the text ends in blank lines and
  // no ENDSHAPE is lost.
  out += "\r\n";
  return out;
}

bool WriteDefaultShapesFile(const std::string& fileName) {
  std::string scratch;
  std::FILE* f = tk::CreateReplacement(fileName, scratch);
  if (f == nullptr) return false;
  const std::string text = DefaultShapesFileText();
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The file is closed whatever the write returned, and a failing close counts as a failed write,
  // because buffered bytes may reach the disk only then. On failure the scratch file is removed
  // and the old shapes file stays untouched.
  if (std::fclose(f) != 0 || !written) {
    std::remove(scratch.c_str());
    return false;
  }
  return tk::CommitReplacement(scratch, fileName);
}

void PrepareShapesFile(ExportState& s) {
  // The minima start above the maxima, so the extent is empty until something is drawn.
  s.xmin = s.ymin = 1000;
  s.xmax = s.ymax = 0;
  const std::string name = InWorkingDir(*s.program, s.shapes_file_name);
  // Stays -1 when the file cannot be opened or measured, which the test below treats like a file
  // that is too short.
  long size = -1;
  if (std::FILE* f = tk::OpenRegularFile(name)) {
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fclose(f);
  }
  // Counts whole blocks of 128 bytes: 1151 bytes make 8 blocks and are too few, 1152 make 9 and
  // pass. The result of the write is not reported; without a shapes file the built-in shapes still
  // serve.
  if (size < 0 || size / 128 < 9) WriteDefaultShapesFile(InWorkingDir(*s.program, "shapes.cfg"));
}

// ---------------------------------------------------------------- built-in shapes

ShapeDefinition MakeBuiltInShape(const ExportState& s, int kind) {
  const ExportDefaults& d = s.d;
  ShapeDefinition sh;
  sh.name = Cut30(s.default_shape);
  sh.procedure = kind == 1 ? "box" : kind == 2 ? "diamond" : kind == 3 ? "tria" : kind == 4 ? "cross"
                 : kind == 5 ? "empty" : "ellipse";
  // Ten units times the same factor that LoadShapeFromFile applies to S_SIZE, so a file shape with
  // "s_size 10" comes out as large as a built-in one.
  sh.s_size = d.edit11 * 10 * s.size_scale;
  sh.ic = Cut30(d.ic);
  sh.bc = Cut30(d.bc);
  sh.lc = Cut30(d.lc);
  sh.la = d.la;
  sh.phi = 0;
  sh.q = 0.001;
  sh.font = s.svg_kind == 0 ? "Helvetica" : Cut30(s.program->state.FontName);
  sh.r = 0;
  sh.x_fact = d.xy * s.vertex_size;
  sh.y_fact = s.vertex_size;
  sh.bw = d.bw * 0.5;
  sh.fos = d.fos;
  sh.lr = d.lr;
  sh.lphi = d.lphi;
  if (kind == 5) {
    sh.fos = 1;
    sh.lc = "White";
  }
  // Hooks are stored as distance and angle from the centre; PolarAngle takes y before x.
  auto add = [&sh](double x, double y) { sh.hooks.push_back({std::sqrt(x * x + y * y), PolarAngle(y, x)}); };
  if (sh.procedure == "tria") {
    // For the triangle s_size is the full base and height, twice the measure of the other kinds,
    // because its edges lie at plus and minus S / 2.
    sh.s_size = d.edit11 * 20 * s.size_scale;
    const double S = sh.s_size;
    // Each pass adds one point on the right edge, one on the left edge and one on the base, so the
    // points of the three sides alternate. The first pass (t = 1) gives the three corners (S/2,
    // -S/2), (0, S/2) and (-S/2, -S/2).
    for (int n = 100; n >= 1; --n) {
      const double t = n / 100.0;
      add(S * 0.5 * t, S * (0.5 - t));
      add(S * (t - 1) / 2, S * (t - 0.5));
      add(S * (0.5 - t), S * -0.5);
    }
  } else if (sh.procedure == "empty") {
  } else if (sh.procedure == "box") {
    const double S = sh.s_size;
    // The points are spaced evenly along the sides, not by angle: l = 30 gives (S, 2S/3), l = 45
    // the corner (S, S) and l = 90 the middle of the top (0, S).
    for (int l = 1; l <= 360; ++l) {
      if (l <= 45) add(S, S * l / 45);
      else if (l <= 135) add(S * (90 - l) / 45, S);
      else if (l <= 225) add(-S, S * (180 - l) / 45);
      else if (l <= 315) add(S * (l - 270) / 45, -S);
      else add(S, S * (l - 360) / 45);
    }
  } else if (sh.procedure == "diamond") {
    const double S = sh.s_size;
    // On each side |x| + |y| stays S: l = 30 gives (2S/3, S/3) and l = 135 gives (-S/2, S/2).
    for (int l = 1; l <= 360; ++l) {
      if (l <= 90) add(S * (90 - l) / 90, S * l / 90);
      else if (l <= 180) add(S * (90 - l) / 90, S * (180 - l) / 90);
      else if (l <= 270) add(S * (l - 270) / 90, S * (180 - l) / 90);
      else add(S * (l - 270) / 90, S * (l - 360) / 90);
    }
  } else {
    // The cross gets the same circle of points as the ellipse. The last angle is a full turn of 2
    // pi, not 0.
    for (int l = 1; l <= 360; ++l) sh.hooks.push_back({sh.s_size, l * kShapePi / 180});
  }
  return sh;
}

void MakeDefaultShape(ExportState& s) {
  // Set before MakeBuiltInShape runs, because the new shape takes its name from default_shape.
  s.default_shape = "circdef";
  s.shapes.clear();
  s.missing_shapes.clear();
  s.shape_file_state = 0;
  s.shape_file_lines.clear();
  s.shape_file_index.clear();
  // Cached hook points refer to shapes by their index, so they must go whenever the list is
  // rebuilt.
  s.hook_points.clear();
  s.hook_points_next = 0;
  s.shapes.push_back(MakeBuiltInShape(s, s.d.shape_kind));
}

int FindShape(const ExportState& s, std::string_view name) {
  // Letter case counts here but not in the file's index, so "Box" and "BOX" become two entries
  // read from the same lines.
  const std::string_view key = name.substr(0, 30);
  for (int i = int(s.shapes.size()) - 1; i >= 0; --i)
    if (s.shapes[size_t(i)].name == key) return i;
  return -1;
}

// ---------------------------------------------------------------- the shapes file

namespace {

// Reads the shapes file once per export and indexes its SHAPE lines.
bool ReadShapeFile(ExportState& s) {
  // The state is 0 before the first try, 1 once the file is read and -1 after a failure.
  if (s.shape_file_state != 0) return s.shape_file_state > 0;
  // Set before the file is opened, so that a failure is remembered and later shapes do not try
  // again.
  s.shape_file_state = -1;
  std::FILE* f = tk::OpenRegularFile(InWorkingDir(*s.program, s.shapes_file_name));
  if (f == nullptr) return false;
  std::string text;
  char buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
  std::fclose(f);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Drops the carriage return, so files with either line ending give the same lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    s.shape_file_lines.push_back(std::move(line));
    start = end + 1;
  }
  // The end of the file is tested before a line is used, so its last line never is.
  s.shape_file_usable = s.shape_file_lines.empty() ? 0 : s.shape_file_lines.size() - 1;
  for (size_t i = 0; i < s.shape_file_usable; ++i) {
    int pos = 1;
    if (Upper(ScanSpaceToken(s.shape_file_lines[i], pos)) != "SHAPE") continue;
    // emplace keeps the entry already there, so of two shapes with one name the first in the file
    // counts. The value is the index of the SHAPE line.
    s.shape_file_index.emplace(Upper(ScanSpaceToken(s.shape_file_lines[i], pos)), i);
  }
  s.shape_file_state = 1;
  return true;
}

// Leaves pos behind the first word, so that the caller can go on to read the value from the same
// line.
std::string FirstWordUpper(const std::string& line, int& pos) {
  pos = 1;
  return Upper(ScanSpaceToken(line, pos));
}

}  // namespace

void LoadShapeFromFile(ExportState& s, std::string& name) {
  // A name once looked up in vain is replaced at once. The name is changed in place, so the
  // caller's next FindShape looks for the default shape.
  if (s.missing_shapes.count(name) != 0) {
    name = s.default_shape;
    return;
  }
  if (!ReadShapeFile(s)) {
    name = s.default_shape;
    return;
  }
  const auto found = s.shape_file_index.find(Upper(name));
  if (found == s.shape_file_index.end()) {
    s.missing_shapes.insert(name);
    name = s.default_shape;
    return;
  }
  const size_t at = found->second;
  struct {
    const std::vector<std::string>& lines;
    size_t usable;
  } file{s.shape_file_lines, s.shape_file_usable};
  // The shape just loaded becomes the default, so later vertices without a shape name, or with an
  // unknown one, take it.
  s.default_shape = Cut30(name);
  const std::string lower = name;
  const int kind = lower == "box" ? 1 : lower == "diamond" ? 2 : lower == "triangle" ? 3 : lower == "cross" ? 4
                   : lower == "empty" ? 5 : 0;
  // The built-in shape supplies the values for parameters that the file's entry leaves out, and
  // its hook points when there is no HOOKS section.
  ShapeDefinition sh = MakeBuiltInShape(s, kind);
  sh.name = Cut30(name);
  // With overwrite_shapes set, the window's values win and the entry's lines are not read, though
  // the name must still be in the file.
  if (!s.d.overwrite_shapes) {
    // One factor scales both S_SIZE and the hook points, so the points stay on the outline at any
    // chosen size.
    const double k = s.d.edit11 * s.size_scale;
    size_t i = at + 1;
    if (i < file.usable) sh.procedure = Cut30(file.lines[i++]);
    sh.r = 0;
    // Replaces the built-in 0.001 for entries that have no Q line.
    sh.q = 0.5;
    // Parameter lines up to HOOKS or ENDSHAPE.
    for (; i < file.usable; ++i) {
      const std::string& line = file.lines[i];
      int pos;
      const std::string key = FirstWordUpper(line, pos);
      // Leaves i on this line, because the hook loop below has to see the HOOKS or ENDSHAPE word
      // itself.
      if (key == "HOOKS" || key == "ENDSHAPE") break;
      if (key == "FONT") {
        // A font name may contain blanks, so the rest of the line is taken rather than one word.
        // pos counts from 1, hence the subtraction, and the std::min below keeps substr within the
        // line.
        size_t from = size_t(pos) - 1;
        while (from < line.size() && (line[from] == ' ' || line[from] == '\t')) ++from;
        sh.font = Cut30(std::string_view(line).substr(std::min(from, line.size()), 200));
        continue;
      }
      const std::string value = ScanSpaceToken(line, pos);
      // Worked out for each key; colour words simply give 0 here and are read from value instead.
      const double v = LeadingNumber(value);
      if (key == "S_SIZE") sh.s_size = v * k;
      else if (key == "X_FACT") sh.x_fact = v;
      else if (key == "Y_FACT") sh.y_fact = v;
      else if (key == "PHI") sh.phi = v * kShapePi / 180;
      else if (key == "R") sh.r = v;
      else if (key == "Q") sh.q = v;
      else if (key == "IC") sh.ic = IsWholeNumber(value) ? "White" : Cut30(value);
      else if (key == "BC") sh.bc = Cut30(value);
      else if (key == "BW") sh.bw = v;
      else if (key == "LC") sh.lc = Cut30(value);
      else if (key == "LA") sh.la = v;
      else if (key == "LR") sh.lr = v;
      else if (key == "LPHI") sh.lphi = v;
      else if (key == "FOS") sh.fos = v;
    }
    // Hook sections up to ENDSHAPE; the first one drops the built-in points.
    bool first = true;
    std::string kindWord;
    while (i < file.usable) {
      const std::string& line = file.lines[i];
      int pos;
      const std::string key = FirstWordUpper(line, pos);
      if (key == "ENDSHAPE") break;
      if (key == "HOOKS") {
        kindWord = Upper(ScanSpaceToken(line, pos));
        if (first) {
          // Keeps element 0 as a placeholder, so that the n-th point of the file gets index n, the
          // index MoveLineEndToHook uses for hook n. Later HOOKS sections add to the list.
          sh.hooks.resize(1);
          first = false;
        }
        ++i;
        if (kindWord == "CIRC") {
          if (i < file.usable) {
            int p2 = 1;
            const std::string word = ScanSpaceToken(file.lines[i], p2);
            // A line that does not start with a number is not consumed, so a HOOKS or ENDSHAPE
            // directly after "HOOKS CIRC" is still seen by the loop.
            if (StartsWithNumber(word)) {
              const double r = LeadingNumber(word);
              const double step = LeadingNumber(ScanSpaceToken(file.lines[i], p2));
              // A step of 0 or below gives no points; a tiny one is bounded so that the reader ends.
              if (step >= 0.001)
                for (double a = 0; a < 360;) {
                  // The step is added before the point is stored: a step of 1 gives 360 points
                  // from 1 to 360 degrees, and a step of 100 gives 100, 200, 300 and 400.
                  a += step;
                  sh.hooks.push_back({r * k, a * kShapePi / 180});
                }
              ++i;
            }
          }
          kindWord.clear();  // the lines after the one CIRC line are skipped up to HOOKS or ENDSHAPE
        }
        continue;
      }
      // A point line of the current section; other lines are skipped.
      int p2 = 1;
      // Both words come from the same position counter, so a must be read before b.
      const std::string a = ScanSpaceToken(line, p2), b = ScanSpaceToken(line, p2);
      if (StartsWithNumber(a) && (kindWord == "CART" || kindWord == "POLAR")) {
        const double u = LeadingNumber(a), w = LeadingNumber(b);
        if (kindWord == "CART") {
          // The line "10 10" with k = 1 is stored as distance 14.142 at 45 degrees.
          const double x = u * k, y = w * k;
          sh.hooks.push_back({std::sqrt(x * x + y * y), PolarAngle(y, x)});
        } else {
          sh.hooks.push_back({u * k, w * kShapePi / 180});
        }
      }
      ++i;
    }
  }
  s.shapes.push_back(std::move(sh));
}

// ---------------------------------------------------------------- vertices

void ResolveVertexShape(ExportState& s, int i, std::string_view desc) {
  int pos = 1;
  std::string name = Cut30(ScanSpaceToken(desc, pos));
  // A description may leave out the shape name only when it starts with one of these three keys in
  // lower case; scanning then restarts at the first word. Any other first word is taken as a shape
  // name.
  if (name.empty() || name == "ic" || name == "x_fact" || name == "y_fact") {
    name = s.default_shape;
    pos = 1;
  }
  int at = FindShape(s, name);
  if (at < 0) {
    LoadShapeFromFile(s, name);
    // Searched again because the load has either added the shape or changed name to the default.
    at = FindShape(s, name);
  }
  if (at < 0) at = FindShape(s, s.default_shape);
  if (at < 0) at = 0;
  // Taken only after the load, since adding a shape can move the list's elements and leave an
  // earlier reference dangling.
  const ShapeDefinition& sh = s.shapes[size_t(at)];
  VertexExportRecord& r = s.vertices[size_t(i)];
  r.xsize = sh.x_fact * sh.s_size;
  r.ysize = sh.y_fact * sh.s_size;
  r.phi = sh.phi;
  r.r = sh.r;
  r.q = sh.q;
  r.bw = sh.bw;
  r.shape = at;
  r.ic = sh.ic;
  r.bc = sh.bc;
  r.lc = sh.lc;
  r.la = sh.la;
  r.lr = sh.lr;
  r.lphi = sh.lphi;
  r.fos = sh.fos;
  r.font = sh.font;
  const double size = sh.s_size;
  for (;;) {
    const std::string key = Upper(ScanSpaceToken(desc, pos));
    if (key.empty()) break;
    // Words are read in pairs, so an unknown key uses up the word after it as well.
    const std::string value = ScanSpaceToken(desc, pos);
    const double v = LeadingNumber(value);
    // The factor replaces the shape's own and is applied to s_size: with s_size 10, "x_fact 2"
    // gives a width of 20.
    if (key == "X_FACT") r.xsize = v * size;
    else if (key == "Y_FACT") r.ysize = v * size;
    else if (key == "PHI") r.phi = v * kShapePi / 180;
    else if (key == "R") r.r = v;
    else if (key == "Q") r.q = v;
    else if (key == "IC") r.ic = IsWholeNumber(value) ? "White" : Cut30(value);
    else if (key == "BC") r.bc = Cut30(value);
    else if (key == "BW") r.bw = v;
    else if (key == "LC") r.lc = Cut30(value);
    else if (key == "LA") r.la = v;
    else if (key == "LR") r.lr = v;
    else if (key == "LPHI") r.lphi = v;
    else if (key == "FOS") r.fos = v;
    else if (key == "FONT") r.font = Cut30(value);
  }
  const Program& p = *s.program;
  // Comes after the description's pairs, so a partition colour overrides an "ic" given there.
  // Vertices beyond the partition's dimension keep their colour.
  if (s.with_partition) {
    const clu1* c = s.second_partition_for_font || s.third_partition_for_font_size ? p.Partitions.CurrentPartition
                                                                                   : s.color_partition;
    if (c != nullptr && i <= c->dimen) r.ic = std::string(GetClassColor(c->p[size_t(i)], p.Form8->Colors.PartitionColors).s);
  }
  if (s.with_vector) {
    const vec* v = p.Vectors.CurrentVector;
    const vec* w = p.Vectors.SecondVector;
    if (v != nullptr && i <= v->dimen) {
      // Two vectors scale width and height separately. If the second one is too short for this
      // vertex, neither size changes.
      if (w != nullptr && i <= w->dimen) {
        r.xsize *= std::fabs(v->p[size_t(i)]);
        r.ysize *= std::fabs(w->p[size_t(i)]);
      } else if (w == nullptr) {
        // With one vector both sizes grow by the square root, so the area follows the value: 4
        // doubles width and height and makes the area four times as large.
        const double f = std::sqrt(std::fabs(v->p[size_t(i)]));
        r.xsize *= f;
        r.ysize *= f;
      }
    }
  }
}

namespace {

// The hook points of record r's shape relative to its centre (with the page's y direction), and their
// directions as the nearest-hook search measures them.
const ExportState::HookPoints& HookPointsOf(const ExportState& s, const VertexExportRecord& r) {
  // Sizes and turn are compared exactly, as they are copied and not worked out anew. The returned
  // reference holds only until the next call, which may grow the list or overwrite a slot.
  for (const ExportState::HookPoints& h : s.hook_points)
    if (h.shape == r.shape && h.xsize == r.xsize && h.ysize == r.ysize && h.phi == r.phi) return h;
  const bool svg = s.svg_kind > 0;
  const ShapeDefinition& sh = s.shapes[size_t(r.shape)];
  ExportState::HookPoints h;
  h.shape = r.shape;
  h.xsize = r.xsize;
  h.ysize = r.ysize;
  h.phi = r.phi;
  // A shape of size 0 puts its hooks on the centre instead of dividing by zero.
  const double scaleX = sh.s_size != 0 ? r.xsize / sh.s_size : 0, scaleY = sh.s_size != 0 ? r.ysize / sh.s_size : 0;
  for (const ShapeHook& hk : sh.hooks) {
    // In SVG y grows downwards, so the angle is negated here and the turn by phi below is reversed
    // to match.
    const double theta = svg ? -hk.angle : hk.angle;
    // The stretch comes before the turn by phi, so a wide shape is turned as a whole.
    const double hx = hk.distance * std::cos(theta) * scaleX, hy = hk.distance * std::sin(theta) * scaleY;
    const double rho = std::sqrt(hx * hx + hy * hy);
    const double alpha = PolarAngle(hy, hx);
    const double turn = svg ? alpha - r.phi : alpha + r.phi;
    const double dx = rho * std::cos(turn), dy = rho * std::sin(turn);
    h.dx.push_back(dx);
    h.dy.push_back(dy);
    // Measured with y upwards in both cases: an SVG hook at 90 degrees and distance 10 has dy =
    // -10, yet its angle is 90 degrees again.
    h.angle.push_back(svg ? PolarAngle(-dy, dx) : PolarAngle(dy, dx));
  }
  // A few sizes are kept (vertices sized by a vector may each have their own).
  constexpr size_t kKept = 64;
  if (s.hook_points.size() < kKept) {
    s.hook_points.push_back(std::move(h));
    return s.hook_points.back();
  }
  // Once 64 entries are held, the oldest is overwritten in turn.
  ExportState::HookPoints& slot = s.hook_points[s.hook_points_next];
  s.hook_points_next = (s.hook_points_next + 1) % kKept;
  slot = std::move(h);
  return slot;
}

}  // namespace

void MoveLineEndToHook(const ExportState& s, std::string_view hookText, int v, double& px, double& py,
                       double direction) {
  const VertexExportRecord& r = s.vertices[size_t(v)];
  const ShapeDefinition& sh = s.shapes[size_t(r.shape)];
  const double h = std::trunc(LeadingNumber(hookText));
  // Compared as a double before it is used as an index, so a huge number in the text cannot
  // overflow. Text without a number gives 0, and the line end stays at the centre.
  if (h == 0 || h >= double(sh.hooks.size())) return;
  const ExportState::HookPoints& points = HookPointsOf(s, r);
  // The record's y is measured from the other edge of the page, hence the subtraction.
  const double cx = r.x, cy = s.page_height - r.y;
  if (h > 0) {
    px = cx + points.dx[size_t(h)];
    py = cy + points.dy[size_t(h)];
    return;
  }
  double best = 9999999999999.9;
  int chosen = -1;
  for (size_t k = 0; k < sh.hooks.size(); ++k) {
    // Points on the centre itself have no direction and are passed over.
    if (!(sh.hooks[k].distance > 0)) continue;
    const double d = std::fabs(points.angle[k] - direction);
    // On a tie the point with the lower index wins.
    if (d < best) {
      best = d;
      chosen = int(k);
    }
  }
  // Without a usable point the line end stays where the caller put it.
  if (chosen < 0) return;
  px = cx + points.dx[size_t(chosen)];
  py = cy + points.dy[size_t(chosen)];
}

}  // namespace tulvo
