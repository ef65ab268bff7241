# Shared by the scripts: installing packages, configuring and building, and the
# private Wine environment (prefix, Xvfb display, persistent wineserver).
# Source it; it defines functions and sets AD_ROOT and AD_BUILD.

AD_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
AD_BUILD=${AD_BUILD:-$AD_ROOT/build}
# The native build of the portable libraries (sanitizers on, and with clang the
# fuzz targets too), inside AD_BUILD.
AD_NATIVE_BUILD=${AD_NATIVE_BUILD:-$AD_BUILD/native}
# Parallel jobs of the builds, the test runs and the fuzzing (default: the
# cores this process may use).
AD_JOBS=${AD_JOBS:-$(nproc)}

AD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix libz-mingw-w64-dev zlib1g-dev xdotool openbox
             wine wine64 xvfb xauth x11-utils fonts-wine googletest ccache imagemagick g++
             libgif-dev clang libclang-rt-dev libjpeg-dev dpkg-dev nasm python3)

ad_log() { printf '== %s\n' "$*" >&2; }

ad_as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs what is missing; runs apt-get update once before installing.
ad_install_packages() {
    local missing=() p
    for p in "${AD_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    ad_log "installing: ${missing[*]}"
    ad_as_root apt-get update -qq
    ad_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# libjpeg for the Windows build: libjpeg-turbo from Debian's own source package,
# cross-built static (SIMD through nasm) and installed into $AD_JPEG_PREFIX,
# where the CMake build finds it (cmake/AppdeckJpeg.cmake). The source index
# comes from a private apt configuration in the build tree whose deb-src entries
# are derived from the machine's own Debian sources; the system's apt setup is
# left alone. Done once: a stamp file marks a finished install.
AD_JPEG_CACHE=${AD_JPEG_CACHE:-$AD_BUILD/deps/cache}
AD_JPEG_PREFIX=${AD_JPEG_PREFIX:-$AD_BUILD/deps/libjpeg}

# The machine's release name (deb-src entries are derived for it only).
ad_debian_codename() { (. /etc/os-release && echo "${VERSION_CODENAME:-}"); }

# Prints deb822 deb-src entries for the enabled deb entries of the machine's
# release in /etc/apt/sources.list.d/*.sources.
ad_debian_src_sources() {
    local codename f
    codename=$(ad_debian_codename)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v cn="$codename" 'BEGIN { RS = "" }
            {
                n = split($0, line, "\n"); deb = 0; ours = 0; off = 0
                for (i = 1; i <= n; i++) {
                    if (line[i] ~ /^Types:/ && line[i] ~ /[ \t]deb([ \t]|$)/) deb = 1
                    if (line[i] ~ /^Enabled:[ \t]*no/) off = 1
                    if (line[i] ~ /^Suites:/) {
                        m = split(line[i], s, /[ \t]+/)
                        for (j = 2; j <= m; j++) if (s[j] == cn || index(s[j], cn "-") == 1) ours = 1
                    }
                }
                if (!deb || !ours || off) next
                for (i = 1; i <= n; i++)
                    if (line[i] !~ /^#/) print (line[i] ~ /^Types:/ ? "Types: deb-src" : line[i])
                print ""
            }' "$f"
    done
}

# The same for one-line entries ("deb [options] URI suite components...").
ad_debian_src_list() {
    local codename f
    codename=$(ad_debian_codename)
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v cn="$codename" '$1 == "deb" {
                k = 2
                if ($2 ~ /^\[/) { while (k < NF && $k !~ /\]$/) k++; k++ }
                suite = $(k + 1)
                if (suite != cn && index(suite, cn "-") != 1) next
                $1 = "deb-src"; print
            }' "$f"
    done
}

ad_build_jpeg() {
    local stamp="$AD_JPEG_PREFIX/.built-libjpeg-turbo-1"
    [ -f "$stamp" ] && [ -f "$AD_JPEG_PREFIX/lib/libjpeg.a" ] && return 0
    local started=$SECONDS
    ad_log "building libjpeg-turbo for Windows from Debian's source package"
    local apt="$AD_JPEG_CACHE/apt"
    rm -rf "$apt" "$AD_JPEG_CACHE/src" "$AD_JPEG_CACHE/build" "$AD_JPEG_PREFIX"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$AD_JPEG_CACHE/src"
    [ -n "$(ad_debian_codename)" ] || { ad_log "no VERSION_CODENAME in /etc/os-release"; return 1; }
    ad_debian_src_sources >"$apt/sources.list.d/debian-src.sources"
    ad_debian_src_list >"$apt/sources.list.d/debian-src.list"
    if ! grep -q . "$apt/sources.list.d/debian-src.sources" "$apt/sources.list.d/debian-src.list"; then
        ad_log "no Debian apt source found to derive a deb-src entry from"
        return 1
    fi
    local aptopts=(-q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d"
                   -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o Debug::NoLocking=1)
    [ "$(id -u)" = 0 ] && aptopts+=(-o APT::Sandbox::User=root)
    apt-get "${aptopts[@]}" update >"$apt/update.log" 2>&1 \
        || { ad_log "apt-get update of the source index failed ($apt/update.log)"; return 1; }
    (cd "$AD_JPEG_CACHE/src" && apt-get "${aptopts[@]}" source libjpeg-turbo) >"$apt/source.log" 2>&1 \
        || { ad_log "apt-get source libjpeg-turbo failed ($apt/source.log)"; return 1; }
    local src
    src=$(find "$AD_JPEG_CACHE/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)
    [ -n "$src" ] || { ad_log "no unpacked libjpeg-turbo source in $AD_JPEG_CACHE/src"; return 1; }
    local gen=() launcher=()
    command -v ninja >/dev/null && gen=(-G Ninja)
    command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
    # The install prefix is given: the default for Windows targets is a drive path.
    cmake -S "$src" -B "$AD_JPEG_CACHE/build" "${gen[@]}" "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$AD_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$AD_JPEG_PREFIX" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DREQUIRE_SIMD=ON \
        >"$AD_JPEG_CACHE/configure.log" 2>&1 \
        || { ad_log "configuring libjpeg-turbo failed ($AD_JPEG_CACHE/configure.log)"; return 1; }
    # Only the static library; its headers are copied beside it (the full
    # install would build the command-line tools as well).
    cmake --build "$AD_JPEG_CACHE/build" -j "$AD_JOBS" --target jpeg-static >"$AD_JPEG_CACHE/build.log" 2>&1 \
        || { ad_log "building libjpeg-turbo failed ($AD_JPEG_CACHE/build.log)"; return 1; }
    mkdir -p "$AD_JPEG_PREFIX/lib" "$AD_JPEG_PREFIX/include"
    cp "$AD_JPEG_CACHE/build/libjpeg.a" "$AD_JPEG_PREFIX/lib/"
    cp "$AD_JPEG_CACHE/build/jconfig.h" "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$AD_JPEG_PREFIX/include/"
    basename "$src" >"$AD_JPEG_PREFIX/VERSION"
    touch "$stamp"
    ad_log "libjpeg-turbo built in $((SECONDS - started)) s"
}

ad_has_build_files() { [ -f "$1/build.ninja" ] || [ -f "$1/Makefile" ]; }

# ccache's cache is shared by every checkout and build folder of this machine:
# paths below the checkout are hashed relative to it. In depend mode a miss
# costs only the compile: ccache reads the headers a compile used from the
# compiler's own dependency file (every compile here writes one, -MD) instead
# of running the preprocessor first to hash its output (that run added about a
# sixth to the CPU of a compile on an empty cache); a hit needs the same command
# line and the same contents of those headers, as in direct mode
# (CCACHE_NODEPEND=true turns it off).
ad_ccache_env() {
    export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$AD_ROOT} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-true}
    [ -n "${CCACHE_NODEPEND:-}" ] || export CCACHE_DEPEND=${CCACHE_DEPEND:-true}
}

