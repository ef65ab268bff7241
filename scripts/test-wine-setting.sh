#!/usr/bin/env bash
# Runs the set-up of the scripts twice in a row on one prefix of its own, as a
# user meets it: first on a display with a window manager (openbox), then on a
# bare display. Each run's Wine desktop shell must start with that run's
# window-manager setting, whatever the run before left in the prefix: the
# tray restore test checks the setting the shell started with (its tray
# window handed to the window manager or not) and the keyboard after a
# restore from the tray by real X input, under the window manager and then,
# <repeat> times (default 1), on the bare display.
# Not part of scripts/test.sh: it starts its own displays and servers.
#   scripts/test-wine-setting.sh [repeat]
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
repeat=${1:-1}
ad_install_packages
ad_build framework_test desktopuser
export AD_WINE_PREFIX="$AD_BUILD/wine/setting-prefix"
bin="$AD_BUILD/bin"
status=0

ad_log "run 1: a display with a window manager"
( ad_start_xvfb
  ad_start_openbox || { ad_log "openbox did not start"; exit 1; }
  ad_start_wine_on_display
  cd "$bin"
  AD_WM_COPY=1 HOME="$AD_WINE_HOME" "$AD_WINE" ./framework_test.exe --gtest_brief=1 \
      --gtest_filter='TrayIconUnderWindowManager.BackFromTheTrayTheOwnerHasTheKeyboard' ) || status=1

ad_log "run 2: a bare display, the tray restore $repeat times"
( ad_start_wine
  cd "$bin"
  HOME="$AD_WINE_HOME" "$AD_WINE" ./framework_test.exe --gtest_brief=1 --gtest_repeat="$repeat" \
      --gtest_filter='TrayIconXInput.BackFromTheTrayTheOwnerHasTheKeyboard' ) || status=1
exit "$status"
