#!/usr/bin/env bash
# 1 GiB through folder-copy in 4 KiB reads (bench_upload: the application
# offscreen, the upload manager, UploadFile with its progress window)
# beside cp --reflink=never of the same file to the same file system, whole
# process against whole process, one run each. The source is written once
# and read through before the runs, so both copy from the page cache.
# Start-up (bench_upload startup: everything but the upload) is reported
# apart.
#   bench/upload/run.sh BUILD_DIR [WORK_DIR]
# WORK_DIR (default: BUILD_DIR/bench-upload) must be on a disk file system,
# with 3 GiB free.
set -euo pipefail
build=$(readlink -f "${1:-build}")
bin=$build/bin
work=$(readlink -f "${2:-$build/bench-upload}")
mkdir -p "$work/modules/upload" "$work/out-ours" "$work/out-cp"
trap 'rm -rf "$work/out-ours" "$work/out-cp"' EXIT
cp "$bin/modules/upload/folder-copy.so" "$work/modules/upload/"
printf '[folder-copy]\nFolder=%s\n' "$work/out-ours" > "$work/modules/upload/folder-copy.ini"
src=$work/source.bin
if [ "$(stat -c %s "$src" 2>/dev/null || echo 0)" != 1073741824 ]; then
  head -c 1073741824 /dev/urandom > "$src"
fi
cat "$src" > /dev/null

# Runs the command, prints "wall cpu" in seconds.
timed() { /usr/bin/time -f '%e %U %S' "$@" 2>&1 > /dev/null | awk 'END { printf "%s %.2f\n", $1, $2 + $3 }'; }
# An untimed copy first: the first large write after other work pays for
# the page cache's reclaim (seconds on a busy machine), which would fall on
# whichever side ran first.
cp --reflink=never "$src" "$work/out-cp/warm.bin"; rm -f "$work/out-cp/warm.bin"; sync
su=$(timed "$bin/bench_upload" startup "$work/modules/upload")
printf '%-9s %9s %9s\n' side wall cpu
printf '%-9s %7s s %7s s\n' startup $su
read -r ws cs <<< "$su"
# RUNS pairs (default one); each pair is reported.
# The side that goes first alternates (ours first in odd pairs): on this
# kind of machine the first large write after a deleted one costs more.
run_ours() {
  ours=$(timed "$bin/bench_upload" copy "$work/modules/upload" "$src")
  cmp -s "$src" "$work/out-ours/source.bin" || { echo "the copy differs" >&2; exit 1; }
  rm -f "$work/out-ours/source.bin"; sync
}
run_cp() {
  plain=$(timed cp --reflink=never "$src" "$work/out-cp/source.bin")
  rm -f "$work/out-cp/source.bin"; sync
}
for i in $(seq "${RUNS:-1}"); do
  if [ $((i % 2)) = 1 ]; then run_ours; run_cp; else run_cp; run_ours; fi
  printf '%-9s %7s s %7s s\n' upload $ours cp $plain
  read -r wo co <<< "$ours"; read -r wc cc <<< "$plain"
  awk -v wo="$wo" -v wc="$wc" -v ws="$ws" 'BEGIN {
    printf "ratio wall %.3f; without start-up %.3f\n", wo / wc, (wo - ws) / wc }'
done
