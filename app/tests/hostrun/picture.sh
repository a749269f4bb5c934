#!/bin/sh
# picture.sh KSRUN DATA DIR: runs Picture.kss through ksrun --host with a
# fresh folder below DIR for its files, then prints the PNG signature and
# the width and height of each PNG's header as hex bytes.
ksrun=$1
dir=$3/picture
rm -rf "$dir" && mkdir -p "$dir" || exit 1
"$ksrun" --host "$2/Picture.kss" "Out=$dir"; echo "exit=$?"
for f in drawn.png clipboard.png; do
  [ -f "$dir/$f" ] || { echo "$f missing"; continue; }
  echo "$f $(od -An -tx1 -N8 "$dir/$f" | tr -d ' \n') $(od -An -tx1 -j16 -N8 "$dir/$f" | tr -d ' \n')"
done
