#!/usr/bin/env bash
# Times every engine benchmark the same way on every side: whole processes,
# start-up included, on one pinned core, best of RUNS runs of wall time; the
# sides of a row (and the two scripts of a pair) take turns run by run.
#   ours  ksrun FILE, with the script host's plug-ins declared and bound (as
#         the host registers them; the _bare row runs ksrun --bare, the
#         language alone)
#   lua   lua5.4 (Debian) on the same algorithm written the same way
#   cpp   the same algorithm in C++, g++ -O2
# Start-up alone (an empty script, an empty program) is printed first; the
# column lua/ours-s is the ratio with each side's start-up taken out. Pairs
# follow the table: a loop on globals against the same loop on locals, and
# 8-bit scanning with the plug-ins against the bare engine. The geometric
# mean of lua/ours is given over the plug-in rows without `strings` (its Lua
# form builds the string with `..`, quadratic in Lua: it alone takes
# minutes) and with it. Last, the compile speed on a generated script
# (in-process).
#   bench/engine/run.sh [BUILD_DIR]     (default: build)
#   environment: RUNS (default 5), CPU (the core to pin to, default the last),
#   SKIP (names of rows to leave out, e.g. SKIP=strings)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
ksrun=$build/bin/ksrun
ksbench=$build/bin/ksbench
if [ ! -x "$ksrun" ] || [ ! -x "$ksbench" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target ksrun ksbench >/dev/null
fi
if ! command -v lua5.4 >/dev/null; then
  echo "run.sh: installing lua5.4" >&2
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q lua5.4 >/dev/null
fi
runs=${RUNS:-5}
cpu=${CPU:-$(($(nproc) - 1))}
taskset -pc "$cpu" $$ >/dev/null # every process below inherits the core
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

once() { # command... -> its wall time in microseconds; its output in $tmp/out
  local s e
  s=$(date +%s%N); "$@" >"$tmp/out"; e=$(date +%s%N)
  echo $(((e - s) / 1000))
}
best() { # command... -> best wall time in microseconds; its output in $tmp/out
  local b=999999999999 t i
  for ((i = 0; i < runs; i++)); do
    t=$(once "$@"); ((t < b)) && b=$t
    ((t > 20000000)) && break # one run of a case over 20 s is enough
  done
  echo "$b"
}
cppbin() { # counterpart -> compiled C++ binary (once)
  [ -x "$tmp/$1" ] || g++ -O2 -o "$tmp/$1" "$here/cpp/$1.cpp"
  echo "$tmp/$1"
}
ms() { awk -v u="$1" 'BEGIN { printf "%.1f", u / 1000 }'; }

echo "whole processes on core $cpu, best of $runs runs (ms)"
s_ours=$(best "$ksrun" "$here/pascal/empty.pas")
s_bare=$(best "$ksrun" --bare "$here/pascal/empty.pas")
s_lua=$(best lua5.4 "$here/lua/empty.lua")
s_cpp=$(best "$(cppbin empty)")
echo "start-up alone: ksrun $(ms "$s_ours"), ksrun --bare $(ms "$s_bare"), lua5.4 $(ms "$s_lua"), C++ $(ms "$s_cpp")"
if command -v perf >/dev/null; then # fresh pages decide start-up on virtual machines
  faults() { perf stat -x, -e page-faults "$@" 2>&1 >/dev/null | awk -F, '/page-faults/ { print $1 }'; }
  echo "start-up page faults: ksrun $(faults "$ksrun" "$here/pascal/empty.pas"), ksrun --bare $(faults "$ksrun" --bare "$here/pascal/empty.pas"), lua5.4 $(faults lua5.4 "$here/lua/empty.lua"), C++ $(faults "$(cppbin empty)")"
fi
echo

# name, script, mode (plugins | bare), counterpart in lua/ and cpp/
rows=(
  "casedispatch casedispatch plugins casedispatch"
  "casedispatch_globals casedispatch_globals plugins casedispatch"
  "exceptions exceptions plugins exceptions"
  "fib fib plugins fib"
  "intloop intloop plugins intloop"
  "mandel mandel plugins mandel"
  "mandel_globals mandel_globals plugins mandel"
  "qsort qsort plugins qsort"
  "records records plugins records"
  "scan8 scan8 plugins scan8"
  "scan8_bare scan8 bare scan8"
  "strings strings plugins strings"
)
printf "%-21s %9s %9s %9s %9s %9s %10s  %s\n" benchmark ours_ms lua_ms cpp_ms lua/ours ours/cpp "lua/ours-s" checksum
geo=0; n=0; geoAll=0; nAll=0
for row in "${rows[@]}"; do
  read -r name script mode other <<<"$row"
  [[ " ${SKIP:-} " == *" $name "* ]] && continue
  flags=(); [ "$mode" = bare ] && flags=(--bare)
  # The sides take turns, run by run, so a change of load on the shared
  # machine falls on all three alike and their ratios hold.
  cpp=$(cppbin "$other")
  o=999999999999; l=$o; c=$o
  for ((i = 0; i < runs; i++)); do
    t=$(once "$ksrun" "${flags[@]}" "$here/pascal/$script.pas"); ((t < o)) && o=$t; sum=$(cat "$tmp/out")
    t=$(once lua5.4 "$here/lua/$other.lua"); ((t < l)) && l=$t; lsum=$(cat "$tmp/out")
    t=$(once "$cpp"); ((t < c)) && c=$t; csum=$(cat "$tmp/out")
    ((o > 20000000 || l > 20000000)) && break # one run of a case over 20 s is enough
  done
  [ "$sum" = "$lsum" ] && [ "$sum" = "$csum" ] || echo "checksums differ for $name: $sum / $lsum / $csum" >&2
  so=$s_ours; [ "$mode" = bare ] && so=$s_bare
  awk -v n="$name" -v o="$o" -v l="$l" -v c="$c" -v s="$sum" -v so="$so" -v sl="$s_lua" \
    'BEGIN { printf "%-21s %9.1f %9.1f %9.1f %9.2f %9.2f %10.2f  %s\n", n, o/1000, l/1000, c/1000, l/o, o/c, (l-sl)/(o-so), s }'
  if [ "$mode" = plugins ]; then
    geoAll=$(awk -v g="$geoAll" -v o="$o" -v l="$l" 'BEGIN { print g + log(l/o) }'); nAll=$((nAll + 1))
    if [ "$name" != strings ]; then
      geo=$(awk -v g="$geo" -v o="$o" -v l="$l" 'BEGIN { print g + log(l/o) }'); n=$((n + 1))
    fi
  fi
done
echo
awk -v g="$geo" -v n="$n" -v ga="$geoAll" -v na="$nAll" 'BEGIN {
  printf "geometric mean of lua/ours (plug-in rows): %.2f without strings, %.2f with it\n", exp(g/n), exp(ga/na) }'
