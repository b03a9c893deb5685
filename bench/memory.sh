#!/usr/bin/env bash
# Resident memory of the running demo on the headless display: VmRSS from
# /proc after about two seconds of drawing, against the target of the page
# bitmap plus the client surface plus 16 MiB.  The demo is started and
# stopped by its pid.
# Usage: bench/memory.sh [SECONDS]   (default 2)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-2}
bench_prepare zorvic

ZORVIC_DISPLAY=headless ZORVIC_SCREEN=1024x768 "$bench_bin/zorvic" </dev/null >/dev/null 2>&1 &
demo=$!
trap 'kill "$demo" 2>/dev/null || true; wait "$demo" 2>/dev/null || true' EXIT
sleep "$seconds"
if ! kill -0 "$demo" 2>/dev/null; then
  echo "memory: the demo ended before it was measured" >&2
  exit 1
fi
rss_kib=$(awk '/^VmRSS:/ { print $2 }' "/proc/$demo/status")
hwm_kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$demo/status")
# Page bitmap 1024 x 768 and client surface 640 x 480, 4 bytes a pixel.
surfaces_kib=$(((1024 * 768 + 640 * 480) * 4 / 1024))
limit_kib=$((surfaces_kib + 16 * 1024))
echo "demo resident after ${seconds} s: VmRSS ${rss_kib} KiB (peak ${hwm_kib} KiB);" \
  "limit ${limit_kib} KiB = surfaces ${surfaces_kib} KiB + 16 MiB"
[ "$rss_kib" -le "$limit_kib" ]
