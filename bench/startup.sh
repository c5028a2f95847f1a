#!/usr/bin/env bash
# Start-up cost of Verbarium against a minimal Qt tray program, under Xvfb
# with a tray host: time from exec to the tray icon being shown, resident
# memory after 10 s idle, CPU used and wake-ups (context switches of all
# its threads over 20 s) while idle in the tray, and for Verbarium the time
# from a click on the tray icon to its window being shown.
# Usage: bench/startup.sh <build folder> [runs]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
source "$(dirname "$0")/desktop.sh"

switches() { # pid: voluntary and involuntary context switches of all threads
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

icon_shown() { # a viewable window of the process: its docked tray icon
    local w
    for w in $(xdotool search --pid "$1" 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q "IsViewable" && return 0
    done
    return 1
}

first_show_ms() { # pid: clicks the tray icon, times the main window's MapNotify
    local pid=$1 icon start mapped
    for icon in $(xdotool search --pid "$pid" 2>/dev/null); do
        xwininfo -id "$icon" 2>/dev/null | grep -q "IsViewable" && break
    done
    # The root's events say when the server maps a new top-level window,
    # without polling from here; the frame flying out of the tray is an
    # override-redirect window, the main window is not.
    mapped=$work/mapped-$pid
    (stdbuf -oL xev -root -event substructure | while IFS= read -r line; do
        if [[ $line == MapNotify* ]] && read -r line && [[ $line == *"override NO"* ]]; then
            date +%s%N >"$mapped"
            echo "$line" | sed 's/.*window \(0x[0-9a-f]*\).*/\1/' >"$mapped.id"
            break
        fi
    done) &
    sleep 0.5
    start=$(date +%s%N)
    xdotool mousemove --window "$icon" 5 5 click 1
    for _ in $(seq 200); do [[ -s $mapped ]] && break; sleep 0.01; done
    pkill -f "xev -root -event substructure" 2>/dev/null
    # Only the main window counts.
    [[ $(xdotool getwindowname "$(cat "$mapped.id")" 2>/dev/null) == "Verbarium - "* ]] || {
        echo none
        return
    }
    echo $(( ($(cat "$mapped") - start) / 1000000 ))
}

measure() { # name command...
    local name=$1; shift
    local times=() rss=0 cpu=0 wakeups=0 show=
    for ((r = 0; r < runs; r++)); do
        local home="$work/home-$name-$r"
        mkdir -p "$home/rt" && chmod 700 "$home/rt"
        local start end pid
        start=$(date +%s%N)
        HOME=$home XDG_CONFIG_HOME=$home/c XDG_DATA_HOME=$home/d XDG_RUNTIME_DIR=$home/rt \
            "$@" >/dev/null 2>&1 &
        pid=$!
        until icon_shown $pid; do sleep 0.005; done
        end=$(date +%s%N)
        times+=($(( (end - start) / 1000000 )))
        if ((r == 0)); then
            sleep 10
            rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
            local t0 t1 s0 s1
            t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
            s0=$(switches $pid)
            sleep 20
            s1=$(switches $pid)
            sleep 10
            t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
            wakeups=$(awk -v a="$s0" -v b="$s1" 'BEGIN { printf "%.2f", (b - a) / 20 }')
            cpu=$(awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" \
                'BEGIN { printf "%.3f", (b - a) / hz / 30 * 100 }')
            [[ $name == verbarium ]] && show=$(first_show_ms $pid)
        fi
        kill -TERM $pid; wait $pid 2>/dev/null || true
    done
    local sorted
    sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
    read -r -a s <<<"$sorted"
    echo "$name tray_ms min=${s[0]} median=${s[$((runs / 2))]} max=${s[$((runs - 1))]}"
    echo "$name rss_kib_after_10s $rss"
    echo "$name idle_cpu_percent $cpu"
    echo "$name idle_wakeups_per_s $wakeups"
    [[ -n $show ]] && echo "$name first_show_ms $show"
    return 0
}

measure minimal "$build/bin/bench-minimal-tray"
measure verbarium "$work/prefix/bin/verbarium"