# The Windows build: ad_build [target...] makes the given targets, or without
# any the default set (the program, the libraries and every test; benchmarks
# and tools are made when named).
ad_build() {
    ad_build_jpeg
    local gen=()
    command -v ninja >/dev/null && gen=(-G Ninja)
    # A configure that failed half-way leaves a cache without build files.
    if [ ! -f "$AD_BUILD/CMakeCache.txt" ] || ! ad_has_build_files "$AD_BUILD"; then
        cmake -S "$AD_ROOT" -B "$AD_BUILD" "${gen[@]}" \
            -DCMAKE_TOOLCHAIN_FILE="$AD_ROOT/cmake/mingw-w64-x86_64.cmake" -DAD_JPEG_PREFIX="$AD_JPEG_PREFIX" >/dev/null
    fi
    ad_ccache_env
    cmake --build "$AD_BUILD" -j "$AD_JOBS" ${1:+--target "$@"}
}

# The native build (ASan + UBSan): the portable libraries and their tests, and
# the fuzz targets when named (target fuzz_targets). It is compiled with clang
# when it is installed, so that the tests and the fuzz targets share one build
# of the libraries; a build folder configured with another compiler is made
# afresh. ad_build_native [target...] as ad_build.
ad_build_native() {
    local gen=() compiler=()
    command -v ninja >/dev/null && gen=(-G Ninja)
    if command -v clang++ >/dev/null; then
        compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
        if [ -f "$AD_NATIVE_BUILD/CMakeCache.txt" ] \
           && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$AD_NATIVE_BUILD/CMakeCache.txt"; then
            ad_log "the native build in $AD_NATIVE_BUILD used another compiler: configuring it afresh for clang"
            rm -rf "$AD_NATIVE_BUILD"
        fi
    fi
    if [ ! -f "$AD_NATIVE_BUILD/CMakeCache.txt" ] || ! ad_has_build_files "$AD_NATIVE_BUILD"; then
        cmake -S "$AD_ROOT" -B "$AD_NATIVE_BUILD" "${gen[@]}" "${compiler[@]}" >/dev/null
    fi
    ad_ccache_env
    cmake --build "$AD_NATIVE_BUILD" -j "$AD_JOBS" ${1:+--target "$@"}
}

