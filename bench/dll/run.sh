#!/usr/bin/env bash
# Calls into a shared library beside calls of a plug-in's own native
# routine, whole process against whole process: one script makes a million
# calls of the test library's ks_is_leap_year (declared external), the
# other the same million calls of IsLeapYear, the SysUtils plug-in's
# routine, which does the same work. Both run through dllbench (the
# platform's plug-ins declared and bound as the host does, TPSDllEx among
# them); the start-up of a process (an empty script) is timed apart and
# taken out of the ratio. Pinned to one core, the sides alternating, best
# and median of RUNS runs (default 7) of wall time.
#   bench/dll/run.sh [BUILD_DIR]       (default: build)
#   environment: RUNS, CPU (the core to pin to, default the last)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../../build}")
bench=$build/bin/dllbench
lib=$build/lib/libks_dlltestlib.so
if [ ! -x "$bench" ] || [ ! -f "$lib" ]; then
  cmake --build "$build" --target dllbench >/dev/null
fi
runs=${RUNS:-7}
cpu=${CPU:-$(($(nproc) - 1))}
taskset -pc "$cpu" $$ >/dev/null # every process below inherits the core
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-dllbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
sed "s|KSLIB|$lib|" "$here/library.pas" > "$work/library.pas"
cp "$here/native.pas" "$here/empty.pas" "$work/"

one() { # script -> wall time in microseconds; its output checked
  local s e out
  s=$(date +%s%N); out=$("$bench" "$work/$1.pas"); e=$(date +%s%N)
  if [ "$1" != empty ] && [ "$out" != 242493 ]; then
    echo "run.sh: $1 gave '$out', not 242493" >&2
    exit 1
  fi
  echo $(((e - s) / 1000))
}
for side in empty native library; do : > "$work/$side.times"; done
for ((i = 0; i < runs; i++)); do
  for side in empty native library; do one "$side" >> "$work/$side.times"; done
done
pick() { # side best|median -> microseconds
  sort -n "$work/$1.times" | awk -v k="$2" '{ a[NR] = $1 } END { print (k == "best" ? a[1] : a[int((NR + 1) / 2)]) }'
}
echo "whole processes (dllbench) on core $cpu, $runs runs each, ms: best / median"
awk -v eb="$(pick empty best)" -v em="$(pick empty median)" \
    -v nb="$(pick native best)" -v nm="$(pick native median)" \
    -v lb="$(pick library best)" -v lm="$(pick library median)" 'BEGIN {
  printf "start-up (empty script)            %7.1f / %7.1f\n", eb / 1000, em / 1000
  printf "1M calls of IsLeapYear (plug-in)   %7.1f / %7.1f\n", nb / 1000, nm / 1000
  printf "1M calls of ks_is_leap_year (.so)  %7.1f / %7.1f\n", lb / 1000, lm / 1000
  printf "library / plug-in, start-up taken out: %.2fx best, %.2fx median\n", (lb - eb) / (nb - eb), (lm - em) / (nm - em)
  printf "per call: plug-in %.0f ns, library %.0f ns (best, start-up taken out)\n", (nb - eb) / 1000, (lb - eb) / 1000 }'
