#!/usr/bin/env bash
# Installs what is missing, builds a Release and a sanitized Debug configuration, runs every test in both,
# then runs each fuzz target for a short while.
set -euo pipefail
cd "$(dirname "$0")"

bash ./scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The tests make and remove thousands of scratch folders and files. On a memory filesystem that is cheap;
# on a disk's it can take a third of the tests' time (an ext4 without a journal looks at every recently
# removed file before it hands out a new one). /dev/shm serves when it is a tmpfs with room to spare
# where programs may run (a test runs a script of its own from its scratch folder).
if [ -z "${TMPDIR:-}" ] && [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt $((2 * 1024 * 1024)) ]; then
  scratch=$(mktemp -d /dev/shm/tulvo-tests.XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
  printf '#!/bin/sh\nexit 0\n' >"$scratch/probe.sh"
  chmod +x "$scratch/probe.sh"
  if "$scratch/probe.sh" 2>/dev/null; then
    rm -f "$scratch/probe.sh"
    export TMPDIR=$scratch
  fi
fi
status=0
echo "=== layers"
if ! bash ./scripts/check-layers.sh src; then
  status=1
fi
for cfg in release debug; do
  if [ "$cfg" = release ]; then
    flags=(-DCMAKE_BUILD_TYPE=Release)
  else
    # clang, with the fuzz targets beside the tests: they link the same sanitized core.
    flags=(-DCMAKE_BUILD_TYPE=Debug -DTULVO_SANITIZE=ON -DTULVO_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ -DTULVO_FUZZ=ON)
  fi
  echo "=== $cfg: configure and build"
  cmake -S . -B "build/$cfg" "${flags[@]}" >/dev/null
  cmake --build "build/$cfg" -j "$jobs" --target tulvo_checks
  echo "=== $cfg: tests"
  if ! (cd "build/$cfg" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure -j "$jobs"); then
    status=1
  fi
done
# Every reader and the macro runner under the fuzzer for a short while; fuzz/run.sh takes longer runs.
echo "=== fuzz: 30 seconds per target"
if ! FUZZ_BUILD=build/debug bash ./fuzz/run.sh 30; then
  status=1
fi
exit $status
