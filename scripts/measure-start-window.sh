#!/usr/bin/env bash
# How often a start of Appdeck shows no window. Appdeck.exe (with the demo
# catalogue) is started <tries> times on a private display, each time waiting
# up to <seconds> (default 30) for its window, and then closed as a user
# closes it (WM_CLOSE). Wine's server is, per mode:
#   fresh  started anew for every try, with the prefix's services, as run.sh does
#   cold   not kept running: each start begins with a server of its own
#   same   one for all tries
# Prints one line per try (exit code or "running", the window's delay) and a
# RESULT line; the Wine output (err channel) of a try without a window is kept
# in <build folder>/start-window/.
#   measure-start-window.sh <build folder> <tries> <fresh|cold|same> [seconds]
set -uo pipefail
export AD_BUILD=$(cd "${1:?build folder}" && pwd)
source "$(dirname "$0")/lib/common.sh"
source "$(dirname "$0")/lib/screen.sh"
tries=${2:?tries} mode=${3:?fresh, cold or same} seconds=${4:-30}
case $mode in fresh|cold|same) ;; *) ad_log "unknown mode $mode"; exit 2 ;; esac
ad_install_packages
bash "$AD_ROOT/scripts/lib/demo-catalogue.sh" "$AD_BUILD/bin"
ad_wine_env
export WINEDEBUG=${WINEDEBUG_MEASURE:-err+all}
trap ad_stop_wine EXIT
ad_start_xvfb
ad_ensure_prefix
ad_start_wineserver N
logs="$AD_BUILD/start-window"
mkdir -p "$logs"

stop_server() {
    HOME="$AD_WINE_HOME" timeout 20 wineserver -k >/dev/null 2>&1 || true
    if [ -n "${AD_WINESERVER_PID:-}" ]; then
        kill "$AD_WINESERVER_PID" 2>/dev/null || true
        wait "$AD_WINESERVER_PID" 2>/dev/null || true
        AD_WINESERVER_PID=
    fi
    HOME="$AD_WINE_HOME" timeout 20 wineserver -w >/dev/null 2>&1 || true
}
[ "$mode" = same ] || stop_server

shown=0 missing=0 ended=0
cd "$AD_BUILD/bin"
for i in $(seq 1 "$tries"); do
    [ "$mode" = fresh ] && ad_start_wineserver N
    log="$logs/try-$i.log"
    started=$(date +%s%N)
    HOME="$AD_WINE_HOME" "$AD_WINE" ./Appdeck.exe </dev/null >"$log" 2>&1 &
    pid=$!
    rc=0
    ad_wait_window Appdeck "$seconds" "$pid" >/dev/null || rc=$?
    delay=$(( ($(date +%s%N) - started) / 1000000 ))
    if [ $rc -eq 0 ]; then
        shown=$((shown + 1))
        result="window after $delay ms"
    else
        missing=$((missing + 1))
        result="NO WINDOW after $delay ms; windows: $(xwininfo -root -children 2>/dev/null | grep -o '^ *0x[0-9a-f]* "[^"]*"' | sed 's/^ *0x[0-9a-f]* //' | sort -u | tr '\n' ' ')"
    fi
    if ad_pid_running "$pid"; then
        state=running
        HOME="$AD_WINE_HOME" "$AD_WINE" taskkill /im Appdeck.exe >/dev/null 2>&1
        for _ in $(seq 1 100); do ad_pid_running "$pid" || break; sleep 0.1; done
        ad_pid_running "$pid" && { state="running (would not close)"; kill -KILL "$pid" 2>/dev/null; }
        wait "$pid" 2>/dev/null
    else
        wait "$pid"
        state="ended with exit code $?"
        ended=$((ended + 1))
    fi
    echo "try $i: $result; $state"
    [ $rc -eq 0 ] && rm -f "$log"
    [ "$mode" = same ] || stop_server
done
echo "RESULT mode=$mode tries=$tries window=$shown none=$missing ended-early=$ended"
