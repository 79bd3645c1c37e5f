#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds both programs, then either starts
# Dwellpaint ("run") or runs every test ("test").
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libjpeg62-turbo-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libcups2-dev libx11-dev libxfixes-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool ffmpeg pulseaudio
  cups printer-driver-cups-pdf poppler-utils
  fonts-liberation2 fonts-comic-neue
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    if [ "$(id -u)" -ne 0 ]; then
      echo "These Debian packages are missing; run this command as root to install them: ${missing[*]}" >&2
      exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build_all
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "Dwellpaint is built in $build/bin, but there is no display to show it on (DISPLAY is not set)." >&2
      echo "Start it from a graphical session, or under a virtual one: xvfb-run -a $0 run" >&2
      exit 1
    fi
    cd "$build/bin"
    # Reading and warping the global pointer needs X11 (XWayland under Wayland).
    exec env QT_QPA_PLATFORM=xcb ./dwellpaint
    ;;
  test)
    install_missing
    build_all
    cd "$build"
    # Unit and widget tests run side by side; the end-to-end tests, which time real dwells, run alone.
    ctest --output-on-failure --timeout 600 -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
