#!/usr/bin/env bash
# The catalogue's scan (bench_catalogue_list: the application, the data
# module and TScriptList::LoadList) against a plain walk that reads the
# same files (bench_catalogue_walk: opendir/readdir, each file read whole),
# whole process against whole process, in one run, on a generated
# catalogue of 200 groups with 2,000 scripts of 30-line headers. The two
# programs alternate, 7 runs each; the table gives the median wall time and
# the median processor time (user + system) of each, and their ratios.
# Start-up (each program on an empty catalogue) is reported apart, and the
# "scan" line is the load less the start-up of the same side.
#   bench/catalogue/run.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "${1:-build}")
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-cataloguebench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bin/bench_catalogue_walk" generate "$work"
# The page cache holds the files for both sides alike.
"$bin/bench_catalogue_walk" "$work" > /dev/null

# Runs the command, prints "wall cpu" in seconds (bash's own timer: its
# resolution is a millisecond, where /usr/bin/time's is ten).
timed() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" > /dev/null 2>&1; } 2>&1 | awk 'END { printf "%s %.3f\n", $1, $2 + $3 }'
}
median() { sort -g | sed -n 4p; }
command_of() {
  case $1:$2 in
    list:startup) cmd=("$bin/bench_catalogue_list" startup) ;;
    list:load) cmd=("$bin/bench_catalogue_list" load "$work") ;;
    walk:startup) cmd=("$bin/bench_catalogue_walk" startup) ;;
    walk:load) cmd=("$bin/bench_catalogue_walk" "$work") ;;
  esac
}

declare -A wall cpu
printf '%-8s %11s %11s %8s   %11s %11s %8s\n' case "wall list" "wall walk" "ratio" "cpu list" "cpu walk" "ratio"
for case in startup load; do
  a=(); b=()
  for _ in 1 2 3 4 5 6 7; do
    command_of list "$case"
    a+=("$(timed "${cmd[@]}")")
    command_of walk "$case"
    b+=("$(timed "${cmd[@]}")")
  done
  wall[list:$case]=$(printf '%s\n' "${a[@]}" | cut -d' ' -f1 | median)
  wall[walk:$case]=$(printf '%s\n' "${b[@]}" | cut -d' ' -f1 | median)
  cpu[list:$case]=$(printf '%s\n' "${a[@]}" | cut -d' ' -f2 | median)
  cpu[walk:$case]=$(printf '%s\n' "${b[@]}" | cut -d' ' -f2 | median)
done
row() {
  awk -v c="$1" -v wa="$2" -v wb="$3" -v ca="$4" -v cb="$5" 'BEGIN {
    rw = wb > 0 ? wa / wb : 0; rc = cb > 0 ? ca / cb : 0
    printf "%-8s %9.3f s %9.3f s %8.2f   %9.3f s %9.3f s %8.2f\n", c, wa, wb, rw, ca, cb, rc
  }'
}
for case in startup load; do
  row "$case" "${wall[list:$case]}" "${wall[walk:$case]}" "${cpu[list:$case]}" "${cpu[walk:$case]}"
done
scan() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; printf "%.3f", d < 0 ? 0 : d }'; }
row scan "$(scan "${wall[list:load]}" "${wall[list:startup]}")" \
  "$(scan "${wall[walk:load]}" "${wall[walk:startup]}")" \
  "$(scan "${cpu[list:load]}" "${cpu[list:startup]}")" \
  "$(scan "${cpu[walk:load]}" "${cpu[walk:startup]}")"
