#!/usr/bin/env bash
# Counts the round trips to the Wine server that Appdeck's start makes, phase
# by phase: the launcher benchmark's start-up child (the window with 200
# categories, as scripts/bench-launcher.sh startparts times it) runs once under
# a wineserver that logs every request, its phases marked by named events.
# Printed for each phase: the requests its main thread made and the kinds it
# made most. Under Wine most of start-up's time goes to these requests. Not
# part of the tests.
#   scripts/bench-start-requests.sh [kinds per phase, default 8]
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
top=${1:-8}
ad_install_packages
ad_build launcher_bench
log="$AD_BUILD/wine/start-requests.log"
mkdir -p "$(dirname "$log")"
# As common.sh starts it, with the server's debug output (every request and
# its reply, one line each) going to the log.
ad_start_wineserver() {
    HOME="$AD_WINE_HOME" wineserver -f -p -d2 </dev/null >/dev/null 2>"$log" &
    AD_WINESERVER_PID=$!
    ad_wait_wineserver_listening "$AD_WINESERVER_PID"
    ad_wine_managed "$1"
}
ad_start_wine
from=$(stat -c %s "$log")
HOME="$AD_WINE_HOME" "$AD_WINE" "$AD_BUILD/bin/launcher_bench.exe" startrequests
tail -c +"$((from + 1))" "$log" | awk -v top="$top" '
    # The child marks each phase with an event named "AdStartPhase <phase>";
    # its main thread is the one that makes them. Until the first mark the
    # requests of each thread since its first one (init_first_thread) are
    # kept aside; those of the marking thread become the first phase. Lines
    # of replies ("name() = ...") are not requests.
    function add(bucket, req) { count[bucket]++; kind[bucket SUBSEP req]++ }
    /^[0-9a-f]+: create_event\(.*name=L"AdStartPhase / {
        name = $0
        sub(/.*name=L"AdStartPhase /, "", name)
        sub(/".*/, "", name)
        if (!tid) {
            tid = $1
            order[0] = "process start until the child runs"
            count[order[0]] = count["pre " tid]
            for (key in kind) {
                split(key, part, SUBSEP)
                if (part[1] == "pre " tid) kind[order[0] SUBSEP part[2]] = kind[key]
            }
        }
        if ($1 == tid) { phase = name; order[++phases] = name }
        next
    }
    !/^[0-9a-f]+: [a-z_]+\(/ || /^[0-9a-f]+: [a-z_]+\(\) =/ { next }
    {
        req = $2
        sub(/\(.*/, "", req)
        if (tid) { if ($1 == tid) add(phase, req); next }
        if (req == "init_first_thread") {
            count["pre " $1] = 0
            for (key in kind) if (index(key, "pre " $1 SUBSEP) == 1) delete kind[key]
        }
        add("pre " $1, req)
    }
    END {
        if (!tid) { print "no marked start-up found in the server log"; exit 1 }
        for (p = 0; p <= phases; ++p) {
            name = order[p]
            printf "%-40s %6d requests\n", name, count[name]
            total += count[name]
            delete shown
            for (k = 0; k < top; ++k) {  # the kinds it made most, most first
                best = ""; most = 0
                for (key in kind) {
                    split(key, part, SUBSEP)
                    if (part[1] != name || (part[2] in shown) || kind[key] <= most) continue
                    most = kind[key]; best = part[2]
                }
                if (best == "") break
                shown[best] = 1
                printf "    %6d %s\n", most, best
            }
        }
        printf "%-40s %6d requests\n", "in all", total
    }'
