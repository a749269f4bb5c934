#!/usr/bin/env bash
# THTTPSend against curl, whole process against whole process, on our own
# loopback server: download of 512 MiB over HTTP and HTTPS, an upload of
# 256 MiB, and a gzip reply (128 MiB decoded). One run, the two clients
# alternating, median of 5; MB/s of the body (decoded for gzip). Start-up
# (a request for a few bytes) is reported apart.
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

now() { date +%s%N; }
# Runs the command, prints the seconds it took.
timed() { local t0 t1; t0=$(now); "$@" > /dev/null; t1=$(now); awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f\n", (b - a) / 1e9 }'; }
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

printf '%-10s %12s %12s %8s\n' case "THTTPSend" "curl" "ratio"
for case in startup download https upload gzip; do
  a=(); b=()
  for _ in 1 2 3 4 5; do
    a+=("$(timed ours "$case")")
    b+=("$(timed theirs "$case")")
  done
  ta=$(printf '%s\n' "${a[@]}" | median)
  tb=$(printf '%s\n' "${b[@]}" | median)
  awk -v c="$case" -v ta="$ta" -v tb="$tb" -v bytes="${size[$case]}" 'BEGIN {
    if (c == "startup") printf "%-10s %10.1fms %10.1fms %8.2f\n", c, ta * 1000, tb * 1000, tb / ta
    else printf "%-10s %8.0fMB/s %8.0fMB/s %8.2f\n", c, bytes / 1048576 / ta, bytes / 1048576 / tb, tb / ta
  }'
done
