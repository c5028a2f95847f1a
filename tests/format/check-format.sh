#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it
# under the repository's .clang-format; names every such file. The sources
# are formatted with clang-format 14 (Debian 12), which scripts/deps.sh installs.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

format=$(command -v clang-format-14 || command -v clang-format || true)
if [[ -z $format ]]; then
    echo "clang-format is not installed (bash scripts/deps.sh --tests)" >&2
    exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | grep -v '^build/')
else
    mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) \
        -print | sed 's|^\./||' | sort)
fi

status=0
for file in "${files[@]}"; do
    [[ -f $file ]] || continue
    if ! "$format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file"
        status=1
    fi
done
((status == 0)) && echo "${#files[@]} files formatted ($("$format" --version))"
exit $status
