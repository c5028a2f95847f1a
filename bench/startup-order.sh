#!/usr/bin/env bash
# Writes app/startup-order.txt: the program's own functions that run from
# exec until it rests in the tray, as the linker's section names. The
# executable is linked with them first, so that the code a resting program
# has touched fills a few pages instead of being spread over all of .text
# (the kernel maps file pages in 64 KiB windows around each fault). Run it
# after changes to what the start does; functions missing from the list
# only cost memory, never correctness.
# Usage: bench/startup-order.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
source "$(dirname "$0")/desktop.sh"
home=$work/home
mkdir -p "$home/rt" && chmod 700 "$home/rt"
HOME=$home XDG_CONFIG_HOME=$home/c XDG_DATA_HOME=$home/d XDG_RUNTIME_DIR=$home/rt \
    valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/start.out" \
    "$work/prefix/bin/verbarium" >/dev/null 2>&1 &
pid=$!
# Under valgrind the start takes some tens of seconds; then it rests.
sleep "${VERBARIUM_ORDER_WAIT:-60}"
kill -TERM $pid
wait $pid 2>/dev/null || true

# The functions that cost instructions in the executable itself, in the
# order callgrind lists them; C++ and C names alike become .text.<name>.
awk '
    /^ob=/ { s = $0; sub(/^ob=\([0-9]+\) ?/, "", s); id = $0; sub(/^ob=/, "", id); sub(/\).*/, ")", id)
             if (s != "") obs[id] = s; ob = obs[id] }
    /^cob=/ { s = $0; sub(/^cob=\([0-9]+\) ?/, "", s); id = $0; sub(/^cob=/, "", id); sub(/\).*/, ")", id)
              if (s != "") obs[id] = s }
    /^c?fn=/ { s = $0; sub(/^c?fn=\([0-9]+\) ?/, "", s); id = $0; sub(/^c?fn=/, "", id); sub(/\).*/, ")", id)
               if (s != "") fns[id] = s
               if ($0 ~ /^fn=/ && ob ~ /\/bin\/verbarium$/ && !seen[fns[id]]++) print ".text." fns[id] }
' "$work/start.out" | grep -v -e '^\.text\.0x' -e "'" |
    # A complete constructor or destructor is an alias of the base one,
    # whose section carries the base name.
    sed -e 'p' -e 's/\(C\|D\)1E/\12E/;t;d' >"$work/order"
# The static initialisers run at every start; gcc puts them and main in
# sections of their own prefix.
# Sorted, so that a new list differs from the old one by what the start
# runs, not by callgrind's order.
{ echo '.text.startup.*'; grep -v -e '_GLOBAL__sub_I_' -e '^\.text\.main$' "$work/order" | LC_ALL=C sort -u; } \
    >"$source/app/startup-order.txt"
echo "$(wc -l <"$source/app/startup-order.txt") functions in app/startup-order.txt"
