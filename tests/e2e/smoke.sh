#!/usr/bin/env bash
# End-to-end run of the installed program under Xvfb, with and without a tray
# host, in fresh HOME and XDG folders. Usage: smoke.sh <build folder>
set -uo pipefail

source "$(dirname "$0")/session.sh"

tray_icons() {
    # Icons docked in trayer are its children; count the program's.
    local n=0 w
    for w in $(xdotool search --class "verbarium" 2>/dev/null); do
        if xwininfo -id "$w" -children 2>/dev/null | grep -q . && \
           xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable"; then
            n=$((n + 1))
        fi
    done
    echo "$n"
}

start_xvfb 1280x800x24

# --- with a tray host -------------------------------------------------------
fresh_home with-tray
trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
tray_host=$!
pids+=($tray_host)
sleep 1
"$bin" >"$work/first.log" 2>&1 &
first=$!
pids+=($first)

shown=0
for ((i = 0; i < 100; i++)); do
    [[ $(tray_icons) -ge 1 ]] && { shown=1; break; }
    sleep 0.1
done
if ((shown)); then
    sleep 0.5
    n=$(tray_icons)
    [[ $n -eq 1 ]] && pass "one tray icon" || fail "expected one tray icon, found $n"
else
    fail "no tray icon within 10 s"
fi
kill -0 $first 2>/dev/null && pass "first copy runs" || fail "first copy ended: $(cat "$work/first.log")"

"$bin" >"$work/second.log" 2>&1 &
second=$!
wait_exit $second 2
status=$?
[[ $status -eq 0 ]] && pass "second start ends at once with status 0" || fail "second start: status $status"
[[ $(tray_icons) -eq 1 ]] && pass "still one tray icon" || fail "tray icons after second start: $(tray_icons)"

kill -TERM $first
wait_exit $first 5
status=$?
[[ $status -eq 0 ]] && pass "SIGTERM ends the program" || fail "SIGTERM: status $status"

conf="$XDG_CONFIG_HOME/Verbarium/Verbarium.conf"
if [[ -f $conf ]]; then
    for key in TableName ToTableName DatabaseName OnTop WhichWords WordsCount Height Width; do
        grep -q "^$key=" "$conf" || fail "settings lack $key"
    done
    grep -q '^\[Settings\]' "$conf" && pass "exit settings written" || fail "no [Settings] group"
else
    fail "no settings file at $conf"
fi
[[ -f "$XDG_DATA_HOME/Verbarium/Dict.vdb" ]] && pass "default dictionary exists" || fail "no default dictionary"

# A copy killed outright leaves no lock behind.
"$bin" >/dev/null 2>&1 &
killed=$!
sleep 2
kill -KILL $killed
wait $killed 2>/dev/null
"$bin" >/dev/null 2>&1 &
after=$!
sleep 2
kill -0 $after 2>/dev/null && pass "starts after a SIGKILL" || fail "no start after SIGKILL"
kill -TERM $after
wait_exit $after 5 || fail "second SIGTERM"

# --- the popup cycle from the tray ------------------------------------------
icon_docked() { [[ $(tray_icons) -ge 1 ]]; }
# The docked icon: while the window is hidden, the program's only mapped window.
icon_window() { xdotool search --onlyvisible --class verbarium 2>/dev/null | head -n 1; }
# A settings file read at start, with the starter dictionary copied there.
start_with_interval() {
    fresh_home "$1"
    write_settings "SecTimes=$2" SingleClick=1
    "$bin" >"$work/$1.log" 2>&1 &
    cycle=$!
    pids+=($cycle)
}
stop_cycle() {
    kill -TERM $cycle 2>/dev/null
    wait_exit $cycle 5 || fail "$1: no clean exit"
}

# SecTimes 1: the window comes up by itself after 10 s.
start_with_interval popup 1
if wait_for 10 icon_docked; then
    window_shown && fail "window shown at start" || pass "hidden in the tray at start"
    wait_for 15 window_shown && pass "pops up by itself within 15 s" || fail "no popup within 15 s"
else
    fail "popup run: no tray icon"
fi
stop_cycle "popup run"

# The tray menu's "Show", and a left click on the icon, pop it up at once.
for way in menu click; do
    start_with_interval "show-$way" 24
    if wait_for 10 icon_docked; then
        sleep 0.5
        icon=$(icon_window)
        if [[ $way == menu ]]; then
            xdotool mousemove --window "$icon" 5 5 click 3
            sleep 0.5
            # The menu has the keyboard: the first entry is "Show".
            xdotool key Down Return
        else
            xdotool mousemove --window "$icon" 5 5 click 1
        fi
        wait_for 3 window_shown && pass "tray $way shows the window at once" || fail "tray $way: window not shown"
    else
        fail "show-$way run: no tray icon"
    fi
    stop_cycle "show-$way run"
done

kill "$tray_host" 2>/dev/null
sleep 0.5

# --- without a tray host ----------------------------------------------------
fresh_home no-tray
"$bin" >"$work/notray.log" 2>&1 &
plain=$!
sleep 2
kill -0 $plain 2>/dev/null && pass "runs without a tray" || fail "ended without a tray: $(cat "$work/notray.log")"
kill -TERM $plain
wait_exit $plain 5
status=$?
[[ $status -eq 0 ]] && pass "clean exit without a tray" || fail "exit without a tray: status $status"

finish