ad_wine_binary() {
    if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64
    elif command -v wine64 >/dev/null; then command -v wine64
    else command -v wine; fi
}

# Environment of the private prefix. HOME points into the build folder because
# the prefix's Desktop folder links to it. Wine's own messages are off unless
# WINEDEBUG is set (e.g. WINEDEBUG=err+all,warn+all or +seh,+relay). The
# prefix is the build's own unless AD_WINE_PREFIX names another.
ad_wine_env() {
    export WINEPREFIX="${AD_WINE_PREFIX:-$AD_BUILD/wine/prefix}"
    export WINEARCH=win64
    export WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export AD_WINE_HOME="$AD_BUILD/wine/home"
    export AD_WINE=$(ad_wine_binary)
    mkdir -p "$AD_WINE_HOME"
}

# ad_wait_until <seconds> <command...>: runs the command every tenth of a
# second until it succeeds (true) or the seconds have gone by (false). The
# set-up's waits allow a minute: on two loaded cores, while the Wine
# environments start side by side, openbox took more than 10 s to announce
# itself, and the window-manager tests of that environment skipped.
ad_setup_wait=60
ad_wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Starts Xvfb on a free display; sets DISPLAY and AD_XVFB_PID.
ad_start_xvfb() {
    ad_new_xvfb || return 1
    AD_XVFB_PID=$AD_NEW_XVFB_PID
    export DISPLAY=$AD_NEW_DISPLAY
}

# Starts an Xvfb on a free display; sets AD_NEW_DISPLAY (":<number>") and
# AD_NEW_XVFB_PID.
ad_new_xvfb() {
    local fifo
    fifo=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    AD_NEW_XVFB_PID=$!
    ad_wait_until "$ad_setup_wait" test -s "$fifo" || true
    [ -s "$fifo" ] || { rm -f "$fifo"; kill "$AD_NEW_XVFB_PID" 2>/dev/null; ad_log "Xvfb did not start"; return 1; }
    AD_NEW_DISPLAY=":$(head -n1 "$fifo")"
    rm -f "$fifo"
}

