#include "drawing/eigenlayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/logline.h"
#include "model/network.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

using Vec = std::vector<double>;  // 0-based, vertex v at v - 1

double Dot(const Vec& a, const Vec& b) {
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }

struct Operator {
  const Network& net;
  std::vector<int> from, to;  // each line once
  Vec w, deg;
  double maxdeg = 0;
  int n = 0;
  // (M p)(i) = sum over lines at i of w p(other end) + (maxdeg - deg(i)) p(i).
  void ApplyM(const Vec& p, Vec& out) const {
    for (int i = 0; i < n; ++i) out[size_t(i)] = (maxdeg - deg[size_t(i)]) * p[size_t(i)];
    for (size_t k = 0; k < from.size(); ++k) {
      const int a = from[k], b = to[k];
      out[size_t(a)] += w[k] * p[size_t(b)];
      out[size_t(b)] += w[k] * p[size_t(a)];
    }
  }
  // B = M + maxdeg I - 2 maxdeg J.
  void ApplyB(const Vec& p, Vec& out) const {
    ApplyM(p, out);
    double sum = 0;
    for (double x : p) sum += x;
    for (int i = 0; i < n; ++i) out[size_t(i)] += maxdeg * p[size_t(i)] - 2 * maxdeg * sum;
  }
};

Vec RandomUnit(Program& p, int n) {
  Vec v(static_cast<size_t>(n));
  for (double& x : v) x = p.random.NextReal();
  const double s = Norm(v);
  if (s > 0)
    for (double& x : v) x /= s;
  return v;
}

// The number of eigenvalues of the tridiagonal matrix (alpha 0..k-1, beta 0..k-2) greater than x, by the
// signs of the pivots of T - x I.
int CountGreater(const Vec& alpha, const Vec& beta, int k, double x) {
  int count = 0;
  double d = 1;
  for (int j = 0; j < k; ++j) {
    const double b2 = j == 0 ? 0 : beta[size_t(j - 1)] * beta[size_t(j - 1)];
    d = (alpha[size_t(j)] - x) - (j == 0 ? 0 : b2 / d);
    if (d == 0) d = 1e-300;
    if (d > 0) ++count;
  }
  return count;
}

double Bisect(const Vec& alpha, const Vec& beta, int k, int r, double lo, double hi) {
  double mid;
  int guard = 0;
  do {
    mid = (lo + hi) / 2;
    if (CountGreater(alpha, beta, k, mid) > r - 1) lo = mid;
    else hi = mid;
  } while (std::fabs(hi - lo) >= 1e-8 && ++guard < 400);
  return mid;
}

// The last component of the unit eigenvector of the tridiagonal matrix for its eigenvalue x, by inverse
// iteration; scale bounds the matrix's entries.
double LastComponent(const Vec& alpha, const Vec& beta, int k, double x, double scale) {
  const double tiny = 1e-14 * scale;
  Vec s(static_cast<size_t>(k)), c(static_cast<size_t>(k)), d(static_cast<size_t>(k));
  for (int j = 0; j < k; ++j) s[size_t(j)] = 1 + 0.3 * std::sin(1.7 * j);
  for (int it = 0; it < 3; ++it) {
    // Solves (T - x I) y = s (y in s), a pivot too small replaced by a tiny one.
    for (int j = 0; j < k; ++j) {
      double den = alpha[size_t(j)] - x - (j > 0 ? beta[size_t(j - 1)] * c[size_t(j - 1)] : 0.0);
      if (std::fabs(den) < tiny) den = den < 0 ? -tiny : tiny;
      c[size_t(j)] = j + 1 < k ? beta[size_t(j)] / den : 0.0;
      d[size_t(j)] = (s[size_t(j)] - (j > 0 ? beta[size_t(j - 1)] * d[size_t(j - 1)] : 0.0)) / den;
    }
    for (int j = k - 1; j >= 0; --j)
      s[size_t(j)] = d[size_t(j)] - (j + 1 < k ? c[size_t(j)] * s[size_t(j + 1)] : 0.0);
    const double norm = Norm(s);
    if (!(norm > 0) || !std::isfinite(norm)) return 1;  // no estimate: counts as not converged
    for (double& v : s) v /= norm;
  }
  return std::fabs(s[size_t(k - 1)]);
}

// The Lanczos vectors kept for reorthogonalisation take at most this many bytes; a longer search keeps
// the first ones only.
constexpr double kStoredBytes = 64.0 * 1024 * 1024;

