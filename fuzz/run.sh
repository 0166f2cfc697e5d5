#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and runs
# each for the given number of seconds, as many at once as the machine has cores (or FUZZ_JOBS).
#   fuzz/run.sh [seconds] [target ...]     (default: 30 seconds, every target)
# New inputs collect in build/fuzz/corpus/<target>; an input that fails is kept as
# build/fuzz/artifacts/<target>-crash-... (or -timeout-, -leak-, -oom-) and the run exits with 1.
# Replay one: build/fuzz/<target>_fuzz build/fuzz/artifacts/<file>
# With FUZZ_BUILD naming a build directory whose targets are built already (./test.sh: the sanitized
# build, configured with clang and TULVO_FUZZ), its targets run and nothing is configured or built.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
if [ -n "${FUZZ_BUILD:-}" ]; then
  build=$FUZZ_BUILD
else
  build=build/fuzz
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTULVO_FUZZ=ON >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi
# The runs' scratch directories go to memory when the machine has it: a disk busy with builds makes each
# file an input writes cost milliseconds.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for src in fuzz/*_fuzz.cpp; do
    name=$(basename "$src" .cpp)
    targets+=("${name%_fuzz}")
  done
fi

mkdir -p "$build/artifacts" "$build/logs"
# The allocator keeps one frame of each block's allocation and release instead of thirty: collecting
# them took about a fifth of the command target's time, as its inputs allocate and free a great deal.
# What the sanitizers detect is the same; a finding replayed as above reports the whole stacks.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:malloc_context_size=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

root=$(pwd)
run_one() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/work/$t"
  # A target with words of its own has its own dictionary.
  local dict="$root/fuzz/tulvo.dict"
  [ -f "$root/fuzz/$t.dict" ] && dict="$root/fuzz/$t.dict"
  # And options of its own: the words of fuzz/<target>.options, but its lines that start with "#".
  local options=()
  [ -f "$root/fuzz/$t.options" ] && read -r -d '' -a options < <(grep -v '^#' "$root/fuzz/$t.options") || true
  # Each target works in a directory of its own; its runs change into scratch directories below /tmp.
  if (cd "$build/work/$t" && "$root/$build/${t}_fuzz" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
       -malloc_limit_mb=1024 -dict="$dict" -print_final_stats=1 ${options[@]+"${options[@]}"} \
       -artifact_prefix="$root/$build/artifacts/$t-" "$root/$build/corpus/$t" "$root/fuzz/corpus/$t") \
       >"$build/logs/$t.log" 2>&1; then
    echo "fuzz $t: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') inputs in ${seconds} s, no finding"
  else
    echo "fuzz $t: FINDING (log $build/logs/$t.log)"
    tail -n 40 "$build/logs/$t.log"
    return 1
  fi
}

jobs=${FUZZ_JOBS:-$(nproc)}
# Each run leaves its exit status in a file: bash may have reaped a finished run before a wait for its
# process number, and such a wait fails although the run passed.
rm -f "$build"/logs/*.status
for t in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  (
    rc=0
    run_one "$t" || rc=1
    echo "$rc" >"$build/logs/$t.status"
  ) &
done
wait
status=0
for t in "${targets[@]}"; do
  if [ "$(cat "$build/logs/$t.status" 2>/dev/null)" != 0 ]; then
    [ -f "$build/logs/$t.status" ] || echo "fuzz $t: the run ended without a result"
    status=1
  fi
done
exit $status
