#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when they are missing.
set -euo pipefail
packages=(cmake g++ make ccache qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev lld)
# The graph libraries that the analysis and transform tests compare with.
packages+=(python3-networkx python3-scipy python3-igraph)
# Ghostscript: the export tests hand every EPS and PS file they write to a real PostScript interpreter.
packages+=(ghostscript)
# The SVG export tests: xmllint checks every SVG, rsvg-convert renders it, and headless Chromium loads the
# HTML page and clicks its layer checkboxes.
packages+=(libxml2-utils librsvg2-bin chromium)
# view3dscene's tovrmlx3d and libxml2-utils' xmllint: the 3D export tests hand every VRML and X3D file they
# write to a real reader that runs without a display, and every X3D file to an XML parser.
packages+=(view3dscene)
# R: the statistics-bridge tests run the generated R script with Rscript and compare what it defines.
packages+=(r-base-core)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
