#!/usr/bin/env bash
# Peak resident memory of small hostile inputs, each in a process of its
# own (bench_hostile): a forged progressive JPEG claiming 18000 x 18000
# pixels, a 4 MB gzip reply decoding to 4 GiB (past the 1 GiB limit) and
# two gzip codings of 900 MiB (within it) and 900 MiB without a length,
# read to the close, the replies from a server child on 127.0.0.1. Three runs of each; the table gives the outcome,
# the median wall time and the largest peak.
#   bench/hostile/run.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "${1:-build}")
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-hostilebench.XXXXXX")
trap 'rm -rf "$work"' EXIT

printf '%-34s %-8s %9s %10s   %s\n' case outcome wall peak message
row() {
  local name=$1; shift
  local runs=()
  for _ in 1 2 3; do runs+=("$("$bin/bench_hostile" "$@")"); done
  # Median wall time, largest peak, outcome and message of the last run.
  local wall peak
  wall=$(printf '%s\n' "${runs[@]}" | cut -f3 | sort -g | sed -n 2p)
  peak=$(printf '%s\n' "${runs[@]}" | cut -f4 | sort -g | tail -1)
  printf '%s\n' "${runs[2]}" | awk -F'\t' -v name="$name" -v wall="$wall" -v peak="$peak" '
    { printf "%-34s %-8s %9s %10s   %s\n", name, $1, wall, peak, $2 }'
}
row "JPEG 18000 x 18000, progressive" jpeg 18000 "$work/forged.jpg"
row "gzip 4 GiB of zeros (limit 1 GiB)" gzip 4096
row "gzip, gzip: 900 MiB" gzip 900 2
row "900 MiB read to the close" close 900
