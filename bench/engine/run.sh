#!/usr/bin/env bash
# Runs every engine benchmark three ways (our engine in-process through
# ksbench, Lua 5.4, C++ -O2), prints the best of three times and the ratios,
# then the compile speed on a generated 20,000-line script. (Lua's string
# benchmark builds its string with `..` as the Pascal does, which is quadratic
# in Lua: it alone takes minutes.)
#   bench/engine/run.sh [BUILD_DIR]     (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
ksbench=$build/bin/ksbench
if [ ! -x "$ksbench" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
  cmake --build "$build" --target ksbench >/dev/null
fi
if ! command -v lua5.4 >/dev/null; then
  echo "run.sh: installing lua5.4" >&2
  sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q lua5.4 >/dev/null
fi
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
best() { # command... -> best wall time of three runs in ms
  local b=999999999 s e t
  for _ in 1 2 3; do
    s=$(date +%s%N); "$@" >"$tmp/out"; e=$(date +%s%N)
    t=$(( (e - s) / 1000 )); [ $t -lt $b ] && b=$t
    [ $t -gt 10000000 ] && break # one run of a slow case is enough
  done
  echo "$b"
}
printf "%-13s %10s %10s %10s %9s %9s  %s\n" benchmark ours_ms lua_ms cpp_ms lua/ours ours/cpp checksum
geo=0; n=0
for p in "$here"/pascal/*.pas; do
  name=$(basename "$p" .pas)
  line=$("$ksbench" "$p")
  ours=$(echo "$line" | awk '{print $3}')
  sum=$(echo "$line" | awk '{print $4}')
  lua_us=$(best lua5.4 "$here/lua/$name.lua")
  lsum=$(cat "$tmp/out")
  g++ -O2 -o "$tmp/$name" "$here/cpp/$name.cpp"
  cpp_us=$(best "$tmp/$name")
  csum=$(cat "$tmp/out")
  [ "$sum" = "$lsum" ] && [ "$sum" = "$csum" ] || echo "checksums differ for $name: $sum $lsum $csum" >&2
  awk -v n="$name" -v o="$ours" -v l="$lua_us" -v c="$cpp_us" -v s="$sum" \
    'BEGIN { printf "%-13s %10.1f %10.1f %10.1f %9.2f %9.2f  %s\n", n, o, l/1000, c/1000, (l/1000)/o, o/(c/1000), s }'
  geo=$(awk -v g="$geo" -v o="$ours" -v l="$lua_us" 'BEGIN { print g + log((l/1000)/o) }')
  n=$((n + 1))
done
awk -v g="$geo" -v n="$n" 'BEGIN { printf "geometric mean of lua/ours: %.2f\n", exp(g/n) }'
"$ksbench" --compile 20000
