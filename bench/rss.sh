#!/usr/bin/env bash
# Resident memory of the demo over a long headless run: VmRSS after its
# first second and after SECONDS (default 60), and whether the second stays
# within 1 MiB of the first.  Too long for CI, which checks the same over a
# few seconds (tests/app/reliability_memory_test.cpp).  The demo is started
# and stopped by its pid.
# Usage: bench/rss.sh [SECONDS]   (ZORVIC_SNAPSHOT may be set to include snapshots)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
seconds=${1:-60}
bench_prepare zorvic

ZORVIC_DISPLAY=headless "$bench_bin/zorvic" </dev/null >/dev/null 2>&1 &
demo=$!
trap 'kill "$demo" 2>/dev/null || true; wait "$demo" 2>/dev/null || true' EXIT

rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$demo/status"; }

sleep 1
first=$(rss_kib)
echo "rss: after 1 s: ${first} KiB"
elapsed=1
while [ "$elapsed" -lt "$seconds" ]; do
  step=$((seconds - elapsed < 10 ? seconds - elapsed : 10))
  sleep "$step"
  elapsed=$((elapsed + step))
  if ! kill -0 "$demo" 2>/dev/null; then
    echo "rss: the demo ended before it was measured" >&2
    exit 1
  fi
  echo "rss: after ${elapsed} s: $(rss_kib) KiB"
done
last=$(rss_kib)
growth=$((last - first))
echo "rss: after 1 s ${first} KiB, after ${seconds} s ${last} KiB, growth ${growth} KiB (limit 1024 KiB)"
[ "$growth" -le 1024 ]
