#!/bin/sh
# one_address.sh READELF PROGRAM...: fails when a program gives a function of
# a shared library an address of its own (an undefined symbol with a value:
# a canonical PLT entry). Programs are linked position-dependent from -fPIC
# objects; Qt, built with reduce-relocations, calls its own functions
# directly, so such an entry would give one function two addresses and
# break every comparison of them (signal lookups, connections).
readelf=$1
shift
bad=0
for p in "$@"; do
  if ! "$readelf" -h "$p" >/dev/null 2>&1; then
    echo "$p: not a program readelf can read"
    bad=1
    continue
  fi
  "$readelf" --dyn-syms -W "$p" |
    awk -v p="$p" '$7 == "UND" && $2 !~ /^0+$/ { print p ": " $8; bad = 1 } END { exit bad }' ||
    bad=1
done
exit $bad
