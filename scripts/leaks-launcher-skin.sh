#!/usr/bin/env bash
# Opens and closes every secondary window of the launcher in its skin, 200
# times each (or as often as the first argument says), under the private Wine
# environment, and fails when GDI objects, skin providers, window adapters,
# speed-button handlers or forms-list entries do not end where they started.
# The test run does the same ten times per window; this is the long run, not
# part of the tests. Prints the machine's load and the time taken.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
cycles=${1:-200}
[[ $cycles =~ ^[1-9][0-9]*$ ]] || { ad_log "cycles must be a positive whole number, not \"$cycles\""; exit 2; }
ad_install_packages
ad_build app_test
ad_start_wine
echo "load: $(uptime)"
started=$SECONDS
status=0
(cd "$AD_BUILD/bin" && AD_SKIN_CYCLES=$cycles HOME="$AD_WINE_HOME" "$AD_WINE" app_test.exe \
    --gtest_filter='LauncherWindowsSkin.OpeningAndClosingEveryWindowLeavesNothingBehind') || status=$?
echo "$cycles cycles per window in $((SECONDS - started)) s"
echo "load: $(uptime)"
exit "$status"
