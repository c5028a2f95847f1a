#!/usr/bin/env bash
# Builds Verbarium (installing what is missing) and starts it: it goes to the
# tray with its default dictionary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh -DBUILD_TESTING=OFF
exec build/prefix/bin/verbarium
