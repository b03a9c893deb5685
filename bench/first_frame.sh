#!/usr/bin/env bash
# Time from the start of the demo's process to its window showing all seven
# spokes on the screen, under an X server of its own (Xvfb, stopped by its
# pid at the end).  first_frame_probe starts the demo, polls the screen's
# pixels and ends the demo; the run is repeated and every time printed, then
# the median.  Target: under 150 ms.
# Usage: bench/first_frame.sh [RUNS]   (default 5)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runs=${1:-5}
bench_prepare first_frame_probe zorvic
command -v Xvfb >/dev/null || { echo "first_frame: Xvfb is not installed" >&2; exit 1; }

xvfb_pid=
trap bench_stop_xvfb EXIT
bench_start_xvfb

times=()
for _ in $(seq 1 "$runs"); do
  line=$(DISPLAY=$xvfb_display "$bench_bin/first_frame_probe" "$bench_bin/zorvic" 5000)
  echo "  $line"
  times+=("$(sed -E 's/.*after ([0-9.]+) ms$/\1/' <<<"$line")")
done
printf '%s\n' "${times[@]}" | sort -n |
  awk '{ t[NR] = $1 } END { printf "first frame: median %.1f ms of %d runs (target < 150 ms)\n", t[int((NR + 1) / 2)], NR }'
