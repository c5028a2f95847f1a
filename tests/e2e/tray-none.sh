#!/usr/bin/env bash
# A desktop with no notification area at all, as GNOME is without its
# AppIndicator extension: a window manager (openbox, which keeps no tray), a
# session bus with no StatusNotifierWatcher, and no XEmbed tray. The program
# keeps its window in the task bar: minimized at start and after a word,
# restored at a popup with the keyboard in the answer box, and closing the
# window ends it. Usage: tray-none.sh <build folder>
set -uo pipefail
source "$(dirname "$0")/session.sh"

start_xvfb
start_session_bus
fresh_home no-tray
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
wait_for 30 wm_running || { echo "FAIL: no window manager"; cat "$work/openbox.log"; exit 1; }
tray_owner=$(xprop -root _NET_SYSTEM_TRAY_S0 2>/dev/null)
[[ $tray_owner != *"window id"* ]] || fail "the session has a tray after all"
no_watcher() { ! gdbus introspect --session --dest org.kde.StatusNotifierWatcher --object-path / >/dev/null 2>&1; }
no_watcher || fail "the session bus has a StatusNotifierWatcher"

# The window's ICCCM state: Normal or Iconic (minimized).
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'; }
program_window() { xdotool search --name '^Verbarium - ' 2>/dev/null | head -n 1; }
has_window() { [[ -n $(program_window) ]]; }
minimized() { [[ $(wm_state "$(program_window)") == Iconic ]]; }
restored() { [[ $(wm_state "$(program_window)") == Normal ]] && window_shown; }
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$(program_window)" ]]; }

# SecTimes 1: a word every 10 s.
write_settings SecTimes=1 Language=1000
"$bin" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
if wait_for 60 has_window; then
    wait_for 10 minimized && pass "minimized into the task bar at start" ||
        fail "at start the window is \"$(wm_state "$(program_window)")\", not minimized"
else
    fail "no window within 60 s: $(cat "$work/program.log")"
    finish
fi

# At a popup: restored, in front, the answer box with the keyboard.
for round in 1 2; do
    if wait_for 60 restored; then
        pass "popup $round: the window is restored"
        wait_for 10 focused && pass "popup $round: the window has the keyboard" ||
            fail "popup $round: focus is on $(xdotool getwindowfocus getwindowname 2>/dev/null)"
        keys type --delay 20 "answer$round"
        focused_text_is "answer$round" && pass "popup $round: the answer is typed in" ||
            fail "popup $round: the answer box holds \"$(clipboard)\""
        # Check the answer, then the window's cancel key minimizes it again.
        keys key Return
        keys key Escape
        wait_for 10 minimized && pass "popup $round: Escape minimizes" ||
            fail "popup $round: Escape left it \"$(wm_state "$(program_window)")\""
        kill -0 $program 2>/dev/null || { fail "popup $round: the program ended"; finish; }
    else
        fail "popup $round: not restored within 60 s"
    fi
done

# Closing the window (the window manager's close) ends the program: there is
# no tray to hide to.
wait_for 60 restored || fail "no third popup"
keys key alt+F4
wait_exit $program 30
status=$?
[[ $status -eq 0 ]] && pass "closing the window ends the program" || fail "close: status $status"
grep -q '^\[Settings\]' "$XDG_CONFIG_HOME/Verbarium/Verbarium.conf" && pass "settings written at exit" ||
    fail "no settings at exit"
finish
