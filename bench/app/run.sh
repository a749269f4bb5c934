#!/usr/bin/env bash
# The pop-up notice's dissolve of a 128 x 128 picture: the program's pace
# (sleeping to 5 ms deadlines) against the busy-wait pace, whole process
# against whole process, in one run. Each process runs 20 dissolves (in and
# out: 100 steps each); the sides alternate, 5 processes each. The table
# gives the median fade-in time (50 steps) and the processor time the
# process used per second of its wall time, start-up (a process that only
# sets QtGui up) taken off, as a share of one core.
#   bench/app/run.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "${1:-build}")
bin=$build/bin/bench_app_notice
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-appbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work

# Runs the command; "wall cpu" in seconds to fd 3, its output to $work/out.
timed() { /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" > "$work/out"; awk '{ printf "%s %.3f\n", $1, $2 + $3 }' "$work/time"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

s_wall=(); s_cpu=()
for _ in 1 2 3 4 5; do
  read -r w c < <(timed "$bin" startup); s_wall+=("$w"); s_cpu+=("$c")
done
startup_wall=$(printf '%s\n' "${s_wall[@]}" | median)
startup_cpu=$(printf '%s\n' "${s_cpu[@]}" | median)

declare -A fade share
for side in sleep spin; do fade[$side]=""; share[$side]=""; done
for _ in 1 2 3 4 5; do
  for side in sleep spin; do
    read -r w c < <(timed "$bin" "$side" 20)
    fade[$side]+="$(cat "$work/out") "
    share[$side]+="$(awk -v w="$w" -v c="$c" -v sw="$startup_wall" -v sc="$startup_cpu" \
      'BEGIN { printf "%.1f", 100 * (c - sc) / (w - sw) }') "
  done
done

printf 'start-up: %s s wall, %s s cpu\n' "$startup_wall" "$startup_cpu"
printf '%-6s %16s %20s\n' pace "fade-in (ms)" "cpu (% of a core)"
for side in sleep spin; do
  f=$(printf '%s\n' ${fade[$side]} | median)
  s=$(printf '%s\n' ${share[$side]} | median)
  printf '%-6s %16s %20s\n' "$side" "$f" "$s"
done
