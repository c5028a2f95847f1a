# Shared by the desktop tests: the program installed from the build folder
# into a scratch folder, fresh HOME and XDG folders, a virtual X server or a
# private session bus, and waiting with time limits. Sourced, not run.
# Sets: build, work, bin, failures; defines the helpers below.

build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/verbarium-desktop.XXXXXX)
failures=0
pids=()

cleanup() {
    local pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
finish() { exit $((failures == 0 ? 0 : 1)); }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
bin="$work/prefix/bin/verbarium"
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

fresh_home() {
    local home="$work/$1"
    mkdir -p "$home/config/Verbarium" "$home/data" "$home/runtime" "$home/cache"
    chmod 700 "$home/runtime"
    export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/runtime" XDG_CACHE_HOME="$home/cache"
}

# The settings file the program reads at start: one key=value per argument.
write_settings() {
    printf '[Settings]\n' >"$XDG_CONFIG_HOME/Verbarium/Verbarium.conf"
    printf '%s\n' "$@" >>"$XDG_CONFIG_HOME/Verbarium/Verbarium.conf"
}

# Reads the first line a starting server writes into file $1 (up to 30 s).
first_line() {
    local i
    for ((i = 0; i < 300; i++)); do
        # Written in one go; a moment more for the line's end.
        [[ -s $1 ]] && { sleep 0.1; head -n 1 "$1"; return 0; }
        sleep 0.1
    done
    return 1
}

# A virtual X server; $1: its screen, 1024x700x24 unless given. -noreset:
# the server outlives its last client between the runs of a test.
start_xvfb() {
    Xvfb -displayfd 3 -noreset -screen 0 "${1:-1024x700x24}" -nolisten tcp 3>"$work/display" 2>/dev/null &
    pids+=($!)
    local number
    number=$(first_line "$work/display") || { echo "FAIL: Xvfb did not start"; exit 1; }
    export DISPLAY=":$number"
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
}

# A session bus of this test's own, as every desktop session has one.
start_session_bus() {
    dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
    pids+=($!)
    local address
    address=$(first_line "$work/bus") || { echo "FAIL: no session bus"; exit 1; }
    export DBUS_SESSION_BUS_ADDRESS="$address"
}

# Succeeds once "$@" does, polling for up to $1 seconds.
wait_for() {
    local limit=$1 i
    shift
    for ((i = 0; i < limit * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to $2 seconds for process $1 to end; returns its status (124: still running).
wait_exit() {
    local pid=$1 limit=$2 i
    for ((i = 0; i < limit * 10; i++)); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            return $?
        fi
        sleep 0.1
    done
    return 124
}

# A text of the program's table (relative id $1, language base $2), escapes undone.
text_of() {
    local line
    line=$(grep -P "^$(($2 + $1))\t" "$source_dir/resources/texts/texts.source.tsv" | head -n 1)
    line=${line#*$'\t'}
    line=${line//\\s/ }
    printf '%s' "$line"
}

# The main window, captioned "Verbarium - <dictionary>", shown.
main_window() { xdotool search --onlyvisible --name '^Verbarium - ' 2>/dev/null | head -n 1; }
window_shown() { [[ -n $(main_window) ]]; }
window_hidden() { [[ -z $(main_window) ]]; }

# Keys go to the X server that has the keyboard (the seat, under a nested
# compositor); the clipboard is read where the program runs.
keys() { xdotool "$@"; }
clipboard() { xclip -selection clipboard -o 2>/dev/null; }
clipboard_is() { [[ $(clipboard) == "$1" ]]; }
# Whether the focused text box holds $1: select all, copy, and wait up to
# 10 s for the clipboard to read it.
focused_text_is() {
    keys key --clearmodifiers ctrl+a ctrl+c
    wait_for 10 clipboard_is "$1"
}
