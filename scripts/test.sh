#!/usr/bin/env bash
# Sets everything up (packages, build, private Wine environments) and runs every
# test: all of them cross-built through Wine, and beside them the portable
# libraries' tests built natively with AddressSanitizer and
# UndefinedBehaviorSanitizer (and in CI the fuzzing).
# Exits non-zero when any test of either run fails. Arguments go to both
# CTest runs (e.g. -R hash). The window test entries run side by side, each in
# a Wine environment of its own (AD_WINE_SLOTS of them, by default AD_JOBS).
# At the end it says how long each phase took and how many tests ran.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

# As many Wine environments as jobs by default: more than the cores bring
# nothing, as the window tests mostly compute rather than wait (measured on 2
# cores: a test program's main thread was runnable 80 % of the time; 3 and 4
# environments took more CPU for the same tests, and more of their waits ran
# out under load).
AD_WINE_SLOTS=${AD_WINE_SLOTS:-$AD_JOBS}

# Phase times, printed at the end however the script ends.
phase_report=()
phase_started=$SECONDS
phase_name=
phase() {
    [ -n "$phase_name" ] && phase_report+=("$(printf '%-22s %5d s' "$phase_name" $((SECONDS - phase_started)))")
    phase_name=$1
    phase_started=$SECONDS
    [ -z "$phase_name" ] || ad_log "$phase_name"
}
report_phases() {
    phase ""
    local line
    ad_log "phases:"
    for line in "${phase_report[@]}"; do printf '   %s\n' "$line" >&2; done
    printf '   %-22s %5d s\n' "total" "$SECONDS" >&2
}

# What the GoogleTest programs of one CTest run say they ran (their closing
# lines, kept in the run's log).
count_tests() {
    local log=$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return 0
    awk -v what="$2" '
        /\[==========\] [0-9]+ tests? from .* ran\./ { ran += $2; programs++ }
        /\[  SKIPPED \] [0-9]+ tests?\./ { skipped += $4 }
        END { printf "== %s: %d tests ran in %d test programs, %d of them skipped\n", what, ran, programs, skipped }' \
        "$log" >&2
}

trap report_phases EXIT
phase "packages"
ad_install_packages
phase "build"
ad_build
phase "Wine environments"
ad_prepare_wine_slots "$AD_WINE_SLOTS"
ad_start_wine
ad_start_wm_display
ad_keep_display_shell
# The prefix's Desktop and Documents folders link to this home: every run starts
# with them empty, so what one run's tests leave there never reaches the next.
find "$AD_WINE_HOME" -mindepth 1 -maxdepth 1 ! -name '.*' -exec rm -rf {} +
ad_start_wine_slots "$AD_WINE_SLOTS"
trap 'report_phases; ad_stop_wine_slots; ad_stop_wine' EXIT
# An environment without its window manager's display would skip its share
# of the window-manager tests and still pass.
if command -v openbox >/dev/null && grep -q '^unset AD_WM_DISPLAY' "$AD_WINE_SLOTS_DIR"/*.env; then
    ad_log "a Wine environment has no display with a window manager (above): its window-manager tests would skip"
    exit 1
fi

# The portable libraries' native run (build and tests with the sanitizers, and
# in CI or when asked the fuzzing, briefly per target) goes beside the Wine
# tests at the lowest priority, on what the window tests leave of the cores
# while they wait on windows: with two cores the two runs one after the other
# took a quarter of the whole. Its output is kept and shown after the Wine tests', its
# phases are reported with the time each started at.
native_run=$AD_BUILD/native-run
rm -rf "$native_run"
mkdir -p "$native_run"
# In CI each fuzz target gets its share of about 80 s of the cores (scripts/fuzz.sh,
# AD_FUZZ_WALL), 10 to 20 s; AD_FUZZ_SECONDS gives every target that time.
fuzz=
if [ -n "${AD_FUZZ_SECONDS:-}" ]; then
    fuzz=$AD_FUZZ_SECONDS
elif [ -n "${CI:-}" ]; then
    fuzz=20
    export AD_FUZZ_WALL=${AD_FUZZ_WALL:-80}
fi
native_phases() {
    local started=$SECONDS status=0 targets=(all)
    step_done() { printf '%-22s %5d s  (from %d s on)\n' "$1" $((SECONDS - started)) "$started" >>"$native_run/phases"; started=$SECONDS; }
    [ -z "$fuzz" ] || targets+=(fuzz_targets)
    ad_log "native build with sanitizers in $AD_NATIVE_BUILD"
    if ad_build_native "${targets[@]}"; then
        step_done "native build"
        ad_log "native tests"
        (cd "$AD_NATIVE_BUILD" &&
            ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
            ctest --output-on-failure -j "$AD_JOBS" "$@") || status=1
        count_tests "$AD_NATIVE_BUILD" "native tests"
        step_done "native tests"
    else
        step_done "native build"
        status=1
    fi
    if [ -n "$fuzz" ]; then
        ad_log "fuzzing"
        bash "$AD_ROOT/scripts/fuzz.sh" "$fuzz" || status=1
        step_done "fuzzing"
    fi
    return $status
}
(renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true; native_phases "$@") >"$native_run/log" 2>&1 &
native_pid=$!
# The process ids of $1 and of everything it started.
process_tree() {
    local child
    echo "$1"
    for child in $(pgrep -P "$1"); do process_tree "$child"; done
}
# Ends the native run and what it started (by process id), when the script
# ends before it.
stop_native_run() {
    [ -n "$native_pid" ] || return 0
    kill $(process_tree "$native_pid") 2>/dev/null || true
}
trap 'stop_native_run; report_phases; ad_stop_wine_slots; ad_stop_wine' EXIT

status=0
phase "Wine tests"
cd "$AD_BUILD"
# As many entries side by side as there are Wine environments when more of
# them than jobs were asked for.
ctest --output-on-failure -j "$((AD_WINE_SLOTS > AD_JOBS ? AD_WINE_SLOTS : AD_JOBS))" \
    --resource-spec-file "$AD_WINE_SLOTS_SPEC" "$@" || status=$?
count_tests "$AD_BUILD" "Wine tests"

phase "native run's rest"
# Alone now: back to the normal priority (as root; others keep the low one).
renice -n 0 -p $(process_tree "$native_pid") >/dev/null 2>&1 || true
wait "$native_pid" || status=1
native_pid=
cat "$native_run/log"
[ -f "$native_run/phases" ] && while IFS= read -r line; do phase_report+=("$line"); done <"$native_run/phases"
exit "$status"
