#!/usr/bin/env bash
# Instructions per leaf of the demo's spoke figure, real path and bare
# reference, counted by callgrind.  Each workload runs at two depths with
# collection toggled on around the recursion only; the difference of the two
# counts over the difference of the leaf counts leaves out everything done
# once (opening the layer, the first spoke's pen).  Instruction counts do not
# depend on how busy the machine is, unlike wall time.
# Usage: bench/instructions.sh [LOW_DEPTH HIGH_DEPTH]   (default 6 8)
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
low=${1:-6}
high=${2:-8}
bench_prepare leaves_bench
command -v valgrind >/dev/null || { echo "instructions: valgrind is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions collected inside workload() for one run.
count() {
  local which=$1 depth=$2 out="$work/$1.$2.out"
  ZORVIC_DISPLAY=headless ZORVIC_SCREEN=1024x768 \
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='*workload*' \
    "$bench_bin/leaves_bench" --workload="$which" --depth="$depth" >/dev/null 2>"$work/log"  ||
    { cat "$work/log" >&2; exit 1; }
  awk '/^(summary|totals):/ { print $2; exit }' "$out"
}

leaves() { echo $((3 ** $1)); }

per_leaf() {
  local which=$1 a b
  a=$(count "$which" "$low")
  b=$(count "$which" "$high")
  awk -v a="$a" -v b="$b" -v la="$(leaves "$low")" -v lb="$(leaves "$high")" \
    'BEGIN { printf "%.1f\n", (b - a) / (lb - la) }'
}

real=$(per_leaf leaves)
bare=$(per_leaf bare)
echo "instructions per leaf (callgrind, depths $low and $high, headless 1024x768):"
echo "  real path       $real"
echo "  bare reference  $bare"
awk -v r="$real" -v b="$bare" 'BEGIN { printf "  real / bare     %.3f (target <= 1.5)\n", r / b }'
