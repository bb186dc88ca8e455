#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The optica developers
# Builds the benchmarks (Release, build-bench/) and prints every figure
# against the floor measured in the same run. Timings are never pass/fail:
# the exit code only says whether everything could be measured.
#   scripts/bench.sh [runs]     runs: start-up runs per program (20)
set -euo pipefail
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
"$top/scripts/setup.sh" test

build="$top/build-bench"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DOPTICA_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target optica bench_frames bench_floor_window bench_floor_launcher bench_startup
# The same figures with the extended arithmetic in software, for the drag handler's row.
soft="$top/build-bench-soft"
cmake -S "$top" -B "$soft" -DCMAKE_BUILD_TYPE=Release -DOPTICA_BENCH=ON -DOPTICA_SOFT_EXTENDED=ON >/dev/null
cmake --build "$soft" -j2 --target bench_frames

# A scratch folder, and the X server of figure 4; both go when this script ends.
source "$top/scripts/xsession.sh"
work=$x_work

echo "== figures 1-3 (offscreen)"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_frames" --benchmark_color=false --table "$work/frames.tsv"

echo "== figure 1 again, extended arithmetic in software (offscreen)"
QT_QPA_PLATFORM=offscreen "$soft/bench/bench_frames" --benchmark_color=false --table "$work/frames-soft.tsv"
row='1. drag frame, handler, 787x334'
grep -F "$row"$'\t' "$work/frames-soft.tsv" | sed "s/^$row/$row, software/" >"$work/soft.tsv"
[ -s "$work/soft.tsv" ] || { echo "bench.sh: no software row" >&2; exit 1; }

echo "== figure 4: start-up, $runs runs each, in turn (Xvfb + openbox)"
start_x
(unset QT_QPA_PLATFORM; "$build/bench/bench_startup" --runs "$runs" --table "$work/startup.tsv" \
  "$build/bench/bench_floor_window" "$build/bench/bench_floor_launcher" "$build/Test/optica")

echo
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
fmt='%-46s  %-12s  %-20s  %6s  %-12s  %s\n'
printf "$fmt" figure value floor ratio goal met
printf "$fmt" "$(printf '%.0s-' {1..46})" "------------" "--------------------" "------" "------------" "-------"
cat "$work/frames.tsv" "$work/soft.tsv" "$work/startup.tsv" | while IFS=$'\t' read -r figure value floor ratio goal met; do
  printf "$fmt" "$figure" "$value" "$floor" "$ratio" "$goal" "$met"
done
