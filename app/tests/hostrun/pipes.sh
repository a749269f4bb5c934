#!/bin/sh
# pipes.sh KSRUN DIR: a pipe as the script, then a pipe as the unit a script
# uses, each run through ksrun --host in a fresh folder below DIR.
ksrun=$1
dir=$2/pipes
rm -rf "$dir" && mkdir -p "$dir" && mkfifo "$dir/Pipe.kss" "$dir/Piped.ksu" || exit 1
printf 'uses Piped;\nbegin end.\n' > "$dir/UsesPipe.kss"
"$ksrun" --host "$dir/Pipe.kss"; echo "exit=$?"
"$ksrun" --host "$dir/UsesPipe.kss"; echo "exit=$?"
