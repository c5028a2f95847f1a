#!/usr/bin/env bash
# The tray as KDE Plasma, Xfce's panel, GNOME's AppIndicator extension and
# the tiling-desktop bars offer it: the StatusNotifierItem D-Bus protocol,
# with Debian's status-notifier-watcher and gtk-sni-tray-standalone as the
# watcher and the host, on Xvfb with a session bus of the test's own. The
# item is read and driven over D-Bus as a host does it; the host's window is
# compared before and after to see that it draws what the item shows.
# Usage: tray-sni.sh <build folder>
set -uo pipefail
source "$(dirname "$0")/session.sh"

start_xvfb
start_session_bus
fresh_home sni

status-notifier-watcher >"$work/watcher.log" 2>&1 &
pids+=($!)
watcher() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}
watcher_up() { watcher ProtocolVersion >/dev/null; }
wait_for 30 watcher_up || { echo "FAIL: no watcher on the bus"; cat "$work/watcher.log"; exit 1; }
gtk-sni-tray-standalone --bottom --size 32 >"$work/host.log" 2>&1 &
host_pid=$!
pids+=($host_pid)
host_registered() { [[ $(watcher IsStatusNotifierHostRegistered) == *true* ]]; }
wait_for 30 host_registered || { echo "FAIL: the host did not register"; cat "$work/host.log"; exit 1; }
host_window() { xdotool search --onlyvisible --pid "$host_pid" 2>/dev/null | head -n 1; }
host_shown() { [[ -n $(host_window) ]]; }
wait_for 30 host_shown || { echo "FAIL: the host shows no window"; exit 1; }
# What the host's window shows, as a checksum of its pixels.
host_picture() { xwd -silent -id "$(host_window)" 2>/dev/null | tail -c +200 | md5sum | cut -c1-32; }
empty_host=$(host_picture)

# The registered item: its bus name (a watcher may add the object path).
item() { watcher RegisteredStatusNotifierItems | grep -o "'[^']*'" | head -n 1 | tr -d "'" | cut -d/ -f1; }
registered() { [[ -n $(item) ]]; }
gone() { [[ -z $(item) ]]; }
property() {
    gdbus call --session --dest "$(item)" --object-path /StatusNotifierItem \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem "$1" 2>/dev/null
}
icon_sum() { property IconPixmap | md5sum | cut -c1-32; }
tool_tip() { property ToolTip | sed -n "s/^(<('[^']*', @a(iiay) \[\], '\(.*\)', '')>,)$/\1/p"; }
# The exported menu: "id<TAB>label" per entry, separators left out.
menu() {
    local path
    path=$(property Menu | sed -n "s/.*objectpath '\([^']*\)'.*/\1/p")
    gdbus call --session --dest "$(item)" --object-path "$path" \
        --method com.canonical.dbusmenu.GetLayout -- 0 -1 '@as []' 2>/dev/null |
        grep -oP "\(\d+, \{[^}]*'label': <'[^']*'>" |
        sed -E "s/^\(([0-9]+), .*'label': <'([^']*)'>$/\1\t\2/"
}
menu_labels() { menu | cut -f2 | paste -sd '|'; }
# A click on the menu entry captioned $1, as the host sends it.
click() {
    local id path
    id=$(menu | awk -F'\t' -v l="$1" '$2 == l { print $1; exit }')
    [[ -n $id ]] || { fail "no menu entry \"$1\" in: $(menu_labels)"; return 1; }
    path=$(property Menu | sed -n "s/.*objectpath '\([^']*\)'.*/\1/p")
    gdbus call --session --dest "$(item)" --object-path "$path" \
        --method com.canonical.dbusmenu.Event -- "$id" clicked '<0>' 0 >/dev/null
}
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
named_shown() { [[ -n $(window_named "$1") ]]; }
named_gone() { [[ -z $(window_named "$1") ]]; }
# Escape in the window captioned $1, given the keyboard first.
escape_in() {
    xdotool windowfocus --sync "$(window_named "$1")" 2>/dev/null
    xdotool key Escape
    wait_for 10 named_gone "$1"
}

# --- one run in Russian: the item, its menu, and each entry ------------------
language=0
t() { text_of "$1" $language; }
write_settings SecTimes=24 Language=$language
"$bin" >"$work/program.log" 2>&1 &
program=$!
pids+=($program)
if ! wait_for 60 registered; then
    fail "no item registered within 60 s: $(cat "$work/program.log")"
    finish
fi
pass "the item registered with the watcher"
[[ $(property Title) == "(<'Verbarium'>,)" ]] && pass "title" || fail "title: $(property Title)"
[[ $(tool_tip) == "Verbarium$(t 239)" ]] && pass "tool tip \"$(tool_tip)\"" || fail "tool tip: $(property ToolTip)"
[[ $(property IconPixmap) == *"(32, 32, [byte"* ]] && pass "icon of 32x32 pixels" || fail "no icon pixmap: $(property IconPixmap | cut -c1-200)"
[[ $(property Status) == "(<'Active'>,)" ]] && pass "status Active" || fail "status: $(property Status)"
enabled_icon=$(icon_sum)
host_draws() { [[ $(host_picture) != "$empty_host" ]]; }
wait_for 20 host_draws && pass "the host draws the item" || fail "the host's window did not change"
enabled_host=$(host_picture)

