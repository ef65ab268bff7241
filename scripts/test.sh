#!/usr/bin/env bash
# Sets everything up (packages, build, private Wine environments) and runs every
# test: all of them cross-built through Wine, then the portable libraries'
# tests built natively with AddressSanitizer and UndefinedBehaviorSanitizer.
# Exits non-zero when any test of either run fails. Arguments go to both
# CTest runs (e.g. -R hash). The window test entries run side by side, each in
# a Wine environment of its own (AD_WINE_SLOTS of them, by default AD_JOBS).
# At the end it says how long each phase took and how many tests ran.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"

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
# The prefix's Desktop and Documents folders link to this home: every run starts
# with them empty, so what one run's tests leave there never reaches the next.
find "$AD_WINE_HOME" -mindepth 1 -maxdepth 1 ! -name '.*' -exec rm -rf {} +
ad_start_wine_slots "$AD_WINE_SLOTS"
trap 'report_phases; ad_stop_wine_slots; ad_stop_wine' EXIT

status=0
phase "Wine tests"
cd "$AD_BUILD"
ctest --output-on-failure -j "$AD_JOBS" --resource-spec-file "$AD_WINE_SLOTS_SPEC" "$@" || status=$?
count_tests "$AD_BUILD" "Wine tests"

phase "native build"
ad_log "native build with sanitizers in $AD_NATIVE_BUILD"
if ad_build_native; then
    phase "native tests"
    cd "$AD_NATIVE_BUILD"
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
        ctest --output-on-failure -j "$AD_JOBS" "$@" || status=$?
    count_tests "$AD_NATIVE_BUILD" "native tests"
else
    status=1
fi

# Fuzzing, briefly per target, only in CI or when asked (AD_FUZZ_SECONDS=<s>).
if [ -n "${CI:-}" ] || [ -n "${AD_FUZZ_SECONDS:-}" ]; then
    phase "fuzzing"
    bash "$AD_ROOT/scripts/fuzz.sh" "${AD_FUZZ_SECONDS:-20}" || status=1
fi
exit "$status"
