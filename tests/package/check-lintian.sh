#!/usr/bin/env bash
# Runs lintian on the package that package.deb built and checked: no error
# and no warning, and every informational tag it still prints is one that
# the package README explains (a new one fails until it is explained there).
set -euo pipefail
folder=$1
readme=$2
debs=("$folder"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "FAIL: no single .deb in $folder"; exit 1; }
deb=${debs[0]}

status=0
tags=$(lintian --display-info --tag-display-limit 0 "$deb") || status=$?
echo "$tags"
# Lintian's own exit status: 1 for errors and warnings (its default
# --fail-on), 2 for a run that did not finish.
((status == 0)) || { echo "FAIL: lintian exit status $status"; exit 1; }
if grep -E '^[EW]: ' <<<"$tags"; then
    echo "FAIL: lintian errors or warnings"
    exit 1
fi
unexplained=0
while read -r tag; do
    [[ -n $tag ]] || continue
    grep -qF "\`$tag\`" "$readme" || { echo "FAIL: informational tag $tag is not explained in $readme"; unexplained=1; }
done < <(sed -n 's/^I: [^ ]*: \([^ ]*\).*/\1/p' <<<"$tags" | sort -u)
exit $unexplained
