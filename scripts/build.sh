#!/usr/bin/env bash
# Configures and builds into build/ and installs into build/prefix.
# Extra arguments go to cmake's configure step: the run command builds with
# -DBUILD_TESTING=OFF, since the tests need tools only the test command installs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$PWD/build/prefix" "$@" >/dev/null
cmake --build build -j"$(nproc)"
cmake --install build >/dev/null
