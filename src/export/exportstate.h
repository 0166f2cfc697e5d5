// The state of one EPS/PS (or SVG) export of the drawing: the request, the export defaults read from the
// export-defaults window, the vertices on the page with their resolved shapes, the shape list, the drawn
// extents, and the attributes of the line and vertex being written. One export builds it, writes one
// file and drops it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/partition.h"

namespace tulvo {

class Program;
class TForm8;
class TForm10;
struct Network;

// One hook point of a shape: distance from the centre and angle (radians) in the shape's own frame.
struct ShapeHook {
  double distance = 0, angle = 0;
};

struct ShapeDefinition {
  double s_size = 0, x_fact = 1, y_fact = 1, phi = 0, r = 0, q = 0.5, bw = 1;
  std::string name, ic, bc, lc, procedure, font;
  double la = 0, lr = 0, lphi = 0, fos = 15;
  // The head element (0, 0) first, then the hook points in file or generation order.
  std::vector<ShapeHook> hooks{ShapeHook{}};
};

struct VertexExportRecord {
  double x = 0, y = 0;
  double xsize = 0, ysize = 0, phi = 0, r = 0, q = 0, bw = 0;
  // The index of the vertex's shape in the export's shape list (stable: shapes are never removed).
  int shape = 0;
  std::string ic, bc, lc, font;
  double la = 0, fos = 0, lr = 0, lphi = 0;
};

struct LineExportAttributes {
  double start_x = 0, start_y = 0, end_x = 0, end_y = 0, target_border = 0;
  double width = 2, arc_width = 1;
  std::string color = "Blue", arc_color = "Black", pattern = "Solid", arrow = "A";
  double arrow_size = 1, arrow_position = 0;
  double a1 = 0, k1 = 1, a2 = 0, k2 = 1;
  std::string label;
  double label_position = 0.5, label_radius = 10, label_phi = 90, label_angle = 0;
  std::string label_color = "Black";
  double font_size = 15;
  std::string font = "Helvetica";
};

// The vertex graphics state last put into effect in the EPS body.
struct EpsGraphicsState {
  std::string fill_color = "White", border_color = "Black";
  double border_width = 1, corner_radius = 5, diamond_q = 0.5;
  // font_size and font_name are the line attributes' font_size and font (one value for both passes).
};

// The texts of the export-defaults window that the writers read, taken once per export.
struct ExportDefaults {
  std::string shapes_file = "shapes.cfg";
  std::string ic = "White", bc = "Black", lc = "Black";
  double la = 0, lr = 11, lphi = 285, fos = 15, bw = 1, xy = 1, edit11 = 1;
  int shape_kind = 0;
  bool overwrite_shapes = true;
  std::string linc = "Blue", arcc = "Black", llc = "Black";
  double linw = 2, arcw = 1, ars = 1, ap = 0, lp = 0.5, llr = 10, llphi = 90, lla = 0, lfos = 15;
  int pattern = 0;
  bool straight_only = false, rgb = false;
  // Read from a window (the defaults above stand when there is none).
  static ExportDefaults From(const TForm10* w);
};

struct ExportState {
  // ---- request
  int svg_kind = 0, svg_option = 0;
  bool with_partition = false, with_vector = false, cluster_only = false;
  int mark_vertices = 1;
  std::string file_name;
  int variant = 1;
  int page_width = 500, page_height = 500;
  bool draw_arcs = true, draw_edges = true;
  int mark_lines = 0;
  double size_scale = 0.4;
  const clu1* cluster_partition = nullptr;
  const clu1* color_partition = nullptr;
  bool with_prolog = true, full_page = true;

  // ---- export defaults (the window's border and page fields)
  int margin_right = 15, margin_left = 15, margin_top = 15, margin_bottom = 15;
  std::string background_color = "No", page_border_color = "No";
  int page_border_radius = 0, page_border_width = 1;
  std::string shapes_file_name = "shapes.cfg";
  double vertex_size = 1;
  ExportDefaults d;

  // ---- vertices and shapes
  // The codes of the EPS labels' letters beyond ASCII, while an EPS document is written.
  class PsLabelEncoding* ps_labels = nullptr;
  std::vector<VertexExportRecord> vertices;  // 1..n, slot 0 unused
  std::vector<ShapeDefinition> shapes;       // in order of creation; lookups take the newest first
  std::string default_shape = "circdef";
  // Shape names that the shapes file does not define, looked up once per export.
  std::unordered_set<std::string> missing_shapes;
  // The shapes file, read once per export: its lines, how many of them the reader uses (all but the last),
  // and the first usable SHAPE line of each upper-cased name. State 0 unread, 1 read, -1 not readable.
  int shape_file_state = 0;
  std::vector<std::string> shape_file_lines;
  size_t shape_file_usable = 0;
  std::unordered_map<std::string, size_t> shape_file_index;

  // ---- extents of what has been drawn
  double xmin = 1000, ymin = 1000, xmax = 0, ymax = 0;

  // ---- the writer's current item
  EpsGraphicsState gs;
  LineExportAttributes line;
  double x = 0, y = 0, xsize = 0, ysize = 0, phi = 0;
  std::string label_color = "Black";
  double label_angle = 0, label_radius = 0, label_phi = 0;

  // ---- context
  Program* program = nullptr;
  const Network* net = nullptr;
  // The drawing window's check marks that the writers read.
  bool second_partition_for_font = false, third_partition_for_font_size = false;
  bool partition_classes_marked = false, vector_values_marked = false;
  bool different_widths = false, relation_colors_edges = false, relation_colors_arcs = false, greyscale = false;
  double max_abs_line_value = 1e-7;
  int decimal_places = 2, label_start = 1, label_stop = 999999;

  // The hook points of a shape drawn at one size and rotation, relative to the vertex centre, with their
  // directions from it: the nearest-hook search of every arc end reads them instead of recomputing them.
  struct HookPoints {
    int shape = -1;
    double xsize = 0, ysize = 0, phi = 0;
    std::vector<double> dx, dy, angle;
  };
  mutable std::vector<HookPoints> hook_points;
  mutable size_t hook_points_next = 0;

  // Parallel lines of every line (one walk per vertex): count c and position k, by line reference.
  std::vector<int32_t> parallel_count, parallel_position;
};

}  // namespace tulvo
