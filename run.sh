#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it, with the network or project file named.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

bash "$here/scripts/install-deps.sh"

cmake -S "$here" -B "$here/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build/release" -j "$(nproc)" --target tulvo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: running without windows (QT_QPA_PLATFORM=offscreen)." >&2
  export QT_QPA_PLATFORM=offscreen
fi
# The program works in the directory it is started from: its session logs and report go there.
exec "$here/build/release/tulvo" "$@"
