#!/usr/bin/env bash
# One run of the script editor's benchmarks (completion and opening, then
# search in files beside grep -F), offscreen.
#   bench/editor/run.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "${1:-build}")
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build/bin/bench_editor"
QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "$build/bin/bench_search"