# Starts openbox on $DISPLAY and waits until it runs; sets AD_WM_PID, which
# ad_stop_wine stops. False when it does not come up.
ad_start_openbox() {
    local said
    said=$(mktemp)
    openbox --sm-disable </dev/null >"$said" 2>&1 &
    AD_WM_PID=$!
    if ad_wait_until "$ad_setup_wait" ad_openbox_up_or_ended && ad_window_manager_running; then
        rm -f "$said"
        return 0
    fi
    [ -s "$said" ] && ad_log "openbox said: $(tail -n 3 "$said" | tr '\n' ' ')"
    rm -f "$said"
    return 1
}

# True once openbox ($AD_WM_PID) announces itself, or has ended.
ad_openbox_up_or_ended() { ad_window_manager_running || ! kill -0 "$AD_WM_PID" 2>/dev/null; }

# After ad_start_wine: a second display with a window manager (openbox), for
# the tests of what a window manager changes. Sets AD_WM_DISPLAY and
# AD_WM_DESKTOP, which those tests read (without them they skip); the main
# display stays bare. A Wine program shows on that display when its X
# connection goes there (Wine takes DISPLAY from the environment the program
# was started with on the host side) and its Wine desktop has its shell there.
# That desktop's shell is started here, by a program put on the desktop
# through Wine's per-program setting, so that it covers the display as the
# default one does (a desktop named on the shell's command line would be a
# window) and inherits no test's output. Wine ends a desktop's shell a second
# after the desktop's last program: that program (a copy of the fixture with
# one hidden form) runs as long as the server, and so does the shell. The
# shell starts with the window-manager setting on Y, as a shell under a
# window manager reads it, while the main display's shell and programs read N
# (the tests' programs on that display have Y as their own setting).
ad_start_wm_display() {
    command -v openbox >/dev/null || { ad_log "openbox is missing: the window manager tests skip"; return 0; }
    ad_new_xvfb || return 0
    AD_WM_XVFB_PID=$AD_NEW_XVFB_PID
    # Openbox now and then ends as it starts while several start at once:
    # it is started again, at most twice more.
    local try
    for try in 1 2 3; do
        DISPLAY=$AD_NEW_DISPLAY ad_start_openbox && break
        kill "$AD_WM_PID" 2>/dev/null
        [ "$try" -lt 3 ] ||
            { ad_log "openbox did not start on $AD_NEW_DISPLAY: the window manager tests skip"; return 0; }
        ad_log "openbox did not come up on $AD_NEW_DISPLAY: starting it again"
    done
    # Beside the prefix: each Wine environment runs a copy of its own (one
    # being rewritten while another environment's copy runs would break it).
    local desktop=AppdeckWindowManager keeper=wmdesktopkeeper.exe keeperdir
    keeperdir=$(dirname "$WINEPREFIX")
    cp "$AD_BUILD/bin/desktopuser.exe" "$keeperdir/$keeper"
    local key="HKCU\\Software\\Wine\\AppDefaults\\$keeper\\Explorer"
    HOME="$AD_WINE_HOME" "$AD_WINE" reg add "$key" /v Desktop /d $desktop /f >/dev/null 2>&1
    DISPLAY=$AD_NEW_DISPLAY ad_wine_managed Y
    DISPLAY=$AD_NEW_DISPLAY HOME="$AD_WINE_HOME" "$AD_WINE" "$keeperdir/$keeper" </dev/null >/dev/null 2>&1 &
    DISPLAY=$AD_NEW_DISPLAY ad_wait_for_display_shell running || ad_log "no Wine desktop shell on $AD_NEW_DISPLAY"
    ad_wine_managed N
    export AD_WM_DISPLAY=$AD_NEW_DISPLAY AD_WM_DESKTOP=$desktop
}

