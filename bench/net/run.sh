#!/usr/bin/env bash
# THTTPSend against curl, whole process against whole process, on our own
# loopback server: download of 512 MiB over HTTP and HTTPS, an upload of
# 256 MiB, and a gzip reply (128 MiB decoded). One run, the two clients
# alternating, median of 5; MB/s of the body (decoded for gzip). Start-up
# (a request for a few bytes) is reported apart, and so is the cost of
# keeping a 512 MiB body in memory without any network (curl keeps none).
# CPU is user + system time of the client process; the load average is
# printed before and after.
#   bench/net/run.sh BUILD_DIR
# With KS_BENCH_HUGEPAGES=1 both clients run with glibc's transparent huge
# pages for large blocks (GLIBC_TUNABLES=glibc.malloc.hugetlb=1): on
# machines where a page fault is dear, keeping 512 MiB in memory (which
# THTTPSend's Document does and curl -o /dev/null does not) costs most of
# the time, and this shows how much.
set -euo pipefail
[ "${KS_BENCH_HUGEPAGES:-0}" = 1 ] && export GLIBC_TUNABLES=glibc.malloc.hugetlb=1
build=$(readlink -f "${1:-build}")
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-netbench.XXXXXX")
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
"$bin/bench_net_server" "$work" & server=$!
for _ in $(seq 600); do [ -s "$work/ports" ] && break; sleep 0.2; done
read -r http https _ < "$work/ports"
ca=$work/ca.pem
upload=$work/upload.bin
head -c $((256 << 20)) /dev/urandom > "$upload"

# Runs the command, prints its wall seconds and its CPU seconds (user +
# system, the client's own process).
timed() {
  local TIMEFORMAT='%R %U %S' t
  exec 3>&2
  t=$({ time "$@" > /dev/null 2>&3; } 2>&1) || echo "$*" >> "$work/failed"
  exec 3>&-
  awk -v t="$t" 'BEGIN { split(t, f, " "); printf "%.6f %.6f\n", f[1], f[2] + f[3] }'
}
median() { sort -g | sed -n 3p; }

declare -A size=([download]=$((512 << 20)) [https]=$((512 << 20)) [upload]=$((256 << 20)) [gzip]=$((128 << 20)) [startup]=1)
ours() {
  case $1 in
    download) "$bin/bench_net_client" "http://127.0.0.1:$http/big" ;;
    https) "$bin/bench_net_client" "https://127.0.0.1:$https/big" "$ca" ;;
    upload) "$bin/bench_net_client" "http://127.0.0.1:$http/upload" "$ca" "$upload" ;;
    gzip) "$bin/bench_net_client" "http://127.0.0.1:$http/gzip" ;;
    startup) "$bin/bench_net_client" "http://127.0.0.1:$http/small" ;;
  esac
}
theirs() {
  local c=(curl -sS --fail --http1.1 -o /dev/null)
  case $1 in
    download) "${c[@]}" "http://127.0.0.1:$http/big" ;;
    https) "${c[@]}" --cacert "$ca" "https://127.0.0.1:$https/big" ;;
    upload) "${c[@]}" -X POST -H 'Content-Type: application/octet-stream' -T "$upload" "http://127.0.0.1:$http/upload" ;;
    gzip) "${c[@]}" --compressed "http://127.0.0.1:$http/gzip" ;;
    startup) "${c[@]}" "http://127.0.0.1:$http/small" ;;
  esac
}

# Wall: the median of five runs (MB/s, or ms for start-up); CPU: the
# median of the five runs' CPU seconds.
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %12s %12s %8s %10s %10s\n' case "THTTPSend" "curl" "ratio" "CPU ours" "CPU curl"
for case in startup download https upload gzip; do
  a=(); b=()
  for _ in 1 2 3 4 5; do
    a+=("$(timed ours "$case")")
    b+=("$(timed theirs "$case")")
  done
  ta=$(printf '%s\n' "${a[@]}" | cut -d' ' -f1 | median)
  tb=$(printf '%s\n' "${b[@]}" | cut -d' ' -f1 | median)
  if [ -s "$work/failed" ]; then
    echo "$case: a run failed:" >&2; cat "$work/failed" >&2; exit 1
  fi
  cpua=$(printf '%s\n' "${a[@]}" | cut -d' ' -f2 | median)
  cpub=$(printf '%s\n' "${b[@]}" | cut -d' ' -f2 | median)
  awk -v c="$case" -v ta="$ta" -v tb="$tb" -v ca="$cpua" -v cb="$cpub" -v bytes="${size[$case]}" 'BEGIN {
    if (c == "startup") printf "%-10s %10.1fms %10.1fms %8.2f %9.3fs %9.3fs\n", c, ta * 1000, tb * 1000, tb / ta, ca, cb
    else printf "%-10s %8.0fMB/s %8.0fMB/s %8.2f %9.3fs %9.3fs\n", c, bytes / 1048576 / ta, bytes / 1048576 / tb, tb / ta, ca, cb
  }'
done
# What keeping the body costs by itself: 512 MiB placed in memory as
# THTTPSend places a download, no network (curl keeps nothing).
if "$bin/bench_net_client" --fill 1 > /dev/null 2>&1; then # older clients lack it
  f=()
  for _ in 1 2 3 4 5; do f+=("$(timed "$bin/bench_net_client" --fill $((512 << 20)))"); done
  [ -s "$work/failed" ] && { echo "fill: a run failed" >&2; exit 1; }
  printf '%s\n' "${f[@]}" | sort -g | sed -n 3p |
    awk '{ printf "fill 512 MiB, no network: %.3f s wall (median), %.3f s CPU of that run\n", $1, $2 }'
fi
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
