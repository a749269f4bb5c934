#!/bin/sh
# programfolder.sh NINJA BUILD-DIR FILE...: each FILE (a name) is a node of
# the build graph of kestrune and of ksrun, so that building either target
# alone builds it.
ninja=$1
dir=$2
shift 2
for target in kestrune ksrun; do
  graph=$("$ninja" -C "$dir" -t graph "$target") || exit 1
  for f in "$@"; do
    if ! printf '%s\n' "$graph" | grep -q "/$f\""; then
      echo "building $target alone leaves out $f"
      exit 1
    fi
  done
done
echo "kestrune and ksrun each build their program folder"