pair() { # label, first row, second row, their start-ups: the ratio of their times, also without start-up
  # Timed again, the two scripts taking turns run by run, so both see the
  # same load (the rows above were timed minutes apart).
  local a=999999999999 b=999999999999 t i fa=() fb=()
  [[ " ${SKIP:-} " == *" $2 "* || " ${SKIP:-} " == *" $3 "* ]] && return
  [[ $2 == *_bare ]] && fa=(--bare)
  [[ $3 == *_bare ]] && fb=(--bare)
  for ((i = 0; i < runs; i++)); do
    t=$(once "$ksrun" "${fa[@]}" "$here/pascal/${2%_bare}.pas"); ((t < a)) && a=$t
    t=$(once "$ksrun" "${fb[@]}" "$here/pascal/${3%_bare}.pas"); ((t < b)) && b=$t
  done
  awk -v t="$1" -v a="$a" -v b="$b" -v sa="$4" -v sb="$5" 'BEGIN {
    printf "%-34s %.2f (%.2f without start-up)\n", t, a/b, (a-sa)/(b-sb) }'
}
pair "casedispatch globals / locals" casedispatch_globals casedispatch "$s_ours" "$s_ours"
pair "mandel globals / locals" mandel_globals mandel "$s_ours" "$s_ours"
pair "scan8 with plug-ins / bare" scan8 scan8_bare "$s_ours" "$s_bare"
echo
"$ksbench" --compile 20000
