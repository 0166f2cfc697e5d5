#!/usr/bin/env bash
# Keeps the folders of src/ in layers: a file includes only headers of its own folder and of the folders
# below it. From the bottom:
#   toolkit < model < run < files < the subsystem folders < macro < mainwindow < app
# The subsystem folders (analysis, drawing, transform, partitions, export, clustering) share one layer and
# may include each other, but never in a cycle. Qt headers are included only in src/toolkit/qt and src/app.
# Prints every offending include as "file:line: ..." and exits 1 when there is one.
#
# Usage: scripts/check-layers.sh [source root, default src]
set -euo pipefail
root=${1:-"$(dirname "$0")/../src"}
root=${root%/}
[ -d "$root" ] || { echo "check-layers: no folder $root" >&2; exit 2; }

find "$root" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 |
  sort -z | xargs -0 grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
  awk -v root="$root/" '
  BEGIN {
    n = split("toolkit model run files analysis drawing transform partitions export clustering macro mainwindow app",
              names, " ")
    level["toolkit"] = 0; level["model"] = 1; level["run"] = 2; level["files"] = 3
    level["analysis"] = 4; level["drawing"] = 4; level["transform"] = 4; level["partitions"] = 4
    level["export"] = 4; level["clustering"] = 4
    level["macro"] = 5; level["mainwindow"] = 6; level["app"] = 7
    bad = 0
  }
  {
    # file:line:text
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    rel = substr(file, length(root) + 1)
    from = rel; sub(/\/.*/, "", from)
    if (!(from in level)) {
      if (!(from in unknown)) {
        printf "%s:%s: folder \"%s\" has no place in the layers (scripts/check-layers.sh)\n", file, line, from
        unknown[from] = 1; bad = 1
      }
      next
    }
    if (text ~ /<Q/) {
      if (rel !~ /^toolkit\/qt\// && from != "app") {
        printf "%s:%s: Qt is included only in src/toolkit/qt and src/app: %s\n", file, line, text
        bad = 1
      }
      next
    }
    if (text !~ /"/) next
    inc = text; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    if (inc !~ /\//) next                       # beside the including file
    to = inc; sub(/\/.*/, "", to)
    if (!(to in level)) next                    # not a folder of src/ (tests, system paths)
    if (to == from) next
    if (level[to] > level[from]) {
      printf "%s:%s: %s (layer %d) includes \"%s\" of %s (layer %d), a higher layer\n", file, line, from,
             level[from], inc, to, level[to]
      bad = 1
      next
    }
    if (level[to] == level[from] && !((from, to) in edge)) {
      edge[from, to] = file ":" line ": " inc
      succ[from] = succ[from] " " to
    }
  }
  # A cycle between folders of one layer: a depth-first search over the include edges.
  function visit(f,    k, m, list, t) {
    state[f] = 1
    path[++depth] = f
    m = split(succ[f], list, " ")
    for (k = 1; k <= m; ++k) {
      t = list[k]
      if (state[t] == 1) {
        printf "cycle between folders:"
        for (i = 1; i <= depth; ++i) if (path[i] == t) break
        for (; i <= depth; ++i) printf " %s ->", path[i]
        printf " %s\n", t
        for (i = 1; i <= depth; ++i) if (path[i] == t) break
        for (; i < depth; ++i) printf "  %s\n", edge[path[i], path[i + 1]]
        printf "  %s\n", edge[f, t]
        bad = 1
      } else if (state[t] == 0) {
        visit(t)
      }
    }
    --depth
    state[f] = 2
  }
  END {
    for (k = 1; k <= n; ++k) state[names[k]] = 0
    depth = 0
    for (k = 1; k <= n; ++k) if (state[names[k]] == 0) visit(names[k])
    if (bad) { print "check-layers: includes against the layers (see above)"; exit 1 }
    print "check-layers: every include goes down or stays in its folder"
  }'
