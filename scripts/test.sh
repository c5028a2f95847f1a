#!/usr/bin/env bash
# Builds Verbarium (installing what is missing) and runs every test, the
# end-to-end run under Xvfb included.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --tests
bash scripts/build.sh -DBUILD_TESTING=ON
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
