#!/bin/sh
# Runs the given test program on a private X server whose keyboard has the
# groups us,ru,il. Without Xvfb or setxkbmap the program runs offscreen and
# reports what is missing as a skip.
# -noreset keeps the keymap: the server would reset when setxkbmap disconnects.
missing=""
command -v xvfb-run >/dev/null || missing="xvfb-run"
command -v setxkbmap >/dev/null || missing="${missing:+$missing, }setxkbmap"
if [ -n "$missing" ]; then
    VERBARIUM_XVFB_MISSING="$missing" QT_QPA_PLATFORM=offscreen exec "$1"
fi
exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" sh -c '
    export QT_QPA_PLATFORM=xcb
    setxkbmap -layout us,ru,il || exit 1
    exec "$1"
' sh "$1"
