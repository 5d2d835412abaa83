#!/usr/bin/env bash
# Paints the viewers' icons with their own code (write_icons, built in BUILD) and writes them as
# the PNG files the package installs, packaging/icons/<size>/<program>.png.
# Usage: tools/make-icons.sh [BUILD]      (BUILD defaults to build/, configured by ./test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake --build "$build" --target write_icons >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/packaging/write_icons" "$work"
for ppm in "$work"/*/apps/*.ppm; do
  size=$(basename "$(dirname "$(dirname "$ppm")")")
  mkdir -p "packaging/icons/$size"
  # 8-bit RGB with no dates or other text in it, so the same pixels make the same file.
  convert "$ppm" -strip -define png:exclude-chunks=date,time "PNG24:packaging/icons/$size/$(basename "${ppm%.ppm}").png"
done
