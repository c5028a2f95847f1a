#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the end-to-end runs
# need, and only those that are missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-charts-dev libsqlite3-dev libx11-dev libxcb1-dev mdbtools-dev libexpat1-dev
    # Anki decks: zip archives, zstd-compressed parts in the newer layout.
    libzip-dev libzstd-dev
    # Qt TextToSpeech's headers include QtQmlIntegration, which only the
    # declarative development package ships.
    qt6-speech-dev qt6-declarative-dev
    # The speech service and its voices, so that the program speaks words.
    qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng
    fonts-dejavu-core
)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(xvfb xauth x11-xkb-utils xdotool trayer sox sqlite3 x11-utils procps clang-format
                  kdeedu-kvtml-data desktop-file-utils appstream dpkg-dev
                  libkeduvocdocument-dev qtbase5-dev lintian
                  # The desktop tests: a session bus, a StatusNotifierItem
                  # watcher and host, a window manager without a tray, and a
                  # Wayland compositor with Xwayland (Qt's Wayland plugin too,
                  # so that the program's choice of Xwayland is what is tested).
                  dbus-daemon libglib2.0-bin haskell-status-notifier-item-utils
                  haskell-gtk-sni-tray-utils x11-apps xclip openbox weston xwayland qt6-wayland)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
        --no-install-recommends "${missing[@]}"
fi
