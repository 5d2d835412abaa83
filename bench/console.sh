#!/usr/bin/env bash
# The console programs at scale against bare C programs doing the same work with plain printf
# calls (bare_pairs, bare_listing, bare_sorted, built here), all pinned to one core and run in
# a new random order each round, output to /dev/null, input from /dev/null. Prints the median
# CPU and wall time and peak memory of each, with quartiles, and the ratios:
#   trisum_pairs --target 10^18      / bare_pairs 10^18           (goal <= 1.10)
#   triples_10000 --below 10^8       / bare_listing 10^8 (printf) (goal <= 0.50)
#   triples_sorted --below 100000    / bare_sorted 100000         (goal <= 1.10)
# and the peak memory of triples_10000 --below 10^8 against its default run (goal <= 1.25).
# Before timing, it checks that each pair of programs writes the same bytes.
#
# Usage: bench/console.sh [BUILD_DIR [ROUNDS]]   (defaults: build, 11)
#   CPU=N  the core to pin to (default 2)
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-11}
cpu=${CPU:-2}

bench=$build/bench
for f in "$bench/measure_run" "$bench/bare_pairs" "$bench/bare_listing" "$bench/bare_sorted" \
         "$build/bin/trisum_pairs" "$build/bin/triples_10000" "$build/bin/triples_sorted"; do
  [ -x "$f" ] || { echo "console.sh: $f missing: build $build first" >&2; exit 1; }
done

names=(trisum_pairs bare_pairs triples_10000 bare_listing triples_sorted bare_sorted triples_10000_default)
commands=(
  "$build/bin/trisum_pairs --target 1000000000000000000"
  "$bench/bare_pairs 1000000000000000000"
  "$build/bin/triples_10000 --below 100000000"
  "$bench/bare_listing 100000000"
  "$build/bin/triples_sorted --below 100000"
  "$bench/bare_sorted 100000"
  "$build/bin/triples_10000"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for k in 0 2 4; do
  a=$(${commands[$k]} </dev/null | md5sum)
  b=$(${commands[$((k + 1))]} </dev/null | md5sum)
  [ "$a" = "$b" ] || { echo "console.sh: ${names[$k]} and ${names[$((k + 1))]} differ" >&2; exit 1; }
done
echo "same bytes: ${names[0]} = ${names[1]}, ${names[2]} = ${names[3]}, ${names[4]} = ${names[5]}"

count=${#commands[@]}
for ((r = 0; r < rounds; r++)); do
  for k in $(shuf -i 0-$((count - 1))); do
    # shellcheck disable=SC2086  # the command's words
    taskset -c "$cpu" "$bench/measure_run" -t 120 -o /dev/null ${commands[$k]} >> "$work/$k" ||
      { echo "console.sh: ${names[$k]} failed" >&2; exit 1; }
  done
done

# Median and quartiles of column c of file f.
stats() {
  sort -n -k "$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { q = int(NR / 4); printf "%d %d %d\n", v[int((NR + 1) / 2)], v[q + 1], v[NR - q] }'
}

echo "$rounds interleaved rounds on core $cpu; median [quartiles]"
printf '%-22s %24s %24s %10s\n' program "CPU ms" "wall ms" "peak MiB"
median=()
for ((k = 0; k < count; k++)); do
  read -r cm cl ch < <(stats "$work/$k" 2)
  read -r wm wl wh < <(stats "$work/$k" 1)
  read -r mm _ _ < <(stats "$work/$k" 3)
  median[$k]="$cm $wm $mm"
  awk -v n="${names[$k]}" -v cm="$cm" -v cl="$cl" -v ch="$ch" -v wm="$wm" -v wl="$wl" -v wh="$wh" \
      -v mm="$mm" 'BEGIN {
    printf "%-22s %7.1f [%6.1f-%7.1f] %7.1f [%6.1f-%7.1f] %10.2f\n",
      n, cm / 1000, cl / 1000, ch / 1000, wm / 1000, wl / 1000, wh / 1000, mm / 1024 }'
done

echo
ratio() {  # name, k, bare k, goal
  read -r c1 w1 _ <<< "${median[$2]}"
  read -r c2 w2 _ <<< "${median[$3]}"
  awk -v n="$1" -v c1="$c1" -v w1="$w1" -v c2="$c2" -v w2="$w2" -v g="$4" 'BEGIN {
    printf "%-40s CPU %5.2f   wall %5.2f   (goal <= %s)\n", n, c1 / c2, w1 / w2, g }'
}
ratio "trisum_pairs / bare_pairs" 0 1 1.10
ratio "triples_10000 / bare_listing (printf)" 2 3 0.50
ratio "triples_sorted / bare_sorted" 4 5 1.10
read -r _ _ m1 <<< "${median[2]}"
read -r _ _ m2 <<< "${median[6]}"
awk -v m1="$m1" -v m2="$m2" 'BEGIN {
  printf "%-40s %5.2f   (goal <= 1.25)\n", "triples_10000 peak memory, 10^8 / default", m1 / m2 }'
