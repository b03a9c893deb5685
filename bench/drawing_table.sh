#!/usr/bin/env bash
# The drawing comparison as a table: bench/drawing_bench run with 9
# repetitions (the Release tree of bench/common.sh), the median time of each
# operation for ours, pixman and cairo side by side, and ours over the
# faster of the other two.  Extra arguments go to the benchmark (e.g.
# --benchmark_filter=FillRect).
set -euo pipefail
# shellcheck source=bench/common.sh
source "$(dirname "$0")/common.sh"
bench_prepare drawing_bench
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench_bin/drawing_bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_format=json "$@" >"$json"
python3 - "$json" <<'PY'
import json, sys
rows = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name, drawer = b["run_name"].rsplit("/", 1)
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    rows.setdefault(name, {})[int(drawer)] = None if b.get("error_occurred") else b["real_time"] * scale
print(f"{'operation (median, us)':28} {'ours':>10} {'pixman':>10} {'cairo':>10} {'ours/best':>10}")
for name, t in rows.items():
    cell = lambda v: f"{v:10.1f}" if v is not None else f"{'-':>10}"
    others = [v for v in (t.get(1), t.get(2)) if v is not None]
    ratio = f"{t[0] / min(others):10.2f}" if t.get(0) is not None and others else f"{'-':>10}"
    print(f"{name[3:]:28} {cell(t.get(0))} {cell(t.get(1))} {cell(t.get(2))} {ratio}")
PY
