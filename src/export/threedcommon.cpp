/*
 * Shared helpers for writing 3D scenes: they replace output files, turn vertices and lines into
 * scene geometry, and read or filter text from data. A Target runs from Open, which sets up a
 * scratch file and the PsOut that writes to it, to Commit, which puts that file in place of the
 * shown name. Without a successful Commit the destructor or Commit itself removes the scratch
 * file. The other functions keep no state between calls.
 */
#include "export/threedcommon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "export/shapes.h"
#include "files/nettokens.h"
#include "model/clockdate.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo::threed {

namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

bool DotBeforeLast(std::string_view name) {
  // The last character is left out, so "a.ps" gives true but "name." gives false.
  const size_t len = name.size();
  if (len < 2) return false;
  for (size_t i = len >= 4 ? len - 4 : 0; i + 1 < len; ++i)
    if (name[i] == '.') return true;
  return false;
}

bool DotInLastFour(std::string_view name) {
  const size_t len = name.size();
  for (size_t i = len >= 4 ? len - 4 : 0; i < len; ++i)
    if (name[i] == '.') return true;
  return false;
}

bool Target::Open(Program& p, const std::string& shownName) {
  shown_ = shownName;
  path_ = InWorkingDir(p, shownName);
  if (WritableFileName(shownName)) {
    // Each try may fill scratch_; after 1000 failures f_ is still null and the user is warned.
    for (int attempt = 0; attempt < 1000 && f_ == nullptr; ++attempt) f_ = tk::CreateReplacement(path_, scratch_);
  }
  if (f_ == nullptr) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + shownName);
    return false;
  }
  out_ = std::make_unique<PsOut>(f_);
  return true;
}

bool Target::Commit(Program& p) {
  out_->Flush();
  // The failure state has to be read before out_ is destroyed, and out_ goes before the FILE it
  // writes to is closed.
  bool ok = !out_->Failed();
  out_.reset();
  // fclose stands first so that the file is closed even when writing has already failed.
  ok = std::fclose(f_) == 0 && ok;
  f_ = nullptr;
  if (ok && tk::CommitReplacement(scratch_, path_)) {
    // An empty scratch_ tells the destructor that there is nothing left to remove.
    scratch_.clear();
    return true;
  }
  std::remove(scratch_.c_str());
  scratch_.clear();
  ShowWarning(p.dialogs, "It is not possible to write to file " + shown_);
  return false;
}

Target::~Target() {
  out_.reset();
  if (f_ != nullptr) std::fclose(f_);
  if (!scratch_.empty()) std::remove(scratch_.c_str());
}

std::string Fix(double v, int d) { return RealToText(std::isfinite(v) ? v : 0.0, 0, d); }
std::string Fw(double v, int w, int d) { return RealToText(std::isfinite(v) ? v : 0.0, w, d); }

// Coordinates 0..1 become -3..3 around the origin, with y turned over: (0, 0, 0.5) gives (-3, 3,
// 0).
Point3 ScenePosition(const Vertex& v) { return {(v.x - 0.5) * 6, (0.5 - v.y) * 6, (v.z - 0.5) * 6}; }

// The rotation that turns the axis (0, 1, 0) of a cylinder or cone onto p (length L); with the rule for
// lines parallel to that axis (angle 0: axis 0 0 1, angle 0 upwards and -pi downwards).
void LineRotation(const Point3& p, double L, double d, double axis[3], double& theta) {
  // The cosine of the angle between p and the y axis; L must not be zero.
  const double c = p.y / L;
  if (std::fabs(c) < 1e-6) {
    theta = kPi / 2;
  } else {
    // max keeps the root real when rounding lifts c*c above 1. For c = -0.5 atan gives -1.047, and
    // adding pi makes it 2.094, the obtuse angle.
    theta = std::atan(std::sqrt(std::max(0.0, 1 - c * c)) / c);
    if (theta < 0) theta += kPi;
  }
  // The cross product of (0, 1, 0) and p, scaled by 100; it vanishes for a parallel line, which
  // therefore needs its own axis below.
  axis[0] = 100 * p.z;
  axis[1] = 0;
  axis[2] = -100 * p.x;
  if (theta == 0) {
    axis[2] = 1;
    theta = d > 0 ? 0 : -kPi;
  }
}

std::string_view Description(const Vertex& v) {
  return v.opis ? std::string_view(v.opis->text) : std::string_view();
}

std::string TokenAfterKeywordToken(std::string_view text, std::string_view keyword, bool& found) {
  const size_t at = text.find(keyword);
  found = at != std::string_view::npos;
  if (!found) return {};
  // Scanning starts at the keyword itself, so the first scan uses up its token and the second
  // returns the next one.
  int pos = int(at) + 1;
  ScanQuotedToken(text, pos);
  return ScanQuotedToken(text, pos);
}

double RealAfterKeywordToken(std::string_view text, std::string_view keyword, bool& found) {
  return netfile::LeadingReal(TokenAfterKeywordToken(text, keyword, found));
}

double RealAfterKeyword(std::string_view text, std::string_view keyword, bool& found) {
  const size_t at = text.find(keyword);
  found = at != std::string_view::npos;
  if (!found) return 0;
  // Starts right behind the keyword, so a number joined to it is read too.
  int pos = int(at + keyword.size()) + 1;
  return netfile::LeadingReal(ScanQuotedToken(text, pos));
}

std::string SafeLink(std::string_view token) {
  std::string_view a = token;
  if (a.size() >= 2 && (a.front() == '"' || a.front() == '\'') && a.back() == a.front()) a = a.substr(1, a.size() - 2);
  if (a.empty()) return {};
  for (char c : a) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == ' ') return {};
  }
  auto lower = [](std::string_view s) {
    std::string o(s);
    for (char& c : o)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return o;
  };
  const size_t colon = a.find(':');
  const size_t slash = a.find_first_of("/?#");
  // A colon ends a scheme only before the first slash, question mark or hash; "page.htm?a:b" stays
  // relative.
  if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash)) {
    const std::string scheme = lower(a.substr(0, colon));
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return std::string(a);
    return {};
  }
  // A relative link; one that begins with two slashes names another host.
  if (a.size() >= 2 && (a[0] == '/' || a[0] == '\\') && (a[1] == '/' || a[1] == '\\')) return {};
  return std::string(a);
}

std::string SafeFontFamily(std::string_view name, std::string_view fallback) {
  auto ok = [](std::string_view s) {
    if (s.empty() || s.size() > 40) return false;
    for (char c : s)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
            c == '_' || c == '.'))
        return false;
    return true;
  };
  return std::string(ok(name) ? name : fallback);
}

std::string SafeColorWord(std::string_view word, std::string_view fallback) {
  if (word.empty() || word.size() > 30) return std::string(fallback);
  for (char c : word)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return std::string(fallback);
  return std::string(word);
}

std::string LabelPart(const std::string& id, int start, int stop) {
  // Positions count from 1 and include both ends: 3 to 5 of "vertex12" gives "rte". Limits outside
  // the label are clipped.
  const long long from = std::max(start, 1);
  const long long to = std::min<long long>(stop, (long long)id.size());
  if (from > to) return {};
  return id.substr(size_t(from - 1), size_t(to - from + 1));
}

std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

double MaxAbsLineValue(const Network& net) {
  // The small start value keeps the result above zero, even for a network without lines.
  double m = 1e-7;
  ForEachLine(net, [&m](LineRef, const Line& L) {
    if (std::isfinite(L.val)) m = std::max(m, std::fabs(L.val));
  });
  return m;
}

std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  // The slash is kept, so a file name can be appended directly.
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace tulvo::threed