// One Lanczos search with the B operator from a random start, every new vector reorthogonalised against
// the stored ones; e1, e2, e3 are eigenvalues of M for the ranks. True when each of them is an eigenvalue
// of B within its residual bound (the residual of its Ritz vector, beta(k) times the vector's last
// component, is small), not only a value that stopped moving; false when the steps ran out first.
bool LanczosRun(Program& p, const Operator& op, int i1, int i2, int i3, int m, int limit, double& e1, double& e2,
                double& e3) {
  const int n = op.n;
  const double md = op.maxdeg;
  const size_t keep = size_t(std::max(2.0, std::min(double(limit) + 1, kStoredBytes / (8.0 * std::max(n, 1)))));
  std::vector<Vec> stored;
  Vec alpha, beta, q = RandomUnit(p, n), prev(static_cast<size_t>(n), 0.0), w(static_cast<size_t>(n)),
                   r(static_cast<size_t>(n));
  double p1 = 0, p2 = 0, p3 = 0, scale = 0;
  e1 = e2 = e3 = 0;
  bool confirmed = false;
  for (int k = 1; k <= limit; ++k) {
    if (k > 1) {
      const double b = beta.back();
      for (int i = 0; i < n; ++i) q[size_t(i)] = r[size_t(i)] / b;
    }
    if (stored.size() < keep) stored.push_back(q);
    op.ApplyB(q, w);
    const double a = Dot(q, w);
    alpha.push_back(a);
    for (int i = 0; i < n; ++i)
      r[size_t(i)] = w[size_t(i)] - a * q[size_t(i)] - (k > 1 ? beta.back() * prev[size_t(i)] : 0.0);
    // Against every stored vector, a second time when the first took much away: what rounding leaves
    // of the earlier directions would otherwise grow back and bring copies of eigenvalues already found.
    double b = Norm(r);
    for (int pass = 0; pass < 2; ++pass) {
      for (const Vec& s : stored) {
        const double c = Dot(s, r);
        for (int i = 0; i < n; ++i) r[size_t(i)] -= c * s[size_t(i)];
      }
      const double before = b;
      b = Norm(r);
      if (b > 0.7 * before) break;
    }
    prev = q;
    scale = std::max(scale, std::fabs(a) + b + (k > 1 ? beta.back() : 0.0));
    bool done = k + 1 > limit;
    // A breakdown (the Krylov space is exhausted) ends the search with this matrix. What rounding leaves
    // then is far below the entries of T, but not at the level of a single rounding: the constant
    // vector's far eigenvalue makes the entries large.
    const bool breakdown = k >= n || !(b > 1e-8 * std::max(1.0, scale));
    if (k >= m || breakdown || done) {
      e1 = i1 == 0 ? md : Bisect(alpha, beta, k, i1, 0, 2 * md) - md;
      e3 = i3 == i1 ? e1 : Bisect(alpha, beta, k, i3, 0, e1 + md) - md;
      e2 = i2 == i1 ? e1 : i2 == i3 ? e3 : Bisect(alpha, beta, k, i2, e3 + md, e1 + md) - md;
      const double change = std::max({std::fabs(e1 - p1), std::fabs(e2 - p2), std::fabs(e3 - p3)});
      p1 = e1, p2 = e2, p3 = e3;
      if (change < 1e-7 || breakdown || done) {
        // A value at the foot of its interval is no Ritz value (T_k has not that many eigenvalues
        // there): it stands only when the Krylov space is exhausted or the steps run out, and the caller
        // reports it. Any other value must be an eigenvalue within its residual bound.
        const double bound = std::max(1e-7 * std::max(1.0, md), 1e-11 * scale);
        bool settled = true;
        confirmed = true;
        for (double e : {i1 >= 1 ? e1 : e2, e2, e3}) {
          if (breakdown) break;
          if (e + md <= 1e-9 * std::max(1.0, md)) {
            settled = false;
          } else if (b * LastComponent(alpha, beta, k, e + md, scale) > bound) {
            settled = false;
            confirmed = false;
          }
        }
        if (settled) done = true;
      }
    }
    beta.push_back(b);
    if (done || breakdown) break;
  }
  return confirmed;
}

