#!/usr/bin/env bash
# Start-up cost of the two viewers against two bare SDL programs on SDL's software path:
# bare_two_pictures does what a viewer does without --explore with nothing of its own (opens the
# same window with a title, presents two pictures, each followed by a wait), bare_window only
# opens, fills and flips the window once. Whole processes on a private Xvfb, every wait
# answered at once by the instant_keys shim. After one warm-up round the programs run in turn,
# interleaved and in a new random order each round (a fixed order lets each program inherit the
# same predecessor's after-effects, which skewed the ratios by several per cent). Prints the
# medians of wall time, CPU time and peak memory with their quartiles as a measure of the
# noise, the most threads seen at a flip, and each viewer's ratios to both bare programs.
#
# Usage: bench/startup.sh [BUILD_DIR [ROUNDS]]   (defaults: build, 101)
#   BEFORE=DIR  also measures the viewers DIR/trisum_view and DIR/trigrid_view (an older build)
# The script's environment reaches every program, so SDL_RENDER_DRIVER=opengl
# SDL_FRAMEBUFFER_ACCELERATION=1 bench/startup.sh measures the OpenGL path (the bare programs
# too), and taskset -c N bench/startup.sh pins everything, the X server included, to core N.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/quartiles.sh
build=${1:-build}
rounds=${2:-101}

bench=$build/bench
for f in "$bench/bare_window" "$bench/bare_two_pictures" "$bench/measure_run" \
         "$bench/libinstant_keys.so" "$build/bin/trisum_view" "$build/bin/trigrid_view"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "startup.sh: $f missing: build $build first" >&2; exit 1; }
done
names=(bare_window bare_two_pictures trisum_view trigrid_view)
programs=("$bench/bare_window" "$bench/bare_two_pictures" "$build/bin/trisum_view"
          "$build/bin/trigrid_view")
bares=2  # the first programs: the ones the viewers are measured against
if [ -n "${BEFORE:-}" ]; then
  for v in trisum_view trigrid_view; do
    [ -x "$BEFORE/$v" ] || { echo "startup.sh: $BEFORE/$v missing" >&2; exit 1; }
    names+=("$v(before)")
    programs+=("$BEFORE/$v")
  done
fi
shim=$(realpath "$bench/libinstant_keys.so")

work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. bench/private_xvfb.sh
start_private_xvfb startup.sh

# One run of program k: appends "wall_us cpu_us peak_kib threads" to its file.
measure() {
  local k=$1 figures threads
  rm -f "$work/threads"
  figures=$(INSTANT_KEYS_THREADS=$work/threads \
            "$bench/measure_run" -t 30 -p "$shim" "${programs[$k]}") ||
    { echo "startup.sh: ${names[$k]} failed" >&2; exit 1; }
  threads=$(cat "$work/threads" 2>/dev/null || echo 0)
  [ -n "${record:-}" ] && echo "$figures $threads" >> "$work/$k"
  return 0
}

count=${#programs[@]}
record=
for ((k = 0; k < count; k++)); do measure "$k"; done  # warm-up: caches, fonts, the server
record=1
for ((r = 0; r < rounds; r++)); do
  for k in $(shuf -i 0-$((count - 1))); do measure "$k"; done  # a new order each round
done


echo "start-up, $rounds interleaved rounds, DISPLAY=$DISPLAY (Xvfb); median [quartiles]"
printf '%-20s %20s %20s %23s %8s\n' program "wall ms" "CPU ms" "peak memory MiB" threads
median=()
for ((k = 0; k < count; k++)); do
  read -r wm wl wh < <(quartiles 1 "$work/$k")
  read -r cm cl ch < <(quartiles 2 "$work/$k")
  read -r mm ml mh < <(quartiles 3 "$work/$k")
  read -r tm _ _ < <(quartiles 4 "$work/$k")
  median[k]="$wm $cm $mm"
  awk -v n="${names[$k]}" -v wm="$wm" -v wl="$wl" -v wh="$wh" -v cm="$cm" -v cl="$cl" -v ch="$ch" \
      -v mm="$mm" -v ml="$ml" -v mh="$mh" -v t="$tm" 'BEGIN {
    printf "%-20s %6.1f [%5.1f-%5.1f] %6.1f [%5.1f-%5.1f] %7.2f [%6.2f-%6.2f] %8d\n",
      n, wm / 1000, wl / 1000, wh / 1000, cm / 1000, cl / 1000, ch / 1000,
      mm / 1024, ml / 1024, mh / 1024, t }'
done

# paired_wall K B: the median of the wall ratios of program K to program B within each round
# (the two ran a moment apart there, so the machine's slower and faster spells cancel), with its
# quartiles.
paired_wall() {
  paste -d ' ' "$work/$1" "$work/$2" | awk '{ print $1 / $5 }' | sort -g | awk '{ v[NR] = $1 }
    END { q = int(NR / 4); printf "%.3f [%.3f-%.3f]", v[int((NR + 1) / 2)], v[q + 1], v[NR - q] }'
}

goals=("wall and CPU <= 1.10, peak memory <= 1.25" "wall <= 1.05, peak memory <= 1.02")
for ((b = 0; b < bares; b++)); do
  echo
  echo "ratio to ${names[$b]} (goals: ${goals[$b]}), of the medians; wall also round by round"
  read -r bw bc bm <<< "${median[$b]}"
  for ((k = bares; k < count; k++)); do
    read -r w c m <<< "${median[$k]}"
    awk -v n="${names[$k]}" -v w="$w" -v c="$c" -v m="$m" -v bw="$bw" -v bc="$bc" -v bm="$bm" \
        -v p="$(paired_wall "$k" "$b")" \
        'BEGIN { printf "%-20s wall %5.3f   CPU %5.3f   peak memory %5.3f   wall by round %s\n",
                 n, w / bw, c / bc, m / bm, p }'
  done
done