# Keeps the desktop shell of $DISPLAY (Wine's explorer /desktop) running for
# as long as the environment: otherwise Wine ends it a second after the last
# program of the desktop, and a program started in that second (the next test
# entry of the same environment) meets a shell that is ending; under load its
# first window then failed with "The explorer process failed to start". A
# hidden program of the class library holds it; like the window manager's
# keeper, each environment runs a copy of its own beside its prefix.
ad_keep_display_shell() {
    local keeper
    keeper=$(dirname "$WINEPREFIX")/shellkeeper.exe
    cp "$AD_BUILD/bin/desktopuser.exe" "$keeper" || return 0
    HOME="$AD_WINE_HOME" "$AD_WINE" "$keeper" </dev/null >/dev/null 2>&1 &
    ad_wait_for_display_shell running || ad_log "no Wine desktop shell on $DISPLAY after $ad_setup_wait s"
}

# Creates the prefix once: Windows 10, symbol fonts copied in, and windows not
# handed to a window manager: on a bare Xvfb there is none, and Wine then waits
# two seconds for every window it hides. The game controller bus of Wine's
# device service is off: through libSDL2 (when installed) it waits for
# controllers in 1 ms sleeps, which took 10-30 % of a core per running
# wineserver for the whole test run (measured on the service's process); with
# it off the service sleeps. The tests use no game controller.
ad_ensure_prefix() {
    local stamp="$WINEPREFIX/.appdeck-ready-3"
    [ -f "$stamp" ] && return 0
    ad_log "creating Wine prefix in $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    HOME="$AD_WINE_HOME" "$AD_WINE" wineboot -i >/dev/null 2>&1 || true
    HOME="$AD_WINE_HOME" "$AD_WINE" reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null 2>&1
    HOME="$AD_WINE_HOME" "$AD_WINE" reg add 'HKLM\System\CurrentControlSet\Services\winebus' \
        /v 'Enable SDL' /t REG_DWORD /d 0 /f >/dev/null 2>&1
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    HOME="$AD_WINE_HOME" wineserver -w
    touch "$stamp"
}

# Whether Wine hands its windows to the X window manager (Y) or not (N), for
# every Wine program started on $DISPLAY from now on. Each program reads it as
# it starts, and so does the display's desktop shell (explorer /desktop, whose
# tray window holds the notification icons), which keeps it for as long as it
# runs: a shell on Y beside programs on N, on a bare display, held the
# keyboard two seconds after each click on its tray. So once the value is
# written the display's shell is waited for until it has ended (Wine ends it
# a second after the last program of its desktop): the next program starts it
# anew with this value. A shell that a running program keeps alive is left,
# and said so.
ad_wine_managed() {
    HOME="$AD_WINE_HOME" "$AD_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$1" /f \
        </dev/null >/dev/null 2>&1
    ad_wait_for_display_shell ended ||
        ad_log "Wine's desktop shell on $DISPLAY still runs (a program keeps it): it keeps its window-manager setting"
}

# ad_wait_for_display_shell running|ended: waits until the prefix's desktop
# shell on $DISPLAY runs, or until none runs any more (at most a minute).
ad_wait_for_display_shell() { ad_wait_until "$ad_setup_wait" ad_display_shell_is "$1"; }
ad_display_shell_is() {
    case $1 in
        running) [ -n "$(ad_wine_display_shells)" ] ;;
        ended) [ -z "$(ad_wine_display_shells)" ] ;;
    esac
}

# The process ids of the prefix's desktop shells on $DISPLAY (Wine passes a
# program's host environment on to the programs it starts, the shell too).
ad_wine_display_shells() {
    local pid
    for pid in $(pgrep -f 'explorer\.exe'); do
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" |
            awk -v prefix="WINEPREFIX=$WINEPREFIX" -v display="DISPLAY=$DISPLAY" \
                '$0 == prefix { p = 1 } $0 == display { d = 1 } END { exit !(p && d) }' &&
            echo "$pid"
    done
}