expected="$(t 220)|$(t 206)|$(t 529)|$(t 222)|$(t 205)|$(t 225)"
[[ $(menu_labels) == "$expected" ]] && pass "menu: $expected" || fail "menu: $(menu_labels), expected $expected"

# Disable: another icon and tip, drawn by the host; the entry reads Enable.
click "$(t 222)"
disabled_tip() { [[ $(tool_tip) == "Verbarium$(t 240)" ]]; }
wait_for 10 disabled_tip && pass "disabled: tool tip \"$(tool_tip)\"" || fail "disabled: tool tip $(property ToolTip)"
[[ $(icon_sum) != "$enabled_icon" ]] && pass "disabled: the icon changed" || fail "disabled: same icon"
host_changed() { [[ $(host_picture) != "$enabled_host" ]]; }
wait_for 10 host_changed && pass "disabled: the host draws the new icon" || fail "disabled: the host's window did not change"
[[ $(menu_labels) == *"|$(t 223)|"* ]] && pass "menu offers $(t 223)" || fail "menu after disable: $(menu_labels)"
click "$(t 223)"
enabled_tip() { [[ $(tool_tip) == "Verbarium$(t 239)" ]]; }
wait_for 10 enabled_tip && pass "enabled again" || fail "enable: tool tip $(property ToolTip)"
[[ $(icon_sum) == "$enabled_icon" ]] && pass "enabled: the first icon back" || fail "enable: icon not back"

# Options and About open their dialogs; Escape closes them.
click "$(t 206)"
options_title="^$(t 100)\$"
if wait_for 20 named_shown "$options_title"; then
    pass "Options opens the options dialog"
    escape_in "$options_title" || fail "Escape left the options dialog open"
else
    fail "Options: no dialog captioned $(t 100)"
fi
click "$(t 205)"
about_title="^$(t 0)Verbarium\$"
if wait_for 20 named_shown "$about_title"; then
    pass "About opens \"$(t 0)Verbarium\""
    escape_in "$about_title" || fail "Escape left the about box open"
else
    fail "About: no window captioned $(t 0)Verbarium"
fi

# Activate (a left click in the host) pops the window up with a word; the
# item leaves the tray while the window is up and comes back when it hides.
gdbus call --session --dest "$(item)" --object-path /StatusNotifierItem \
    --method org.kde.StatusNotifierItem.Activate -- 0 0 >/dev/null
if wait_for 20 window_shown; then
    pass "Activate shows the window"
    wait_for 10 gone && pass "no item while the window is up" || fail "the item stayed while the window is up"
    keys type --delay 20 "answer"
    focused_text_is answer && pass "a typed answer lands in the window" ||
        fail "the answer box holds \"$(clipboard)\""
    keys key Escape
    wait_for 10 window_hidden && pass "Escape hides the window" || fail "Escape did not hide the window"
    wait_for 20 registered && pass "the item is back" || fail "no item after hiding"
else
    fail "Activate did not show the window"
fi

# Exit ends the program and takes the item away.
wait_for 20 registered && click "$(t 225)"
wait_exit $program 30
status=$?
[[ $status -eq 0 ]] && pass "Exit ends the program" || fail "Exit: status $status"
wait_for 10 gone && pass "Exit removes the item" || fail "the item stayed after Exit"

# --- blinking before a popup, seen by the host ---------------------------------
fresh_home sni-blink
write_settings SecTimes=1 Language=1000
"$bin" >"$work/blink.log" 2>&1 &
program=$!
pids+=($program)
wait_for 60 registered || fail "blink run: no item"
first=$(icon_sum)
wait_for 20 host_draws
icons=() pictures=()
# The popup is 10 s after the start, the blinking in the 4 s before it;
# sampled as fast as the machine allows, for at most 60 s.
end=$((SECONDS + 60))
while ((SECONDS < end)) && ! window_shown; do
    if registered; then
        icons+=("$(icon_sum)")
        pictures+=("$(host_picture)")
    fi
    sleep 0.1
done
distinct() { printf '%s\n' "$@" | sort -u | grep -c .; }
window_shown && pass "popup after blinking" || fail "no popup within 60 s"
(($(distinct "${icons[@]}") >= 2)) && pass "the item's icon blinked" || fail "the item's icon never changed ($first)"
(($(distinct "${pictures[@]}") >= 2)) && pass "the host drew the blinking" ||
    fail "the host showed $(distinct "${pictures[@]}") pictures while blinking"
kill -TERM $program
wait_exit $program 30 || fail "blink run: no clean exit"
finish
