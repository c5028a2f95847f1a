#!/usr/bin/env bash
# Fails when a source includes a header from a layer above its own.
# Layers point one way: core <- store, wordlists, testing <- options, about <- gui
# <- app; platform holds interfaces, platform/linux their implementations,
# which only app/, the tests and the benchmarks reach. The dialogs' libraries
# know no window and no other dialog.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

allowed() { # layer of the including file -> allowed include prefixes
    case "$1" in
        core) echo "core/" ;;
        store) echo "core/ store/" ;;
        wordlists) echo "core/ store/ wordlists/" ;;
        testing) echo "core/ store/ testing/" ;;
        resources) echo "resources/" ;;
        platform) echo "core/ platform/[A-Za-z]*.h" ;;
        platform/linux) echo "core/ platform/" ;;
        options) echo "core/ platform/[A-Za-z]*.h options/" ;;
        about) echo "core/ resources/ platform/[A-Za-z]*.h about/" ;;
        gui) echo "core/ store/ wordlists/ testing/ resources/ platform/[A-Za-z]*.h gui/ options/ about/" ;;
        *) echo "*" ;;
    esac
}

status=0
while IFS= read -r file; do
    layer=${file%%/*}
    [[ $file == platform/linux/* ]] && layer=platform/linux
    patterns=$(allowed "$layer")
    [[ $patterns == "*" ]] && continue
    while IFS= read -r header; do
        # Only our own headers name a layer folder.
        [[ $header == */* ]] || continue
        top=${header%%/*}
        [[ -d $top ]] || continue
        ok=0
        for p in $patterns; do
            # shellcheck disable=SC2053
            if [[ $header == $p* || $header == $p ]]; then ok=1; break; fi
        done
        if ((!ok)); then
            echo "$file includes $header"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find core store wordlists testing resources platform gui options about app \
              \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
exit $status
