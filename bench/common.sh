# shellcheck shell=bash
# Shared by the bench/*.sh scripts: builds the Release tree they measure
# (benchmarks and the demo, no tests) and names its binaries.  The tree is
# $ZORVIC_BENCH_BUILD, by default build/bench at the top of the checkout,
# built with $ZORVIC_JOBS parallel jobs (by default one per processor).
# Usage: source this file; then $bench_bin holds the path of bin/.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build=${ZORVIC_BENCH_BUILD:-$bench_root/build/bench}

bench_prepare() {
  if [ ! -f "$bench_build/build.ninja" ]; then
    cmake -S "$bench_root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZORVIC_BUILD_TESTS=OFF -DZORVIC_BUILD_BENCH=ON >/dev/null
  fi
  local log
  log=$(cmake --build "$bench_build" -j "${ZORVIC_JOBS:-$(nproc 2>/dev/null || echo 2)}" --target "$@" 2>&1) || {
    echo "$log" >&2
    return 1
  }
  # shellcheck disable=SC2034  # read by the scripts that source this file
  bench_bin=$bench_build/bin
}

# Starts Xvfb on the first free display number from 90 on, 1024 x 768 x 24,
# and waits until it takes connections.  Sets xvfb_pid and xvfb_display.
# The server counts as ours only when its lock file holds our pid, so a
# number that another process took at the same moment is skipped.
bench_start_xvfb() {
  local n=90 tries
  for tries in 1 2 3 4 5; do
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    xvfb_display=":$n"
    Xvfb "$xvfb_display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
      if [ "$( { tr -d ' ' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$xvfb_pid" ] &&
        xdpyinfo -display "$xvfb_display" >/dev/null 2>&1; then
        return 0
      fi
      sleep 0.05
    done
    bench_stop_xvfb
    n=$((n + 1))
  done
  echo "bench: Xvfb did not start (tried $tries display numbers)" >&2
  return 1
}

bench_stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}
