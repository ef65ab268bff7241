# shellcheck shell=bash
# The README's screenshots, taken from the real Appdeck.exe with the demo
# catalogue on the private display: the program is driven as a user would
# drive it, by mouse clicks and keys on the X display (xdotool) and by
# pressbutton.exe for its buttons, and each window is saved as the screen
# shows it. Source it after common.sh and screen.sh, inside ad_start_wine, and
# run it through ad_readme_screenshots_checked, alone (not where its status is
# tested, which turns errexit off):
# the first step that fails ends it.

# The main window's controls in its window (the skin's title above the
# client area), at 96 DPI.
AD_SHOT_CATEGORY_LIST=(60 121)   # the category list's first row
AD_SHOT_VIEW_BUTTONS=(233 262 292)  # "1", "2", "3", all at y 75
AD_SHOT_VIEW_Y=75
AD_SHOT_FIRST_ROW=(300 217)      # the first row of view 3
AD_SHOT_TRAY_ICON=(12 32)        # the icon in Wine's tray window

# ad_shot_click <window id> <x> <y> [button]: a click at a point of the window.
ad_shot_click() {
    local info x y
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    xdotool mousemove "$((x + $2))" "$((y + $3))" click "${4:-1}"
    sleep 0.5
}

# ad_shot_press <window title> <button caption>: presses a windowed button.
ad_shot_press() {
    bash "$AD_ROOT/scripts/lib/wine-exec.sh" "$AD_BUILD/bin/pressbutton.exe" "$1" "$2" \
        || { ad_log "no button \"$2\" in the window titled \"$1\""; return 1; }
}

# ad_shot_window <title> <png> [window id]: waits for a window with that
# title (other than the given one) and saves it.
ad_shot_window() {
    local id i
    for i in $(seq 1 100); do
        # grep finds no line while the window is not there yet: not a failure.
        id=$(ad_window_ids "$1" | { grep -vx "${3:-none}" || true; } | head -n1)
        [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && break
        id=
        sleep 0.2
    done
    [ -n "$id" ] || { ad_log "no window titled \"$1\""; return 1; }
    sleep 1
    ad_capture_window "$id" "$2"
}

# ad_shot_menus <png> [count]: saves the open menus (the menu windows on
# screen, at least count of them) as one picture, on white where none of them lies.
ad_shot_menus() {
    local line id info x y w h left=100000 top=100000 right=0 bottom=0 menus=() m
    while IFS= read -r line; do
        line=${line#"${line%%[![:space:]]*}"}
        [[ $line == 0x* ]] || continue
        id=${line%% *}
        # Menus are unnamed windows that bypass the window manager.
        [[ $line == *'(has no name)'* ]] || continue
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        grep -q 'Override Redirect State: yes' <<<"$info" || continue
        x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
        y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
        w=$(sed -n 's/^ *Width: *//p' <<<"$info")
        h=$(sed -n 's/^ *Height: *//p' <<<"$info")
        # Small windows are not menus (tooltips, the input method's).
        [ "$w" -ge 40 ] && [ "$h" -ge 20 ] || continue
        menus+=("$x $y $w $h")
        ((x < left)) && left=$x
        ((y < top)) && top=$y
        ((x + w > right)) && right=$((x + w))
        ((y + h > bottom)) && bottom=$((y + h))
    done < <(xwininfo -root -children 2>/dev/null)
    [ ${#menus[@]} -ge "${2:-1}" ] || { ad_log "${#menus[@]} menus show, not ${2:-1}"; return 1; }
    local screen args=()
    screen=$(mktemp "${TMPDIR:-/tmp}/appdeck-screen.XXXXXX.png")
    import -window root "$screen"
    for m in "${menus[@]}"; do
        read -r x y w h <<<"$m"
        args+=("(" "$screen" -crop "${w}x${h}+${x}+${y}" +repage ")" -geometry "+$((x - left))+$((y - top))" -composite)
    done
    convert -size "$((right - left))x$((bottom - top))" xc:white "${args[@]}" "$1"
    rm -f "$screen"
}

# ad_readme_screenshots <folder>: saves main_view1..3.png, tray_menu.png,
# Settings.png, FileHash.png, AppManager.png and message_box.png there.
ad_readme_screenshots() {
    local out=$1 dir id tray
    dir=$(mktemp -d "${TMPDIR:-/tmp}/appdeck-shots.XXXXXX")
    cp "$AD_BUILD/bin/Appdeck.exe" "$dir/"
    bash "$AD_ROOT/scripts/lib/demo-catalogue.sh" "$dir" >/dev/null
    ad_start_exe "$dir/Appdeck.exe" "$AD_BUILD/wine/readme-screenshots.log"
    id=$(ad_wait_window Appdeck 30 "$AD_APP_PID") || { ad_log "Appdeck did not show its window"; return 1; }
    sleep 1

    # The last category (the list is sorted: "System Tools"), in each view.
    ad_shot_click "$id" "${AD_SHOT_CATEGORY_LIST[@]}"
    xdotool key End
    sleep 2
    ad_capture_window "$id" "$out/main_view1.png"
    ad_shot_click "$id" "${AD_SHOT_VIEW_BUTTONS[1]}" "$AD_SHOT_VIEW_Y"
    sleep 2
    ad_capture_window "$id" "$out/main_view2.png"
    ad_shot_click "$id" "${AD_SHOT_VIEW_BUTTONS[2]}" "$AD_SHOT_VIEW_Y"
    sleep 2
    # A row chosen: File Hash and the removal below act on it.
    ad_shot_click "$id" "${AD_SHOT_FIRST_ROW[@]}"
    ad_capture_window "$id" "$out/main_view3.png"

    # The windows the buttons open, each closed again.
    ad_shot_press Appdeck "&Settings"
    ad_shot_window Settings "$out/Settings.png"
    ad_shot_press Settings Cancel
    sleep 1
    ad_shot_press Appdeck Hash
    ad_shot_window "File Hash" "$out/FileHash.png"
    xdotool key Escape
    sleep 1
    ad_shot_press Appdeck "  Application Manager"
    ad_shot_window "Application Manager" "$out/AppManager.png"
    xdotool key Escape
    sleep 1
    # The box has no Cancel: Alt+N answers No.
    ad_shot_press Appdeck Remove
    ad_shot_window Appdeck "$out/message_box.png" "$id"
    xdotool key alt+n
    sleep 1

    # Tray mode, then the tray icon's menu with a category open.
    ad_shot_press Appdeck "&Tray Mode"
    sleep 2
    tray=$(ad_window_ids "Wine System Tray" | head -n1)
    [ -n "$tray" ] || { ad_log "no tray window shows"; return 1; }
    # A right click on the icon below the tray window's title opens the menu
    # below the tray window; the keys choose the third category ("System
    # Tools") and open its submenu.
    ad_shot_click "$tray" "${AD_SHOT_TRAY_ICON[@]}" 3
    sleep 1
    xdotool key Down Down Down Right
    sleep 2
    ad_shot_menus "$out/tray_menu.png" 2
    xdotool key Escape Escape
    rm -rf "$dir"
}

# ad_readme_screenshots_checked <folder>: ad_readme_screenshots with errexit
# on, in a subshell (a function called where its status is tested would run
# with errexit off), which says the step that failed and ends Appdeck.
ad_readme_screenshots_checked() {
    local status=0
    set +e
    (
        set -eE
        trap 'ad_log "README screenshots: this step failed: $BASH_COMMAND"' ERR
        trap ad_stop_exe EXIT
        ad_readme_screenshots "$1"
    )
    status=$?
    set -e
    return "$status"
}
