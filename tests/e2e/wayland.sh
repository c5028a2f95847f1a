#!/usr/bin/env bash
# A Wayland session: weston (its X11 back end on Xvfb, which gives it a seat
# with a keyboard; the headless back end has none) with Xwayland, a session
# bus, XDG_SESSION_TYPE=wayland and Qt's Wayland plugin installed. The
# program must choose Xwayland (stay-on-top and pop-to-front need it), find
# no tray there (weston has none) and keep its window in the task bar
# instead; a popup comes up on Xwayland with the keyboard in the answer box,
# so that keys typed on the seat land in it. Weston ignores minimize and
# activation requests from X windows: the window stays up between words, so
# the popup is told by the program's activation request, seen on the root
# window. Usage: wayland.sh <build folder>
set -uo pipefail
source "$(dirname "$0")/session.sh"
# VERBARIUM_SHOTS: a folder for screenshots to look at.
shots=${VERBARIUM_SHOTS:-}

start_xvfb
outer=$DISPLAY
start_session_bus
fresh_home wayland
socket="wayland-verbarium-$$"
weston --backend=x11-backend.so --use-pixman --width=1000 --height=660 --socket="$socket" \
    --xwayland --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
pids+=($!)
xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" 2>/dev/null; }
listening() { [[ -n $(xwayland_display) ]]; }
wait_for 30 listening || { echo "FAIL: weston did not start Xwayland"; cat "$work/weston.log"; exit 1; }
inner=$(xwayland_display)
# Xwayland starts at the first connection; wait until it answers.
answers() { DISPLAY=$inner xdotool getdisplaygeometry >/dev/null 2>&1; }
wait_for 30 answers || { echo "FAIL: Xwayland does not answer on $inner"; cat "$work/weston.log"; exit 1; }

# Everything below looks at Xwayland, as the program sees it; keys are typed
# on the seat, the X server weston runs in.
export DISPLAY=$inner WAYLAND_DISPLAY=$socket XDG_SESSION_TYPE=wayland
keys() { DISPLAY=$outer xdotool "$@"; }
program_window() { xdotool search --name '^Verbarium - ' 2>/dev/null | head -n 1; }
has_window() { [[ -n $(program_window) ]]; }
focused() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$(program_window)" ]]; }
# The pointer over weston's output, where the seat's keyboard focus follows clicks.
keys mousemove 500 330

# Requests to the window manager (activate, minimize), as client messages
# to the root window that any client may watch.
xev -root -event structure -event substructure >"$work/requests.log" 2>&1 &
pids+=($!)
requests() {
    grep -c "message_type 0x[0-9a-f]* ($1)" "$work/requests.log" 2>/dev/null
}
more_requests() { (($(requests "$1") > $2)); }

write_settings SecTimes=1 Language=2000
"$bin" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
if wait_for 60 has_window; then
    pass "the window is on Xwayland ($inner), not a Wayland client"
else
    fail "no window on Xwayland within 60 s: $(cat "$work/program.log")"
    finish
fi
[[ -z $(xprop -root _NET_SYSTEM_TRAY_S0 2>/dev/null | grep "window id") ]] && pass "no tray on Xwayland" ||
    fail "a tray on Xwayland"
# The fall-back: the task bar keeps the window; weston shows it anyway.
xprop -id "$(program_window)" WM_HINTS | grep -q "Iconic" && pass "asks to start minimized" ||
    fail "did not ask to start minimized: $(xprop -id "$(program_window)" WM_HINTS)"

# Weston maps it all the same, in front with the keyboard, and the program
# follows what the compositor did: the window is up, so no word pops up
# until the user hides it.
wait_for 10 focused && pass "at start: shown with the keyboard" ||
    fail "at start: the focus is on $(xdotool getwindowfocus 2>/dev/null)"
minimizes=$(requests WM_CHANGE_STATE)
keys key Escape
wait_for 10 more_requests WM_CHANGE_STATE "$minimizes" && pass "Escape asks to minimize" ||
    fail "Escape sent no minimize request"

# The user works in another window meanwhile.
xev -geometry 300x200+650+420 -name other >/dev/null 2>&1 &
pids+=($!)
other_window() { xdotool search --name '^other$' 2>/dev/null | head -n 1; }
other_focused() { [[ -n $(other_window) && $(xdotool getwindowfocus 2>/dev/null) == "$(other_window)" ]]; }
click_other() { keys mousemove 800 520 click 1; other_focused; }
wait_for 30 click_other || fail "the other window did not take the keyboard"

# The popup, 10 s after hiding: the program asks for its window to be
# activated, and weston gives it the keyboard, in the answer box.
activation_asked() {
    grep -B1 "message_type 0x[0-9a-f]* (_NET_ACTIVE_WINDOW)" "$work/requests.log" |
        grep -q "window $(printf '0x%x' "$(program_window)"),"
}
if wait_for 60 activation_asked; then
    pass "popup: the window asks to be activated"
    wait_for 10 focused && pass "popup: the window has the keyboard" ||
        fail "popup: the keyboard stayed on $(xdotool getwindowfocus getwindowname 2>/dev/null)"
    keys type --delay 30 "Antwort"
    focused_text_is "Antwort" && pass "popup: the typed answer is in the answer box" ||
        fail "popup: the answer box holds \"$(clipboard)\""
    keys key Return
    [[ -n $shots ]] && sleep 1 && DISPLAY=$outer xwd -root -silent >"$shots/wayland-popup.xwd"
    minimizes=$(requests WM_CHANGE_STATE)
    keys key Escape
    wait_for 10 more_requests WM_CHANGE_STATE "$minimizes" && pass "popup: Escape asks to minimize" ||
        fail "popup: Escape sent no minimize request"
    kill -0 $program 2>/dev/null || { fail "the program ended"; finish; }
else
    fail "popup: no activation request within 60 s"
fi

# The session ends: SIGTERM, as at logout.
kill -TERM $program
wait_exit $program 30
status=$?
[[ $status -eq 0 ]] && pass "SIGTERM ends the program" || fail "SIGTERM: status $status"
finish
