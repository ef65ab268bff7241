#!/usr/bin/env bash
# Builds the launcher's skin benchmarks and runs them under the private Wine
# environment, between readings of the machine's load:
#  - a full repaint of the main window in the skin (controls' caches warm and
#    cold) next to the same window with the skin off; one frame of a skinned
#    button's hover fade next to a native button's repaint; a hue change with
#    every window of the launcher open until all have repainted, next to
#    repainting them all with the skin off (launcher_skin_bench);
#  - start to the first painted main window with 1,000 programs, skinned next
#    to the skin switched off and to Wine's Notepad, and the working set of
#    both with what the skin holds of it (launcher_skin_start_bench).
# Not part of the tests.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
ad_install_packages
ad_build launcher_skin_bench launcher_skin_start_bench
ad_start_wine
echo "load: $(uptime)"
HOME="$AD_WINE_HOME" "$AD_WINE" "$AD_BUILD/bin/launcher_skin_bench.exe"
echo "load: $(uptime)"
HOME="$AD_WINE_HOME" "$AD_WINE" "$AD_BUILD/bin/launcher_skin_start_bench.exe"
echo "load: $(uptime)"
