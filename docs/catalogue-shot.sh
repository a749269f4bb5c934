#!/usr/bin/env bash
# Takes the README's picture of the catalogue: the program's first window on
# the bundled catalogue, the wizard preselected, on a virtual X display with
# a fresh home (no settings, so the window has its default size).
#   xvfb-run -a -s "-screen 0 1024x768x24" docs/catalogue-shot.sh build/bin/kestrune docs/kestrune-catalogue.png
set -euo pipefail
kestrune=$1
png=$2
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
home=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-shot.XXXXXX")
mkdir -p "$home/runtime" "$home/data" "$home/config" "$home/cache"
chmod 700 "$home/runtime"
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config
export XDG_CACHE_HOME=$home/cache XDG_RUNTIME_DIR=$home/runtime
"$kestrune" Script=Wizard/PostWizard.kss &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$home"' EXIT
wid=
for _ in $(seq 1 100); do
  wid=$(xdotool search --onlyvisible --name '^Kestrune$' 2>/dev/null | head -1 || true)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1.5 # the first paint and the catalogue's pictures
import -window "$wid" "$png"
echo "$png: $(identify -format '%wx%h' "$png")"
