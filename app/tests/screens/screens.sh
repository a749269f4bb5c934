#!/usr/bin/env bash
# The program on a real X display (run under xvfb-run): its first screen is
# the catalogue with its icons; Next on the preselected wizard shows the
# wizard's first page; a damaged Settings.xml brings a notice first, Enter
# dismisses it, the wizard opens, and the damaged bytes are kept aside.
# Screenshots go to OUTDIR.
#   screens.sh KESTRUNE OUTDIR
set -euo pipefail
kestrune=$1
out=$2
mkdir -p "$out"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A home of its own for each start.
new_home() {
  local h
  h=$(mktemp -d "${TMPDIR:-/tmp}/kestrune-screens.XXXXXX")
  mkdir -p "$h/runtime" "$h/data" "$h/config" "$h/cache"
  chmod 700 "$h/runtime"
  export HOME=$h XDG_DATA_HOME=$h/data XDG_CONFIG_HOME=$h/config XDG_CACHE_HOME=$h/cache
  export XDG_RUNTIME_DIR=$h/runtime
}

# The visible window of the program at least MINW wide (the main window is
# 650 wide, the notice narrower), waited for up to 20 s; prints its id.
window_at_least() { # minw [maxw [tries]]
  local minw=$1 maxw=${2:-100000} tries=${3:-100} i w wid
  for i in $(seq 1 "$tries"); do
    for wid in $(xdotool search --onlyvisible --name '^Kestrune$' 2>/dev/null || true); do
      w=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')
      if [ "${w:-0}" -ge "$minw" ] && [ "$w" -le "$maxw" ]; then
        echo "$wid"
        return 0
      fi
    done
    sleep 0.2
  done
  return 1
}

shot() { # window name
  sleep 1 # the first paint
  import -window root "$out/$2.png"
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$1" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=/\1=/p')"
  convert "$out/$2.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/$2-window.png"
}

# Pixels of strong colour (HSL saturation over 40%) in a region of a window
# shot: 16x10+32+37 holds the first group's folder icon on the catalogue
# page, and the first page's label text once the wizard runs.
colour_pixels() { # file geometry
  convert "$1" -crop "$2" +repage -colorspace HSL -channel G -separate +channel \
    -threshold 40% -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Shoots the window until the catalogue's icon has gone (the wizard's page
# covers it), up to about 20 s; prints the coloured pixels left.
shot_until_page() { # window name
  local i left
  for i in $(seq 1 10); do
    shot "$1" "$2"
    left=$(colour_pixels "$out/$2-window.png" 16x10+32+37)
    [ "$left" -lt 5 ] && break
  done
  echo "$left"
}

press_return() { # window
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool key --clearmodifiers Return
}

# 1. The catalogue, the wizard preselected; then Next.
new_home
"$kestrune" Script=Wizard/PostWizard.kss &
pids+=($!)
main=$(window_at_least 600) || fail "the main window did not appear"
shot "$main" screen-catalogue
icons=$(colour_pixels "$out/screen-catalogue-window.png" 16x10+32+37)
[ "$icons" -ge 60 ] || fail "no icons in the catalogue ($icons coloured pixels)"
press_return "$main"
left=$(shot_until_page "$main" screen-wizard)
changed=$(compare -metric AE -fuzz 5% "$out/screen-catalogue-window.png" "$out/screen-wizard-window.png" null: 2>&1 || true)
[ "${changed%% *}" -ge 2000 ] || fail "Next did not change the window ($changed pixels)"
[ "$left" -lt 5 ] || fail "the catalogue is still shown after Next ($left coloured pixels)"
kill "${pids[-1]}"

# 2. A damaged settings file.
new_home
mkdir -p "$XDG_DATA_HOME/Kestrune"
printf 'not a settings file <<<\n' >"$XDG_DATA_HOME/Kestrune/Settings.xml"
cp "$XDG_DATA_HOME/Kestrune/Settings.xml" "$HOME/old-bytes"
"$kestrune" Script=Wizard/PostWizard.kss &
pids+=($!)
notice=$(window_at_least 1 599) || fail "no notice about the damaged settings"
! window_at_least 600 100000 1 >/dev/null || fail "the main window showed before the notice was answered"
shot "$notice" screen-damaged-notice
press_return "$notice"
main=$(window_at_least 600) || fail "the main window did not appear after the notice"
shot "$main" screen-damaged-after
damaged=("$XDG_DATA_HOME"/Kestrune/Settings.xml.damaged-*)
[ -f "${damaged[0]}" ] || fail "no Settings.xml.damaged-* beside the settings"
cmp -s "${damaged[0]}" "$HOME/old-bytes" || fail "the damaged copy does not hold the old bytes"
press_return "$main"
left=$(shot_until_page "$main" screen-damaged-wizard)
changed=$(compare -metric AE -fuzz 5% "$out/screen-damaged-after-window.png" "$out/screen-damaged-wizard-window.png" null: 2>&1 || true)
[ "${changed%% *}" -ge 2000 ] || fail "the wizard did not open after the notice ($changed pixels)"
[ "$left" -lt 5 ] || fail "the catalogue is still shown after the notice and Next ($left coloured pixels)"
kill "${pids[-1]}"
echo "screens: catalogue icons $icons px; shots in $out"
