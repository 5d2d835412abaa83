#!/usr/bin/env bash
# Explore mode's steps to the picture presented, for each viewer at an 800 x 600 picture area
# (trisum_view mod 25, trigrid_view mod 190) on a private Xvfb: a key press (Up/Down, +/-), a
# wheel step (up and down about the middle of the picture) and a drag's step (the left button
# held, the pointer moved 20 pixels to and fro); the key_latency shim times each from SDL handing
# the input over to the flip of the new picture returning. Then a sweep (a) at a 1270 x 760
# picture area with cells of 1 pixel: its steps a second over 3 seconds, from the shim's flips.
# Prints the median and quartiles of each; painting alone is suite_bench's explore_steps/*
# (--benchmark_filter=explore).
#
# Usage: bench/keys.sh [BUILD_DIR [PRESSES]]   (defaults: build, 40 of each pair of steps)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
presses=${2:-40}

shim=$build/bench/libkey_latency.so
for f in "$shim" "$build/bin/trisum_view" "$build/bin/trigrid_view"; do
  [ -f "$f" ] || { echo "keys.sh: $f missing: build $build first" >&2; exit 1; }
done
command -v xdotool >/dev/null || { echo "keys.sh: xdotool missing" >&2; exit 1; }
shim=$(realpath "$shim")

work=$(mktemp -d)
server=
viewer=
cleanup() {
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. bench/private_xvfb.sh
start_private_xvfb keys.sh 1600x1000x24 # room for the sweep's window

# Median and quartiles of a file of numbers, in ms.
stats() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { q = int(NR / 4)
    printf "%6.2f [%5.2f-%5.2f] ms, %d steps\n", v[int((NR + 1) / 2)] / 1000, v[q + 1] / 1000,
      v[NR - q] / 1000, NR }'
}

# start PROGRAM OUT FLIPS OPTION...: the viewer in explore mode with the shim, its window in
# `window`, the pointer off it; the times of its first picture dropped.
start() {
  local program=$1 out=$2 flips=$3
  shift 3
  xdotool mousemove 1599 999
  KEY_LATENCY_FILE=$out KEY_LATENCY_FLIPS=$flips LD_PRELOAD=$shim \
    "$build/bin/$program" --explore "$@" 2>/dev/null &
  viewer=$!
  window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$program: " || true)
  window=${window%%$'\n'*} # the first one found
  [ -n "$window" ] || { echo "keys.sh: $program opened no window" >&2; exit 1; }
  xdotool windowmove --sync "$window" 0 0
  sleep 0.5
  rm -f "$out" "$flips" # the first picture is no answer
}

stop() {
  xdotool windowfocus --sync "$window" key q
  timeout 5 tail --pid="$viewer" -f /dev/null || { echo "keys.sh: $1 did not end" >&2; exit 1; }
  viewer=
}

# Below the largest modulus, so that Up changes the picture too.
options_of() { if [ "$1" = trisum_view ]; then echo --seed 1; else echo --modulus 190; fi; }

echo "step to picture presented, 800 x 600 picture area, DISPLAY=$DISPLAY (Xvfb);" \
  "median [quartiles]"
for program in trisum_view trigrid_view; do
  # shellcheck disable=SC2046  # the options are words
  for steps in "Up Down" "plus minus" wheel drag; do
    out=$work/$program-${steps%% *}
    start "$program" "$out" "$work/flips" $(options_of "$program")
    case $steps in
      wheel)
        xdotool mousemove --window "$window" 400 300
        for ((i = 0; i < presses; i++)); do
          for button in 4 5; do
            xdotool click "$button"
            sleep 0.05
          done
        done
        ;;
      drag)
        xdotool mousemove --window "$window" 400 300 mousedown 1
        for ((i = 0; i < presses; i++)); do
          for x in 420 400; do
            xdotool mousemove --window "$window" "$x" 300
            sleep 0.05
          done
        done
        xdotool mouseup 1
        ;;
      *)
        for ((i = 0; i < presses; i++)); do
          for key in $steps; do
            xdotool windowfocus --sync "$window" key "$key"
            sleep 0.05
          done
        done
        ;;
    esac
    stop "$program"
    printf '%-13s %-12s ' "$program" "$steps"
    stats "$out"
  done
done
echo "(goal: at most 4 ms)"

# A sweep at a 1270 x 760 picture area, cells of 1 pixel, the status area below it.
echo "sweep (a), 1270 x 760 picture area, cells of 1 pixel, 3 s:"
for program in trisum_view trigrid_view; do
  flips=$work/$program-sweep
  options=(--cell 1)
  if [ "$program" = trisum_view ]; then options+=(--seed 1); else options+=(--modulus 600); fi
  start "$program" "$work/sweep-keys" "$flips" "${options[@]}"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool windowsize --sync "$window" 1270 $((760 + HEIGHT - 600))
  sleep 0.5
  rm -f "$flips"
  xdotool windowfocus --sync "$window" key a
  sleep 3
  xdotool windowfocus --sync "$window" key a
  stop "$program"
  printf '%-13s ' "$program"
  sort -n "$flips" | awk '{ t[NR] = $1 } END {
    for (i = 2; i <= NR; ++i) if (t[i] - t[i - 1] > gap) gap = t[i] - t[i - 1]
    printf "%5.2f steps a second (%d steps), longest gap %.1f ms\n",
      (NR - 1) / ((t[NR] - t[1]) / 1e6), NR, gap / 1000 }'
done
echo "(goal: 10 steps a second)"
