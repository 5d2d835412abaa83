#!/usr/bin/env bash
# Painting through the canvas against the same pixel writes done with plain stores, for each
# picture (trisum_view's two, trigrid_view's two grids together): suite_bench's repetitions in
# random interleaved order, then the median CPU time of each with its quartiles as a measure of
# the noise, and the ratio canvas / plain stores.
#
# Usage: bench/painting.sh [BUILD_DIR [REPETITIONS]]   (defaults: build, 30)
# Put `taskset -c N` in front to keep the runs on one core.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
repetitions=${2:-30}
bench=$build/bench/suite_bench
[ -x "$bench" ] || { echo "painting.sh: $bench missing: build $build first" >&2; exit 1; }

out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_filter='BM_(picture_[12]|grids)_' --benchmark_min_time=0.05 \
  --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_format=csv > "$out" 2>/dev/null ||
  { echo "painting.sh: $bench failed" >&2; exit 1; }

# Rows "name",iterations,real_time,cpu_time,time_unit,... one per repetition, then aggregates.
awk -F, -v reps="$repetitions" '
  $1 ~ /^"BM_/ && $1 !~ /_(mean|median|stddev|cv)"$/ {
    name = $1; gsub(/"/, "", name); sub(/^BM_/, "", name)
    n[name]++; t[name, n[name]] = $4 / 1000   # ns -> us
  }
  function sort_times(name, k, a, b, x) {
    for (a = 1; a <= n[name]; a++) s[a] = t[name, a]
    for (a = 2; a <= n[name]; a++) { x = s[a]; for (b = a - 1; b >= 1 && s[b] > x; b--) s[b + 1] = s[b]; s[b + 1] = x }
  }
  function median(name) { sort_times(name); return s[int((n[name] + 1) / 2)] }
  function spread(name, q) { sort_times(name); q = int(n[name] / 4); return sprintf("[%6.1f-%6.1f]", s[q + 1], s[n[name] - q]) }
  END {
    printf "painting, CPU time, %d interleaved repetitions; median [quartiles] in microseconds\n", reps
    printf "%-11s %26s %26s %7s\n", "picture", "canvas", "plain stores", "ratio"
    split("picture_1 picture_2 grids", pictures, " ")
    for (p = 1; p <= 3; p++) {
      c = pictures[p] "_canvas"; plain = pictures[p] "_plain_stores"
      if (!(c in n) || !(plain in n)) { print "painting.sh: no figures for " pictures[p] > "/dev/stderr"; exit 1 }
      mc = median(c); mp = median(plain)
      printf "%-11s %7.1f %s %7.1f %s %7.2f\n", pictures[p], mc, spread(c), mp, spread(plain), mc / mp
    }
    print "(goal: ratio <= 1.10)"
  }' "$out"
