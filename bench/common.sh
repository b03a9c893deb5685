# Shared by the bench/*.sh scripts: builds the Release tree they measure
# (benchmarks and the demo, no tests) and names its binaries.  The tree is
# $ZORVIC_BENCH_BUILD, by default build/bench at the top of the checkout.
# Usage: source this file; then $bench_bin holds the path of bin/.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bench_build=${ZORVIC_BENCH_BUILD:-$bench_root/build/bench}

bench_prepare() {
  if [ ! -f "$bench_build/build.ninja" ]; then
    cmake -S "$bench_root" -B "$bench_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DZORVIC_BUILD_TESTS=OFF -DZORVIC_BUILD_BENCH=ON >/dev/null
  fi
  cmake --build "$bench_build" -j "$(nproc 2>/dev/null || echo 2)" --target "$@" >/dev/null
  bench_bin=$bench_build/bin
}

# Starts Xvfb on the first free display number from 90 on, 1024 x 768 x 24,
# and waits until it takes connections.  Sets xvfb_pid and xvfb_display.
bench_start_xvfb() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  xvfb_display=":$n"
  Xvfb "$xvfb_display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  local i
  for i in $(seq 1 100); do
    if xdpyinfo -display "$xvfb_display" >/dev/null 2>&1; then return 0; fi
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  echo "bench: Xvfb $xvfb_display did not start" >&2
  return 1
}

bench_stop_xvfb() {
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
}
