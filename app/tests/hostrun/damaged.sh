#!/bin/sh
# damaged.sh KSRUN SCRIPT DIR: ksrun --host started on damaged settings
# (bytes that are no XML, and another document), each in a home of its
# own below DIR: the box about it is a line of the output, and the run goes
# on with fresh settings.
ksrun=$1
script=$2
for damage in 'not xml at all <<<' '<?xml version="1.0"?><Other/>'; do
  home=$3/damaged
  rm -rf "$home" && mkdir -p "$home/Kestrune" || exit 1
  printf '%s' "$damage" > "$home/Kestrune/Settings.xml"
  XDG_DATA_HOME=$home "$ksrun" --host "$script"
  echo "exit=$?"
  ls "$home/Kestrune" | grep -c '^Settings\.xml\.damaged-'
done
