#!/usr/bin/env bash
# The FreeImage layer (bench_picture_ours, TFIBitmap) against a plain C
# program on FreeImage (bench_picture_plain), whole process against whole
# process, in one run: a 24-megapixel JPEG rescaled to 1920 px wide with
# Lanczos3 and saved as JPEG quality 90; 200 thumbnails of 160 px from
# 2-megapixel JPEGs, each saved as JPEG quality 90. The fixtures are
# generated first. The two programs alternate, 7 runs each; the table gives
# the median wall time and the median processor time (user + system, less
# sensitive to a shared machine's load) of each, and their ratios. Start-up
# (a process that only sets the library up) is reported apart.
#   bench/picture/run.sh BUILD_DIR
set -euo pipefail
build=$(readlink -f "${1:-build}")
bin=$build/bin
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-picturebench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/small" "$work/ours" "$work/plain"
"$bin/bench_picture_plain" generate "$work"
small=("$work"/small/*.jpg)

# Runs the command, prints "wall cpu" in seconds.
timed() { /usr/bin/time -f '%e %U %S' "$@" 2>&1 > /dev/null | awk 'END { printf "%s %.2f\n", $1, $2 + $3 }'; }
median() { sort -g | sed -n 4p; }
# The command of one side (ours, plain) for a case, in cmd.
command_of() {
  cmd=("$bin/bench_picture_$1")
  case $2 in
    startup) cmd+=(startup) ;;
    rescale) cmd+=(rescale "$work/big.jpg" "$work/$1/big-1920.jpg") ;;
    thumbs) cmd+=(thumbs "$work/$1" "${small[@]}") ;;
  esac
}

printf '%-8s %11s %11s %7s   %11s %11s %7s\n' case "wall ours" "wall C" "ratio" "cpu ours" "cpu C" "ratio"
for case in startup rescale thumbs; do
  a=(); b=()
  for _ in 1 2 3 4 5 6 7; do
    command_of ours "$case"
    a+=("$(timed "${cmd[@]}")")
    command_of plain "$case"
    b+=("$(timed "${cmd[@]}")")
  done
  wa=$(printf '%s\n' "${a[@]}" | cut -d' ' -f1 | median)
  wb=$(printf '%s\n' "${b[@]}" | cut -d' ' -f1 | median)
  ca=$(printf '%s\n' "${a[@]}" | cut -d' ' -f2 | median)
  cb=$(printf '%s\n' "${b[@]}" | cut -d' ' -f2 | median)
  awk -v c="$case" -v wa="$wa" -v wb="$wb" -v ca="$ca" -v cb="$cb" 'BEGIN {
    r = cb > 0 ? ca / cb : 0
    printf "%-8s %9.2f s %9.2f s %7.3f   %9.2f s %9.2f s %7.3f\n", c, wa, wb, wa / wb, ca, cb, r
  }'
done
