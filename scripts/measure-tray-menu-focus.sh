#!/usr/bin/env bash
# Where the keyboard goes when the tray menu is open and the user clicks on
# another window, as a hand does it through the X server. Appdeck (with its
# demo catalogue) goes to the tray on a display of its own under openbox
# (NOWM=1: a bare display), its icon is right-clicked, and 0.2-1.0 s later
# the target is clicked: Notepad (wine), xmessage (outside Wine), or nothing,
# then the menu is walked with keys (none). A try counts as kept when the X
# focus is on the clicked window and no menu is left open (none: when the keys
# opened the submenu). With BEFORE=outside, a window outside Wine (another
# xmessage) is clicked before each right-click, so the keyboard is there when
# the menu opens. Prints one line per try and a RESULT line.
#   [BEFORE=outside] measure-tray-menu-focus.sh <build folder> <tries> <wine|xmessage|none>
set -uo pipefail
export AD_BUILD=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/lib/common.sh"
tries=${2:?tries} target=${3:?wine, xmessage or none} before=${BEFORE:-}
ad_install_packages
bash "$AD_ROOT/scripts/lib/demo-catalogue.sh" "$AD_BUILD/bin"
ad_wine_env
ad_start_xvfb
trap ad_stop_wine EXIT
[ "${NOWM:-}" ] || ad_start_openbox || { ad_log "openbox did not start"; exit 1; }
ad_ensure_prefix
if [ "${NOWM:-}" ]; then ad_start_wineserver N; else ad_start_wineserver Y; fi
cd "$AD_BUILD/bin"
HOME="$AD_WINE_HOME" "$AD_WINE" ./Appdeck.exe >"$AD_BUILD/tray-focus-app.log" 2>&1 &
sleep 6
if [ "$target" = xmessage ]; then
  xmessage -geometry 300x100+700+500 target >/dev/null 2>&1 &
  sleep 1; tname=xmessage
elif [ "$target" = wine ]; then
  HOME="$AD_WINE_HOME" "$AD_WINE" notepad >/dev/null 2>&1 &
  sleep 4; tid=$(xdotool search --name 'Notepad' | head -1); tname=Notepad
  xdotool windowmove "$tid" 700 500; sleep 0.5
fi
if [ "$before" = outside ]; then
  xmessage -geometry 200x80+300+560 before >/dev/null 2>&1 &
  sleep 1
fi
HOME="$AD_WINE_HOME" bash "$AD_ROOT/scripts/lib/wine-exec.sh" "$AD_BUILD/bin/pressbutton.exe" Appdeck "&Tray Mode"
sleep 3
TX=12 TY=32 GX=850 GY=560
# Appdeck's menu windows open on the screen (its 1-pixel keyboard window aside).
open_menus() { xwininfo -root -children | grep 'has no name' | grep -v '1x1' | grep -c '"appdeck.exe"'; }
ok=0 bad=0
for i in $(seq 1 "$tries"); do
  d=$(awk -v s=$RANDOM 'BEGIN{srand(s); printf "%.2f", 0.2+rand()*0.8}')
  if [ "$before" = outside ]; then xdotool mousemove 400 600 click 1; sleep 0.6; fi
  b=$(xdotool getwindowfocus getwindowname 2>/dev/null)
  xdotool mousemove $TX $TY click 3; sleep 0.15
  m=$(xdotool getwindowfocus getwindowname 2>/dev/null)
  if [ "$target" = none ]; then
    sleep 0.5; xdotool key Down Down Down Right; sleep 0.5
    n=$(open_menus)
    [ "$n" -ge 2 ] && { ok=$((ok+1)); r=ok; } || { bad=$((bad+1)); r=BAD; }
    echo "try $i atopen[$m] menus=$n $r"; xdotool key Escape Escape; sleep 0.5; continue
  fi
  sleep "$(awk -v d=$d 'BEGIN{print d-0.15}')"
  xdotool mousemove $GX $GY click 1
  for k in $(seq 1 15); do sleep 0.1; echo -n "$(xdotool getwindowfocus getwindowname 2>/dev/null | cut -c1-12)|"; done; echo
  f=$(xdotool getwindowfocus getwindowname 2>/dev/null)
  n=$(open_menus)
  if [[ "$f" == *"$tname"* && "$n" == 0 ]]; then ok=$((ok+1)); r=ok; else bad=$((bad+1)); r=BAD; fi
  echo "try $i delay $d before[$b] atopen[$m] focus [$f] menus-after=$n $r"
  xdotool mousemove $GX $GY click 1; sleep 0.8
done
echo "RESULT target=$target before=${before:-any} kept=$ok lost=$bad"
