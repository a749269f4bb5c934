#!/usr/bin/env bash
# One run of the HTML pane's benchmark, offscreen.
#   bench/html/run.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "${1:-build}")
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build/bin/bench_html" \
  --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
