// Helpers for the export tests: a drawing run with the export-defaults window, and Ghostscript as the
// independent judge of every PostScript file the tests write.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../drawing/drawing_testing.h"
#include "drawing/epsdef.h"
#include "export/epsexport.h"

namespace tulvo::testing {

struct ExportRun : DrawRun {
  TForm10& w() { return *p.ExportDefaults; }
  // Exports the current network as the EPS/PS menu item would, with the drawing window's state.
  bool Export(const std::string& name, int variant) {
    TForm8& d = f();
    const clu1* c = p.Partitions.CurrentPartition;
    const int marking = d.No3.Checked() ? 0 : d.withLabels1.Checked() ? 1 : 2;
    return ExportEpsSvgDrawing(p, 0, 0, d.DrawWithPartition, d.DrawWithVector, d.SelectedGroup1.Checked(),
                               d.MarkVerticesUsing, name, variant, d.Width(), d.Height(), d.Arcs1.Checked(),
                               d.Edges2.Checked(), marking, d.SizeofVertices / 10, c, c);
  }
};

// The output and exit status of a command (test-only: the arguments are names the test made).
struct CommandResult {
  int status = -1;
  std::string output;
};
inline CommandResult RunCommand(const std::string& command) {
  CommandResult r;
  std::FILE* f = popen((command + " 2>&1").c_str(), "r");
  if (f == nullptr) return r;
  std::array<char, 4096> buf;
  size_t got;
  while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) r.output.append(buf.data(), got);
  const int st = pclose(f);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline bool HaveGhostscript() { return RunCommand("gs --version").status == 0; }

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Ghostscript's bbox device over the file: exit status and the measured %%HiResBoundingBox.
struct GsCheck {
  int status = -1;
  std::string output;
  std::optional<Box> measured;
};
inline GsCheck GsBbox(const std::string& file) {
  GsCheck g;
  const CommandResult r = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + file + "'");
  g.status = r.status;
  g.output = r.output;
  const size_t at = r.output.find("%%HiResBoundingBox:");
  if (at != std::string::npos) {
    std::istringstream in(r.output.substr(at + 19));
    Box b;
    if (in >> b.x0 >> b.y0 >> b.x1 >> b.y1) g.measured = b;
  }
  // Errors of the interpreter are printed even with a zero status in some builds.
  if (r.output.find("Error:") != std::string::npos) g.status = g.status == 0 ? 99 : g.status;
  return g;
}

// The %%BoundingBox line a file declares.
inline std::optional<Box> DeclaredBox(const std::string& text) {
  const size_t at = text.find("%%BoundingBox:");
  if (at == std::string::npos) return std::nullopt;
  std::istringstream in(text.substr(at + 14));
  Box b;
  if (in >> b.x0 >> b.y0 >> b.x1 >> b.y1) return b;
  return std::nullopt;
}

// A raw RGB raster of a file rendered at 72 dpi on a page cropped to its bounding box.
struct Raster {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};
inline std::optional<Raster> Render(const std::string& file, const std::string& ppm) {
  const CommandResult r = RunCommand("gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw -o '" + ppm +
                                     "' '" + file + "'");
  if (r.status != 0) {
    ADD_FAILURE() << r.output;
    return std::nullopt;
  }
  const std::string bytes = ReadFile(ppm);
  // The header: P6, width, height, maximum, with "#" comments between the fields.
  size_t at = 0;
  auto field = [&]() -> std::string {
    for (;;) {
      while (at < bytes.size() && std::isspace((unsigned char)bytes[at])) ++at;
      if (at < bytes.size() && bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
        continue;
      }
      break;
    }
    const size_t from = at;
    while (at < bytes.size() && !std::isspace((unsigned char)bytes[at])) ++at;
    return bytes.substr(from, at - from);
  };
  if (field() != "P6") return std::nullopt;
  const int w = std::atoi(field().c_str()), h = std::atoi(field().c_str());
  field();
  ++at;
  Raster out;
  out.width = w;
  out.height = h;
  const size_t offset = at;
  out.rgb.assign(bytes.begin() + long(offset), bytes.end());
  if (out.rgb.size() < size_t(w) * size_t(h) * 3) return std::nullopt;
  return out;
}

inline std::vector<std::string> FileLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

inline bool HasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : FileLines(text))
    if (l == line) return true;
  return false;
}

}  // namespace tulvo::testing