# Starts one persistent wineserver for the prefix; sets AD_WINESERVER_PID.
# Then writes the window-manager setting ($1: Y or N, see ad_wine_managed)
# before any program of the display runs: that write is the server's first
# program, which starts the prefix's system services once, with no inherited
# output (a service started by a test would keep the test's output pipe open
# for as long as the server lives, and the test runner would wait for it
# forever).
# The server is waited for until it listens: a Wine program started before that
# starts a server of its own without -p, which ends three seconds after its
# last program, and a program that connects while it ends fails at once.
ad_start_wineserver() {
    local managed=${1:?ad_start_wineserver: Y or N}
    HOME="$AD_WINE_HOME" wineserver -f -p </dev/null >/dev/null 2>&1 &
    AD_WINESERVER_PID=$!
    ad_wait_wineserver_listening "$AD_WINESERVER_PID"
    ad_wine_managed "$managed"
}

# The server socket's name within its folder, as Wine names it: the prefix's
# device and inode in hexadecimal. The folder above it is /tmp/.wine-<uid> in
# Wine's own builds and a private /tmp/wine-XXXXXX in Debian's.
ad_wineserver_socket_name() {
    local dev ino
    read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX")
    printf 'server-%x-%x/socket\n' "$dev" "$ino"
}

# True when a server socket of the prefix exists.
ad_wineserver_socket_exists() {
    local name socket
    name=$(ad_wineserver_socket_name)
    for socket in /tmp/.wine-"$(id -u)"/"$name" /tmp/wine-*/"$name"; do
        [ -S "$socket" ] && return 0
    done
    return 1
}

# Waits (at most a minute) until a server listens on the prefix's socket, and
# says so when the given server process ended first (another server held the
# prefix).
ad_wait_wineserver_listening() {
    ad_wait_until "$ad_setup_wait" ad_wineserver_listening_or_ended "$1" ||
        ad_log "no wineserver socket $(ad_wineserver_socket_name) after $ad_setup_wait s"
    kill -0 "$1" 2>/dev/null ||
        ad_log "the persistent wineserver ended at its start: another server holds $WINEPREFIX"
}
ad_wineserver_listening_or_ended() { ad_wineserver_socket_exists || ! kill -0 "$1" 2>/dev/null; }

# Stops exactly the Xvfb and wineserver this script started.
ad_stop_wine() {
    if [ -n "${AD_WINESERVER_PID:-}" ]; then
        # End the prefix's Wine processes (services, stray test programs) first;
        # they do not all exit when the server goes away.
        HOME="$AD_WINE_HOME" timeout 20 wineserver -k >/dev/null 2>&1 || true
        kill "$AD_WINESERVER_PID" 2>/dev/null || true
        wait "$AD_WINESERVER_PID" 2>/dev/null || true
        AD_WINESERVER_PID=
    fi
    local pid
    for pid in "${AD_WM_PID:-}" "${AD_WM_XVFB_PID:-}" "${AD_XVFB_PID:-}"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    AD_WM_PID= AD_WM_XVFB_PID= AD_XVFB_PID=
}

# Everything a Wine run needs: display, prefix, server. Stops them again when
# the script exits, however it exits.
ad_start_wine() {
    trap ad_stop_wine EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    ad_wine_env
    ad_start_xvfb
    ad_ensure_prefix
    ad_start_wineserver N
}