// The Lanczos eigenvalue search: a run that ends without its eigenvalues confirmed is done again from a
// new start with twice the steps, three runs at most.
void LanczosSearch(Program& p, const Operator& op, int i1, int i2, int i3, int m, double& e1, double& e2, double& e3) {
  int limit = 500;
  for (int run = 0; run < 3; ++run, limit *= 2)
    if (LanczosRun(p, op, i1, i2, i3, std::min(m, limit), limit, e1, e2, e3)) return;
}

// Solves (M - e I) x = b by conjugate gradients; x normalised. True when it converged.
bool Solve(const Operator& op, double e, const Vec& b, Vec& x) {
  const int n = op.n;
  x.assign(size_t(n), 0.0);
  Vec r = b, d = b, t(static_cast<size_t>(n)), mx(static_cast<size_t>(n));
  double rho = Dot(r, r);
  int count = 0;
  for (;;) {
    op.ApplyM(d, t);
    for (int i = 0; i < n; ++i) t[size_t(i)] -= e * d[size_t(i)];
    const double c = Dot(d, t);
    ++count;
    if (c == 0 || !std::isfinite(c)) break;
    const double a = rho / c;
    for (int i = 0; i < n; ++i) x[size_t(i)] += a * d[size_t(i)], r[size_t(i)] -= a * t[size_t(i)];
    const double rho2 = Dot(r, r);
    if (rho2 == 0 || rho == 0) break;
    for (int i = 0; i < n; ++i) d[size_t(i)] = r[size_t(i)] + rho2 / rho * d[size_t(i)];
    if (count % 5 == 0) {
      op.ApplyM(x, mx);
      const double xx = Dot(x, x);
      if (xx > 0 && std::fabs(Dot(mx, x) / xx - e) < 1e-6) break;
    }
    if (count > 300) break;
    rho = rho2;
  }
  const double s = Norm(x);
  if (s > 0)
    for (double& v : x) v /= s;
  return count <= 300 && s > 0 && std::isfinite(s);
}

double Rayleigh(const Operator& op, const Vec& x) {
  Vec mx(x.size());
  op.ApplyM(x, mx);
  const double xx = Dot(x, x);
  return xx > 0 ? Dot(mx, x) / xx : 0;
}

// Removes the projections on the given unit vectors; true when the rest is longer than 0.01 (it is then
// normalised).
bool Orthogonalise(Vec& v, const std::vector<const Vec*>& against) {
  for (const Vec* a : against) {
    const double c = Dot(v, *a);
    for (size_t i = 0; i < v.size(); ++i) v[i] -= c * (*a)[i];
  }
  const double s = Norm(v);
  if (s <= 0.01) return false;
  for (double& x : v) x /= s;
  return true;
}

void Simple(Program& p, const Operator& op, double e, Vec& u) {
  for (int attempt = 0; attempt < 4; ++attempt)
    if (Solve(op, e, RandomUnit(p, op.n), u)) return;
}

bool Orthogonal(Program& p, const Operator& op, double e, const std::vector<const Vec*>& against, Vec& u) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    Vec start = RandomUnit(p, op.n);
    Orthogonalise(start, against);
    if (!Solve(op, e, start, u)) continue;
    if (Orthogonalise(u, against) && std::fabs(Rayleigh(op, u) - e) < 1e-5) return true;
  }
  return false;
}

std::string EigenLine(int rank, double e) { return "  " + IntToText(rank) + ". Eigenvalue    " + RealToText(e, 30, 20); }

}  // namespace

bool ParseEigenRanks(const std::string& text, int& i1, int& i2, int& i3, int& steps) {
  // Three tokens; a token that is not a whole number counts as not parsed (value 0).
  int pos = 1;
  int e[3] = {0, 0, 0};
  bool parsed[3];
  std::string third;
  for (int k = 0; k < 3; ++k) {
    const std::string t = ScanQuotedSignedToken(text, pos);
    if (k == 2) third = t;
    parsed[k] = TryTextToInt(t, e[k]);
    if (!parsed[k]) e[k] = 0;
  }
  if (!parsed[0] || e[0] <= 0 || !parsed[1] || e[1] <= 0) return false;
  const bool thirdOk = (parsed[2] && e[2] > 0) || third.empty() || third[0] == 's';
  if (!thirdOk) return false;
  if (!(parsed[2] && e[2] > 0)) e[2] = 0;
  // The step count: the token after the first "s" of the answer.
  steps = 0;
  const size_t s = text.find('s');
  if (s != std::string::npos) {
    int at = int(s) + 2;
    if (!TryTextToInt(ScanQuotedSignedToken(text, at), steps)) steps = 0;
  }
  const int low = std::min({e[0], e[1], e[2]}), high = std::max({e[0], e[1], e[2]});
  i1 = low;
  i2 = e[0] + e[1] + e[2] - high - low;
  i3 = high;
  return true;
}

