#!/bin/sh
# Runs the given test programs on a private X server with the keyboard groups
# us,ru,de: first without a notification area, then again with a tray host.
# -noreset keeps the keymap: the server would reset when setxkbmap disconnects.
exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" sh -c '
    export QT_QPA_PLATFORM=xcb
    command -v setxkbmap >/dev/null && setxkbmap -layout us,ru,de
    status=0
    for program in "$@"; do "$program" || status=1; done
    if command -v trayer >/dev/null; then
        trayer --edge bottom --align right --widthtype pixel --width 100 \
               --heighttype pixel --height 24 2>/dev/null &
        tray=$!
        # Wait until the tray host has claimed the notification area.
        for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
            xdotool search --class trayer >/dev/null 2>&1 && break
            sleep 0.25
        done
        for program in "$@"; do "$program" || status=1; done
        kill $tray
    fi
    exit $status
' sh "$@"
