#!/usr/bin/env bash
# What keeping the desktop window current costs the demo's drawing: runs
# leaves_bench on the headless display and then with ZORVIC_DISPLAY=window
# on an X server of its own (Xvfb, stopped by its pid at the end), where the
# display thread presents the client surface as it does for the program.
# Each run measures the real path and the bare reference; the window's cost
# is the real/bare ratio with the window over the one headless, which keeps
# machine load that changes between the runs out of the figure.
# Usage: bench/window_bench.sh [REPETITIONS]   (default 5)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
repetitions=${1:-5}
bench_prepare leaves_bench
command -v Xvfb >/dev/null || { echo "window_bench: Xvfb is not installed" >&2; exit 1; }

xvfb_pid=
work=$(mktemp -d)
trap 'bench_stop_xvfb; rm -rf "$work"' EXIT

run() {
  "$bench_bin/leaves_bench" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true "$@"
}

echo "== headless" >&2
ZORVIC_DISPLAY=headless ZORVIC_SCREEN=1024x768 run >"$work/headless"
cat "$work/headless" >&2
headless=$(grep '^summary:' "$work/headless")

bench_start_xvfb
echo "== window on Xvfb $xvfb_display" >&2
DISPLAY=$xvfb_display ZORVIC_DISPLAY=window run >"$work/window"
cat "$work/window" >&2
window=$(grep '^summary:' "$work/window")
bench_stop_xvfb

ratio() { sed -E 's/.*real\/bare ([0-9.]+).*/\1/' <<<"$1"; }
rate() { sed -E 's/.*real ([0-9.]+) ns\/leaf.*/\1/' <<<"$1"; }
echo "$headless"
echo "$window"
awk -v h="$(ratio "$headless")" -v w="$(ratio "$window")" -v hr="$(rate "$headless")" \
  -v wr="$(rate "$window")" 'BEGIN {
    printf "window/headless time per leaf: %.3f against the bare reference (%.3f raw); ", w / h, wr / hr
    printf "the window draws %.1f %% fewer leaves a second (target <= 10 %%)\n", (1 - h / w) * 100
  }'