bool LayoutEigenvectors(Program& p, int i1, int i2, int i3, char mode, int steps) {
  Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  auto logLine = [&] {
    AppendToLog(p, "E " + IntToText(net->oznaka_tabele) + " EIGEN " + IntToText(i1) + " " + IntToText(i2) + " " +
                       IntToText(i3) + " " + std::string(1, mode) + " 0");
  };
  BeginReport(p, "Computing eigenvalues");
  p.random.Randomize(p.clock);
  Operator op{*net, {}, {}, {}, Vec(size_t(n), 0.0), 0, n};
  bool zero = false;
  ForEachLine(*net, [&](LineRef, const Line& L) {
    double w = 1;
    if (mode == 's') w = L.val;
    else if (mode != 'n') {
      if (L.val == 0) zero = true;
      w = L.val == 0 ? 0 : 1 / L.val;
    }
    op.from.push_back(L.i - 1);
    op.to.push_back(L.j - 1);
    op.w.push_back(w);
    op.deg[size_t(L.i - 1)] += w;
    op.deg[size_t(L.j - 1)] += w;
  });
  if (zero) {
    ReportLine(p, "Value of line 0 exists - cannot use dissimilarities!");
    EndReport(p);
    logLine();
    return false;
  }
  for (double d : op.deg) op.maxdeg = std::max(op.maxdeg, d);
  const int asked2 = i2, asked3 = i3;
  const int m = steps != 0 ? steps
                : n > 10   ? int(std::nearbyint(2 * std::sqrt(double(n))))
                : n >= 9   ? int(std::nearbyint(3 * std::sqrt(double(n))))
                           : 1;
  double e1 = 0, e2 = 0, e3 = 0;
  for (;;) {
    LanczosSearch(p, op, i1, i2, i3, m, e1, e2, e3);
    bool raised = false;
    if (i1 != i2 && std::fabs(e1 - e2) < 1e-7) ++i2, ++i3, raised = true;
    if (i2 != i3 && std::fabs(e3 - e2) < 1e-7) ++i3, raised = true;
    if (!raised || i3 > n) break;
  }
  bool ok = false;
  if (std::fabs(e3 + op.maxdeg) <= 1e-5 || i3 > n - 1) {
    ReportLine(p, "Selected eigenvalue does not exist!");
  } else {
    Vec u1, u2, u3;
    bool found = true;
    if (i1 == i2 && i2 == i3) {
      Simple(p, op, e1, u1);
      found = Orthogonal(p, op, e1, {&u1}, u2) && Orthogonal(p, op, e1, {&u1, &u2}, u3);
    } else if (i1 == i2) {
      Simple(p, op, e1, u1);
      found = Orthogonal(p, op, e1, {&u1}, u2);
      if (found) Simple(p, op, e3, u3);
    } else if (i2 == i3) {
      if (i1 >= 1) Simple(p, op, e1, u1);
      Simple(p, op, e2, u2);
      found = Orthogonal(p, op, e2, {&u2}, u3);
    } else {
      if (i1 >= 1) Simple(p, op, e1, u1);
      Simple(p, op, e2, u2);
      Simple(p, op, e3, u3);
    }
    if (!found) {
      ReportLine(p, "Not enough eigenvectors for specified (multiple?) eigenvalue");
    } else {
      if (i1 >= 1) ReportLine(p, EigenLine(i1, e1));
      ReportLine(p, EigenLine(asked2, e2));
      ReportLine(p, EigenLine(asked3, e3));
      for (int v = 1; v <= n; ++v) {
        Vertex& x = *net->vd[size_t(v)];
        if (i1 >= 1) {
          x.x = u1[size_t(v - 1)], x.y = u2[size_t(v - 1)], x.z = u3[size_t(v - 1)];
        } else {
          x.x = u2[size_t(v - 1)], x.y = u3[size_t(v - 1)], x.z = 0.5;
        }
      }
      ok = true;
    }
  }
  EndReport(p);
  logLine();
  return ok;
}

}  // namespace tulvo
