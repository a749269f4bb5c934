#!/usr/bin/env bash
# The network and coding bindings beside C++, whole process against whole
# process: a script and a C++ program each download 256 MiB over loopback
# through THTTPSend, and each run MD5 and EncodeBase64 on a 64 MiB string.
# The two sides alternate, 7 runs each; the table gives each side's rate
# over its run (the work alone, best and median) and over the whole
# process (median); start-up (the plug-ins declared and bound, the script
# compiled; an empty job) is reported apart. On a loaded machine the runs
# of either side spread widely (fresh memory faulted in under pressure):
# the best run is the steadier figure.
# With --instructions the same processes run once each under callgrind and
# the table counts instructions instead: each job's count is the whole
# process's less the start-up job's, which a loaded machine cannot skew.
#   bench/netbind/run.sh [--instructions] BUILD_DIR
set -euo pipefail
instructions=0
if [ "${1:-}" = "--instructions" ]; then instructions=1; shift; fi
build=$(readlink -f "${1:-build}")
bench=$build/bin/netbind_bench
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-netbind.XXXXXX")
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work
"$bench" serve "$work" & server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

if [ $instructions = 1 ]; then
  # The instructions of one whole process.
  count() {
    valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$bench" "$1" "$2" "$port" \
      2>&1 >/dev/null | sed -n 's/.*Collected : //p'
  }
  printf "%-9s %16s %16s %12s\n" job "C++ instructions" "script instr." "script/C++"
  c0=$(count cpp startup); s0=$(count script startup)
  for job in download coding; do
    c=$(count cpp "$job"); s=$(count script "$job")
    awk -v j="$job" -v c="$((c - c0))" -v s="$((s - s0))" \
      'BEGIN { printf "%-9s %16d %16d %11.1f%%\n", j, c, s, 100 * c / s }'
  done
  printf "start-up instructions: C++ %d, script %d\n" "$c0" "$s0"
  exit 0
fi

now() { date +%s%N; }
median() { sort -g | sed -n 4p; }
best() { sort -g | sed -n 1p; }
# One run: "<run seconds> <process seconds>".
one() {
  local t0 t1 out
  t0=$(now); out=$("$bench" "$1" "$2" "$port"); t1=$(now)
  awk -v r="$(sed -n 's/^run //p' <<< "$out")" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f %.6f\n", r, (b - a) / 1e9 }'
}

declare -A mib=([download]=256 [coding]=64)
printf "%-9s %-7s %10s %12s %14s %12s\n" job side "best MiB/s" "median MiB/s" "process MiB/s" "script/C++"
for job in download coding; do
  : > "$work/cpp"; : > "$work/script"
  for _ in 1 2 3 4 5 6 7; do
    one cpp "$job" >> "$work/cpp"
    one script "$job" >> "$work/script"
  done
  c_best=$(cut -d' ' -f1 "$work/cpp" | best); c_run=$(cut -d' ' -f1 "$work/cpp" | median)
  c_all=$(cut -d' ' -f2 "$work/cpp" | median)
  s_best=$(cut -d' ' -f1 "$work/script" | best); s_run=$(cut -d' ' -f1 "$work/script" | median)
  s_all=$(cut -d' ' -f2 "$work/script" | median)
  awk -v j="$job" -v m="${mib[$job]}" -v cb="$c_best" -v cr="$c_run" -v ca="$c_all" \
      -v sb="$s_best" -v sr="$s_run" -v sa="$s_all" 'BEGIN {
    printf "%-9s %-7s %10.0f %12.0f %14.0f\n", j, "C++", m / cb, m / cr, m / ca
    printf "%-9s %-7s %10.0f %12.0f %14.0f %6.0f%% best\n", j, "script", m / sb, m / sr, m / sa, 100 * cb / sb }'
done
: > "$work/start"
for _ in 1 2 3 4 5 6 7; do one script startup | cut -d' ' -f2 >> "$work/start"; done
printf "start-up of a script process (plug-ins, compile, empty run): %.3f s\n" "$(median < "$work/start")"