# True when a window manager runs on $DISPLAY, as one that follows the
# desktop conventions (EWMH) announces it: the root window's
# _NET_SUPPORTING_WM_CHECK names a window whose own property names itself (the
# root's property alone may be left over from a window manager that has ended).
ad_window_manager_running() {
    local check own number='^(0x[0-9a-fA-F]+|[0-9]+)$'
    # "..._CHECK(WINDOW): window id # 0x200008": the window is the last word.
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{ print $NF }')
    [[ $check =~ $number ]] || return 1
    own=$(xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{ print $NF }')
    [[ $own =~ $number ]] && [ $((own)) -eq $((check)) ]
}

# Like ad_start_wine, but on the X display already in $DISPLAY (no Xvfb of
# our own): private prefix and persistent server, stopped again on exit. The
# windows are handed to the window manager only when one runs: without one,
# Wine would wait two seconds for every window it hides.
ad_start_wine_on_display() {
    trap ad_stop_wine EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    ad_wine_env
    ad_ensure_prefix
    if ad_window_manager_running; then
        ad_start_wineserver Y
    else
        ad_log "no window manager runs on $DISPLAY: Wine places the windows and draws their frames itself"
        ad_start_wineserver N
    fi
}

# Wine environments side by side ("slots"), so that the window test entries
# run in parallel: each slot has a prefix of its own (a copy of the main one)
# with its own persistent wineserver, so its own Wine desktop, tray, activation
# and registry, its own bare Xvfb display, and its own display with openbox for
# the window manager tests. Slot 0 is the environment ad_start_wine and
# ad_start_wm_display made. CTest hands the slots out as the resource "wine"
# (the entries' RESOURCE_GROUPS, cmake/AppdeckTargets.cmake) from the resource
# file $AD_WINE_SLOTS_DIR/resources.json; scripts/lib/wine-exec.sh reads the
# slot's environment from $AD_WINE_SLOTS_DIR/<id>.env.

# Writes the environment of the running Wine setup as slot $1.
ad_write_wine_slot_env() {
    {
        printf 'export WINEPREFIX=%q DISPLAY=%q AD_WINE_HOME=%q\n' "$WINEPREFIX" "$DISPLAY" "$AD_WINE_HOME"
        if [ -n "${AD_WM_DISPLAY:-}" ]; then
            printf 'export AD_WM_DISPLAY=%q AD_WM_DESKTOP=%q\n' "$AD_WM_DISPLAY" "$AD_WM_DESKTOP"
        else
            printf 'unset AD_WM_DISPLAY AD_WM_DESKTOP\n'
        fi
    } >"$AD_WINE_SLOTS_DIR/$1.env.part"
    mv "$AD_WINE_SLOTS_DIR/$1.env.part" "$AD_WINE_SLOTS_DIR/$1.env"
}

# Copies the main prefix for slot $1 unless its copy is of the same making,
# and points its links into the main home (the Desktop and Documents folders)
# at the slot's own home. Before the main wineserver starts, so that the
# registry files are copied as that server last saved them. The programs,
# libraries and data Wine installs (690 MB, written only when it makes the
# prefix) are hard links to the main prefix's; every other file is a copy of
# the slot's own.
ad_make_wine_slot_prefix() {
    local dir=$AD_WINE_SLOTS_DIR/$1 stamp
    stamp=$(basename "$(ls -d "$WINEPREFIX"/.appdeck-ready-* 2>/dev/null | head -n1)")
    [ -n "$stamp" ] && [ -f "$dir/prefix/$stamp" ] && return 0
    rm -rf "$dir/prefix" "$dir/prefix.part"
    mkdir -p "$dir/home"
    cp -al "$WINEPREFIX" "$dir/prefix.part" || return 1
    (cd "$WINEPREFIX" &&
        find . -type f ! -iregex '.*\.\(dll\|exe\|sys\|drv\|nls\|msstyles\|ttf\|fon\|tlb\|ocx\|cpl\|acm\|ax\)' -print0 |
        xargs -0 -r cp -p --parents --remove-destination -t "$dir/prefix.part") || return 1
    local link target
    while IFS= read -r link; do
        target=$(readlink "$link")
        case $target in
            "$AD_WINE_HOME"/*|"$AD_WINE_HOME") ln -sfn "$dir/home${target#"$AD_WINE_HOME"}" "$link" ;;
        esac
    done < <(find "$dir/prefix.part" -type l)
    mv "$dir/prefix.part" "$dir/prefix"
}

# Starts slot $1 (k > 0) in a subshell of its own; its processes' ids go to
# $AD_WINE_SLOTS_DIR/<k>.pids, its environment to <k>.env when it came up.
ad_start_wine_slot() (
    local k=$1
    local dir=$AD_WINE_SLOTS_DIR/$k
    export WINEPREFIX=$dir/prefix AD_WINE_HOME=$dir/home
    mkdir -p "$AD_WINE_HOME"
    find "$AD_WINE_HOME" -mindepth 1 -maxdepth 1 ! -name '.*' -exec rm -rf {} +
    unset AD_WM_DISPLAY AD_WM_DESKTOP
    AD_XVFB_PID= AD_WINESERVER_PID= AD_WM_PID= AD_WM_XVFB_PID=
    local pids=$AD_WINE_SLOTS_DIR/$k.pids
    ad_new_xvfb || exit 1
    AD_XVFB_PID=$AD_NEW_XVFB_PID
    export DISPLAY=$AD_NEW_DISPLAY
    echo "$AD_XVFB_PID" >"$pids"
    ad_start_wineserver N
    echo "$AD_WINESERVER_PID" >>"$pids"
    ad_start_wm_display
    echo "${AD_WM_PID:-} ${AD_WM_XVFB_PID:-}" >>"$pids"
    ad_keep_display_shell
    ad_write_wine_slot_env "$k"
)

# ad_start_wine_slots <count>: after ad_start_wine (and ad_start_wm_display):
# slot 0 is the running environment, slots 1..count-1 are started beside it.
# Exports AD_WINE_SLOTS_DIR and AD_WINE_SLOTS_SPEC (the resource spec file for
# ctest --resource-spec-file). ad_stop_wine_slots stops them again.
ad_start_wine_slots() {
    local count=$1 k
    export AD_WINE_SLOTS_DIR=$AD_BUILD/wine/slots
    mkdir -p "$AD_WINE_SLOTS_DIR"
    rm -f "$AD_WINE_SLOTS_DIR"/*.env "$AD_WINE_SLOTS_DIR"/*.pids
    trap 'ad_stop_wine_slots; ad_stop_wine' EXIT
    ad_write_wine_slot_env 0
    ad_for_each_wine_slot "$count" ad_start_wine_slot
    local ids=() spec
    for ((k = 0; k < count; k++)); do
        if [ -f "$AD_WINE_SLOTS_DIR/$k.env" ]; then ids+=("{\"id\":\"$k\",\"slots\":1}")
        else ad_log "Wine slot $k did not start"; fi
    done
    spec=$(IFS=,; echo "${ids[*]}")
    export AD_WINE_SLOTS_SPEC=$AD_WINE_SLOTS_DIR/resources.json
    printf '{"version":{"major":1,"minor":0},"local":[{"wine":[%s]}]}\n' "$spec" >"$AD_WINE_SLOTS_SPEC"
}

# ad_prepare_wine_slots <count>: the slots' prefixes, before ad_start_wine.
ad_prepare_wine_slots() {
    local count=$1
    ad_wine_env
    ad_ensure_prefix
    export AD_WINE_SLOTS_DIR=$AD_BUILD/wine/slots
    ad_for_each_wine_slot "$count" ad_make_wine_slot_prefix
}

# ad_for_each_wine_slot <count> <function>: runs the function for slots
# 1..count-1 side by side, and waits for all of them.
ad_for_each_wine_slot() {
    local count=$1 run=$2 k running=()
    for ((k = 1; k < count; k++)); do
        "$run" "$k" &
        running+=($!)
    done
    [ ${#running[@]} -eq 0 ] || wait "${running[@]}" || true
}

# Stops exactly the processes ad_start_wine_slots started.
ad_stop_wine_slots() {
    [ -n "${AD_WINE_SLOTS_DIR:-}" ] || return 0
    local pids k stopping=()
    for pids in "$AD_WINE_SLOTS_DIR"/*.pids; do
        [ -f "$pids" ] || continue
        k=$(basename "$pids" .pids)
        (
            WINEPREFIX=$AD_WINE_SLOTS_DIR/$k/prefix HOME=$AD_WINE_SLOTS_DIR/$k/home \
                timeout 20 wineserver -k >/dev/null 2>&1 || true
            for pid in $(cat "$pids"); do
                kill "$pid" 2>/dev/null || true
            done
            rm -f "$pids"
        ) &
        stopping+=($!)
    done
    [ ${#stopping[@]} -eq 0 ] || wait "${stopping[@]}" || true
    rm -f "$AD_WINE_SLOTS_DIR"/*.env
}
