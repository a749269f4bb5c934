#!/usr/bin/env bash
# Instructions and simulated cache misses of the GetNext walk per node, for
# 100,000 and 200,000 nodes: callgrind's counts, the same from run to run and
# from load to load, unlike the times of run.sh.
#   bench/controls/walk-counts.sh BUILD_DIR_OR_BENCH_BINARY
# The caches simulated are those of the machine the figures were taken on
# (32 KiB instruction and 48 KiB data first level, a 32 MiB last level);
# callgrind simulates no prefetching, so a miss here is a line the walk had to
# bring in, not necessarily a wait.
set -euo pipefail
arg=$(readlink -f "${1:-build}")
bin=$arg
[[ -d $arg ]] && bin=$arg/bin/bench_controls
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-8s %10s %10s %10s %10s %10s\n' nodes walks Ir/node Dr/node D1mr/node LLmr/node
for n in 100000 200000; do
  QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 valgrind --tool=callgrind --cache-sim=yes \
    --I1=32768,8,64 --D1=49152,12,64 --LL=33554432,16,64 \
    --collect-atstart=no --toggle-collect='*walkInOrder*' \
    --callgrind-out-file="$out/cg" "$bin" \
    --benchmark_filter="GetNextWalkAbsoluteIndex/$n\$" --benchmark_min_time=0.05 \
    >/dev/null 2>"$out/log"
  # How many walks ran: the calls of walkInOrder (callgrind names a function
  # once, then by its number).
  id=$(sed -n 's/^c\?fn=(\([0-9]*\)) .*walkInOrder.*/\1/p' "$out/cg" | head -1)
  walks=$(awk -v id="($id)" '$1 == "cfn=" id {c = 1; next}
    c && /^calls=/ {sub(/^calls=/, "", $1); w += $1} {c = 0} END {print w}' "$out/cg")
  read -r -a ev < <(sed -n 's/^events: //p' "$out/cg")
  read -r -a tot < <(sed -n 's/^totals: //p;s/^summary: //p' "$out/cg" | head -1)
  declare -A v=()
  for i in "${!ev[@]}"; do v[${ev[$i]}]=${tot[$i]:-0}; done
  per() { echo "scale=2; ${v[$1]} / ($walks * $n)" | bc; }
  printf '%-8s %10s %10s %10s %10s %10s\n' "$n" "$walks" "$(per Ir)" "$(per Dr)" "$(per D1mr)" "$(per DLmr)"
done
