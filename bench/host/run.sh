#!/usr/bin/env bash
# The script host's costs, in one run (README.md):
#   set-up   a new host with every plug-in, and declared and bound
#            (in-process, best and median of RUNS x 10)
#   compile  a generated 300-line script with three units through the host,
#            beside the bare engine compiling the same text joined
#            (in-process, same timer, best and median of RUNS x 10)
#   lookup   a missing unit below a generated tree of 100,000 files: one
#            hostbench process against one find process, best of RUNS wall
#            times, each side's start-up (an empty tree) reported apart
#   bench/host/run.sh [BUILD_DIR]      (default: build)
#   environment: RUNS (default 5), CPU (the core to pin to, default the
#   last), TREE (where the tree is made once, default BUILD_DIR/bench-host-tree)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
hb=$build/bin/hostbench
if [ ! -x "$hb" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target hostbench >/dev/null
fi
runs=${RUNS:-5}
cpu=${CPU:-$(($(nproc) - 1))}
taskset -pc "$cpu" $$ >/dev/null # every process below inherits the core
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
tree=${TREE:-$build/bench-host-tree}

best() { # command... -> best wall time in microseconds
  local b=999999999999 s e t i
  for ((i = 0; i < runs; i++)); do
    s=$(date +%s%N); "$@" >"$tmp/out" 2>/dev/null; e=$(date +%s%N)
    t=$(((e - s) / 1000)); ((t < b)) && b=$t
  done
  echo "$b"
}
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }

"$hb" generate "$tmp/script"
echo "in-process on core $cpu"
"$hb" setup "$tmp/script" $((runs * 10)) 2>/dev/null
"$hb" compile "$tmp/script" $((runs * 10)) 2>/dev/null
echo

[ -d "$tree" ] || "$hb" tree "$tree" 100000 >/dev/null
mkdir -p "$tmp/empty"
files=$(find "$tree" -type f | wc -l)
echo "lookup of a missing unit below $files files: whole processes, best of $runs (ms)"
ours=$(best "$hb" lookup "$tree" Missing)
grep -q "not found" "$tmp/out" || { echo "run.sh: the lookup found something" >&2; exit 1; }
theirs=$(best find "$tree" "(" -iname Missing.ksu -o -iname Missing.ksf ")")
s_ours=$(best "$hb" lookup "$tmp/empty" Missing)
s_theirs=$(best find "$tmp/empty" "(" -iname Missing.ksu -o -iname Missing.ksf ")")
echo "hostbench lookup $(ms "$ours") (start-up $(ms "$s_ours")), find -iname $(ms "$theirs") (start-up $(ms "$s_theirs"))"
awk -v a="$ours" -v b="$theirs" -v sa="$s_ours" -v sb="$s_theirs" \
  'BEGIN { printf "ours/find %.2f; start-up out %.2f\n", a / b, (a - sa) / (b - sb) }'
