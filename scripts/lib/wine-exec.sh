#!/usr/bin/env bash
# Runs a Windows executable under the private Wine environment that
# scripts/test.sh (or scripts/run.sh) prepared; CTest uses it as the emulator.
# Wine's error channel of the run is kept aside: when the program fails, it is
# shown after the program's own output with the exit status in words; when it
# passes, only the program's own error output is shown, unless WINEDEBUG asks
# for more than the scripts' default (-all): then every line is kept.
# A window test entry runs in the Wine environment (prefix, server, displays)
# CTest gave it: the resource "wine" ("id:<slot>,slots:1"), whose environment
# scripts/lib/common.sh (ad_start_wine_slots) wrote.
if [ -n "${CTEST_RESOURCE_GROUP_0_WINE:-}" ] && [ -n "${AD_WINE_SLOTS_DIR:-}" ]; then
    slot=${CTEST_RESOURCE_GROUP_0_WINE#id:}
    slot=${slot%%,*}
    if [ ! -f "$AD_WINE_SLOTS_DIR/$slot.env" ]; then
        echo "wine-exec: no environment for Wine slot $slot in $AD_WINE_SLOTS_DIR" >&2
        exit 2
    fi
    . "$AD_WINE_SLOTS_DIR/$slot.env"
    # The pointer starts in the far corner of the environment's displays,
    # where no test's window lies: left where the environment's previous
    # program put it, a skinned control shown under it read as hot. Through
    # the X server: a test program's own SetCursorPos is not always carried
    # out by Wine as the program starts.
    if command -v xdotool >/dev/null; then
        for display in "$DISPLAY" ${AD_WM_DISPLAY:+"$AD_WM_DISPLAY"}; do
            DISPLAY=$display xdotool mousemove -- $(DISPLAY=$display xdotool getdisplaygeometry |
                awk '{ print $1 - 1, $2 - 1 }') 2>/dev/null || true
        done
    fi
fi
if [ -z "${WINEPREFIX:-}" ] || [ -z "${DISPLAY:-}" ]; then
    echo "wine-exec: no Wine environment; run the tests through scripts/test.sh" >&2
    exit 2
fi
export HOME="${AD_WINE_HOME:-$HOME}"

# What an exit status means. Wine hands on the low byte of the Windows exit
# code; above 128 Wine itself was ended by a signal.
wine_exit_words() {
    case "$1" in
        1) echo "the program reported failure (failed tests exit with 1)" ;;
        3) echo "abort(): the C runtime's exit after an abort or an uncaught C++ exception" ;;
        5) echo "low byte of 0xC0000005, an access violation, if it crashed" ;;
        9) echo "low byte of 0xC0000409, a stack buffer overrun or fast fail, if it crashed" ;;
        29) echo "low byte of 0xC000001D, an illegal instruction, if it crashed" ;;
        148) echo "low byte of 0xC0000094, an integer division by zero, if it crashed" ;;
        253) echo "low byte of 0xC00000FD, a stack overflow, if it crashed" ;;
        126) echo "Wine could not be executed" ;;
        127) echo "Wine was not found" ;;
        *) if [ "$1" -gt 128 ] 2>/dev/null; then
               echo "Wine was ended by signal $(( $1 - 128 )) ($(kill -l $(( $1 - 128 )) 2>/dev/null || echo unknown))"
           else
               echo "exit code $1"
           fi ;;
    esac
}

errors=$(mktemp "${TMPDIR:-/tmp}/wine-exec.XXXXXX")
debug=${WINEDEBUG:--all}
asked=1
[ "$debug" = "-all" ] && { debug="-all,err+all"; asked=; }
# Wine's loader can fail to lay out a new process's address space (the
# shared user data's place taken, now and then on a loaded machine): the
# program never ran, so it is started again, at most twice more.
start_failed() { grep -q "failed to map the shared user data" "$errors"; }
trap 'kill -TERM "$child" 2>/dev/null' TERM INT
for try in 1 2 3; do
    started=$(date +%s%N)
    WINEDEBUG=$debug "${AD_WINE:-wine}" "$@" 2>"$errors" &
    child=$!
    while :; do
        wait "$child"
        status=$?
        kill -0 "$child" 2>/dev/null || break
    done
    [ "$status" -ne 0 ] && start_failed && [ "$try" -lt 3 ] || break
    echo "wine-exec: Wine could not start $(basename "${1:-?}") ($(grep -m1 "shared user data" "$errors")): starting it again" >&2
done
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))

# Wine's own lines look like "0024:err:module:...".
wine_line='^[0-9a-f]{4}:(err|fixme|warn|trace):'
if [ "$status" -eq 0 ] && [ -n "$asked" ]; then
    cat "$errors" >&2
elif [ "$status" -eq 0 ]; then
    grep -Ev "$wine_line" "$errors" >&2
else
    cat "$errors" >&2
    [ -s "$errors" ] || echo "wine-exec: the program and Wine wrote nothing on the error output" >&2
    echo "wine-exec: $(basename "${1:-?}") ended with exit status $status after $elapsed ms: $(wine_exit_words "$status")" >&2
fi
rm -f "$errors"
exit "$status"
