# Shared by the start-up bench scripts, sourced, not run: a scratch folder
# ($work, removed at exit), a virtual X server with a tray host ($DISPLAY),
# and the program installed from the build folder $build into $work/prefix.
work=$(mktemp -d /tmp/verbarium-bench.XXXXXX)
xvfb=
# The server runs in a process substitution, which is no job: killed by its
# pid, or the final wait would wait for it for ever.
trap 'kill $(jobs -p) $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

exec 5< <(Xvfb -displayfd 1 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -t 10 number <&5
export DISPLAY=":$number"
unset QT_QPA_PLATFORM
trayer --edge bottom --align right --widthtype request --height 24 >/dev/null 2>&1 &
sleep 1

cmake --install "$build" --prefix "$work/prefix" >/dev/null
