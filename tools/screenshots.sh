#!/usr/bin/env bash
# Remakes the README's pictures from the real windows: docs/trisum_view-1.png,
# docs/trisum_view-2.png and docs/trigrid_view.png. Needs a build (./test.sh or ./run.sh).
set -eu
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
out=docs
mkdir -p "$out"

# A private X server on a free display; it prints the display number once it is ready.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r number <&3
export DISPLAY=:$number

# Starts a viewer, waits for its window, and shoots the window once per picture.
shoot() {
  local program=$1; shift
  "$bin/$program" &
  local pid=$!
  local id
  id=$(timeout 10 xdotool search --sync --name "^$program\$" | head -n 1)
  for name in "$@"; do
    sleep 1  # the picture is painted and flipped well within this
    import -window "$id" "$out/$name.png"
    xdotool windowfocus "$id" key space
  done
  wait "$pid"
}

shoot trisum_view trisum_view-1 trisum_view-2
shoot trigrid_view trigrid_view
echo "pictures written to $out/"
