#!/usr/bin/env bash
# The layer check on small trees: it passes on includes that go down, and names the file and the line of an
# include that goes up, of a cycle between two subsystem folders, and of Qt outside its two folders.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

tree() {  # tree NAME: a fresh tree whose files are given as "path|text" lines on standard input
  rm -rf "$tmp/$1"
  while IFS='|' read -r path text; do
    mkdir -p "$(dirname "$tmp/$1/$path")"
    printf '%s\n' "$text" >>"$tmp/$1/$path"
  done
}

expect() {  # expect NAME STATUS [TEXT]: the check of tree NAME exits with STATUS and prints TEXT
  local out status
  out=$(bash "$check" "$tmp/$1" 2>&1)
  status=$?
  if [ "$status" != "$2" ] || { [ -n "${3:-}" ] && ! grep -qF -- "$3" <<<"$out"; }; then
    echo "FAIL $1: status $status, expected $2 with \"${3:-}\""
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

tree down <<'EOF2'
model/a.h|#include "toolkit/components.h"
run/p.h|#include "model/a.h"
analysis/x.cpp|#include "run/p.h"
analysis/x.cpp|#include "drawing/d.h"
drawing/d.h|#include "files/f.h"
macro/m.cpp|#include "analysis/x.h"
mainwindow/w.cpp|#include "macro/m.h"
app/main.cpp|#include <QApplication>
toolkit/qt/b.cpp|#include <QWidget>
EOF2
expect down 0 "every include goes down"

tree up <<'EOF2'
model/a.cpp|#include "toolkit/components.h"
model/a.cpp|#include "run/program.h"
EOF2
expect up 1 "/model/a.cpp:2: model (layer 1) includes \"run/program.h\" of run (layer 2), a higher layer"

tree macro_from_analysis <<'EOF2'
analysis/lines.cpp|#include "macro/interpreters.h"
EOF2
expect macro_from_analysis 1 "/analysis/lines.cpp:1: analysis (layer 4) includes \"macro/interpreters.h\""

tree cycle <<'EOF2'
analysis/a.cpp|#include "transform/t.h"
transform/t.cpp|#include "partitions/q.h"
partitions/q.cpp|#include "analysis/a.h"
EOF2
expect cycle 1 "cycle between folders: analysis -> transform -> partitions -> analysis"
expect cycle 1 "/partitions/q.cpp:1: analysis/a.h"

tree qt <<'EOF2'
drawing/d.cpp|#include <QPainter>
EOF2
expect qt 1 "/drawing/d.cpp:1: Qt is included only in src/toolkit/qt and src/app"

tree stray <<'EOF2'
gadgets/g.cpp|#include "model/a.h"
EOF2
expect stray 1 "folder \"gadgets\" has no place in the layers"

if [ "$failures" -ne 0 ]; then exit 1; fi
