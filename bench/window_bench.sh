#!/usr/bin/env bash
# What keeping the desktop window current costs the demo's drawing: runs
# leaves_bench on the headless display and with ZORVIC_DISPLAY=window on an
# X server of its own (Xvfb, stopped by its pid at the end), where the
# display thread presents the client surface as it does for the program.
# The two alternate for a few rounds so that a change of machine load hits
# both alike; each side's figure is its best run.  Also printed: the same
# comparison relative to the bare reference measured in each process.
# Usage: bench/window_bench.sh [ROUNDS] [REPETITIONS]   (default 3 3)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
rounds=${1:-3}
repetitions=${2:-3}
bench_prepare leaves_bench
command -v Xvfb >/dev/null || { echo "window_bench: Xvfb is not installed" >&2; exit 1; }

xvfb_pid=
work=$(mktemp -d)
trap 'bench_stop_xvfb; rm -rf "$work"' EXIT
bench_start_xvfb

# One run of the binary; appends its summary line to $work/<display>.
run() {
  local display=$1
  if [ "$display" = window ]; then
    DISPLAY=$xvfb_display ZORVIC_DISPLAY=window \
      "$bench_bin/leaves_bench" --benchmark_repetitions="$repetitions" >"$work/out"
  else
    ZORVIC_DISPLAY=headless ZORVIC_SCREEN=1024x768 \
      "$bench_bin/leaves_bench" --benchmark_repetitions="$repetitions" >"$work/out"
  fi
  cat "$work/out" >&2
  grep '^summary: display' "$work/out" | tee -a "$work/$display"
}

for round in $(seq 1 "$rounds"); do
  echo "== round $round: headless, then window on Xvfb $xvfb_display" >&2
  run headless
  run window
done
bench_stop_xvfb

# Best real and bare time per leaf of one display over all its runs.
best() {
  sed -E 's/.*best real ([0-9.]+) ns\/leaf, best bare ([0-9.]+) ns\/leaf.*/\1 \2/' "$work/$1" |
    sort -n | awk 'NR == 1 { r = $1 } { if (b == "" || $2 < b) b = $2 } END { print r, b }'
}
read -r hr hb <<<"$(best headless)"
read -r wr wb <<<"$(best window)"
awk -v hr="$hr" -v hb="$hb" -v wr="$wr" -v wb="$wb" 'BEGIN {
  printf "best of %s: headless %.1f ns/leaf (bare %.1f), window %.1f ns/leaf (bare %.1f)\n", "all runs", hr, hb, wr, wb
  printf "keeping the window current costs %.1f %% of the headless leaf rate (target <= 10 %%)\n", (1 - hr / wr) * 100
  printf "relative to the bare reference of each process: %.1f %%\n", (1 - (hr / hb) / (wr / wb)) * 100
}'
