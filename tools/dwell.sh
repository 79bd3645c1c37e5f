#!/usr/bin/env bash
# Installs the Debian packages that are missing (the same names on Debian 12 and 13), builds both programs, then either starts
# Dwellpaint ("run") or runs every test ("test"). Only apt-get runs as root (through sudo when
# the caller is not root); the build belongs to the user who runs the command.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"
command=${1:-}

# What building and running the programs needs ("run" builds without the tests).
run_packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libjpeg62-turbo-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libcups2-dev libxcb1-dev libfontconfig-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fonts-liberation2 fonts-comic-neue
)

# What only the tests need: GoogleTest and Google Benchmark, an X server of their own, a
# pointer to move and the X libraries that read its cursor, a print server with a PDF printer,
# video and sound tools, a session bus and
# the accessibility bus with the introspection data a Python client reaches it through, and what
# checks the package (cpack's dependency list, lintian, the desktop entry and AppStream validators),
# and the window managers of the usual desktops that the end-to-end flows run under.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool ffmpeg valgrind libx11-dev libxfixes-dev
  cups printer-driver-cups-pdf poppler-utils
  dbus-daemon at-spi2-core python3 python3-gi gir1.2-atspi-2.0
  dpkg-dev file lintian desktop-file-utils appstream
  openbox xfwm4 mutter kwin-x11
)

# What the sanitizer builds need beyond the tests' packages: clang, its sanitizer runtimes and
# the symbolizer that turns the reports' addresses into file and line.
sanitize_packages=(
  clang libclang-rt-dev llvm
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The sound test plays to a sound server of its own. A desktop with PipeWire serves it through
# pipewire-pulse; pulseaudio is installed only where neither is, since on a desktop it would
# take the place of PipeWire's sound server (pipewire-audio conflicts with it).
if ! installed pulseaudio && ! installed pipewire-pulse; then
  test_packages+=(pulseaudio)
fi

# Runs a command as root: directly for root, else through sudo.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

install_missing() {
  local missing=()
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not installed. Install them as root:" >&2
    echo "  su -c 'apt-get install ${missing[*]}'" >&2
    echo "then run this command again as yourself." >&2
    exit 1
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "Installing with sudo (apt-get only): ${missing[*]}"
  else
    echo "Installing: ${missing[*]}"
  fi
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Dwellpaint reads and moves the pointer through X11 (XWayland in a Wayland session).
check_display() {
  [ -n "${DISPLAY:-}" ] && return 0
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "This Wayland session offers no X11 display (WAYLAND_DISPLAY is set, DISPLAY is not)." >&2
    echo "Dwellpaint reads and moves the pointer through X11: turn XWayland on in your desktop's" >&2
    echo "settings, or choose an X11 (Xorg) session when you log in, then run this command again." >&2
  else
    echo "There is no display to show Dwellpaint on (DISPLAY is not set)." >&2
    echo "Start this command from a graphical session, or under a virtual one:" >&2
    echo "  xvfb-run -a $0 run    (xvfb-run is in the Debian package xvfb)" >&2
  fi
  exit 1
}

# $1: ON to build the tests, fuzz programs and benchmarks too.
build_all() {
  if [ -e "$build" ] && [ ! -w "$build" ]; then
    echo "$build belongs to another user (an earlier run as root?), so it cannot be built as $(id -un)." >&2
    echo "Remove it and run this command again: sudo rm -rf '$build'" >&2
    exit 1
  fi
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$1" >/dev/null
  cmake --build "$build" -j "$(nproc)"
}

# Started through sudo: the packages are installed as root, everything else runs as the user
# who called sudo, so that build/ stays theirs (cmake --install --prefix ~/.local needs that).
as_caller() {
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    exec sudo -u "$SUDO_USER" -H --preserve-env=DISPLAY,WAYLAND_DISPLAY,XAUTHORITY,XDG_RUNTIME_DIR \
      "$here/tools/dwell.sh" "$command"
  fi
}

# Runs ctest in a sanitizer build ($1) with the given arguments; the runtime of every process the
# tests start (the programs under test too) writes its reports into one folder, which must stay
# empty. Returns non-zero on a failed test or any report.
sanitized_ctest() {
  local dir=$1
  shift
  local logs="$dir/sanitizer-reports"
  rm -rf "$logs"
  mkdir -p "$logs"
  local status=0
  (
    cd "$dir"
    export ASAN_OPTIONS="log_path=$logs/asan:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export LSAN_OPTIONS="suppressions=$here/tools/sanitize/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1:halt_on_error=1:suppressions=$here/tools/sanitize/ubsan.supp"
    export TSAN_OPTIONS="log_path=$logs/tsan:halt_on_error=1:second_deadlock_stack=1:suppressions=$here/tools/sanitize/tsan.supp"
    export ASAN_SYMBOLIZER_PATH=$symbolizer UBSAN_SYMBOLIZER_PATH=$symbolizer TSAN_SYMBOLIZER_PATH=$symbolizer
    ctest --output-on-failure --timeout 1800 -j "$(nproc)" "$@"
  ) || status=$?
  if compgen -G "$logs/*" >/dev/null; then
    echo "Sanitizer reports (in $logs):" >&2
    cat "$logs"/* >&2
    status=1
  fi
  return $status
}

# Builds with clang and AddressSanitizer plus UndefinedBehaviorSanitizer into build-asan and runs
# every test there, then builds the programs whose tests use threads with ThreadSanitizer into
# build-tsan and runs those tests.
sanitize_all() {
  symbolizer=$(command -v llvm-symbolizer || true)
  if [ -z "$symbolizer" ]; then
    for candidate in /usr/lib/llvm-*/bin/llvm-symbolizer; do
      [ -x "$candidate" ] && symbolizer=$candidate
    done
  fi
  local asan="$here/build-asan" tsan="$here/build-tsan" status=0
  CC=clang CXX=clang++ cmake -S "$here" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DDWELL_SANITIZE=address,undefined >/dev/null
  cmake --build "$asan" -j "$(nproc)"
  sanitized_ctest "$asan" -LE package || status=1

  CC=clang CXX=clang++ cmake -S "$here" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=ON -DDWELL_SANITIZE=thread >/dev/null
  cmake --build "$tsan" -j "$(nproc)" --target dwellpaint dwellguide dwellguide-video \
    viewer_video_tests viewer_windows_tests windows_tests toolkit_tests
  # Video decoding and sound run on threads of their own; printing leaves the window thread.
  # The sound test is left out: it starts its sound server and its checks through QProcess,
  # whose clone() the thread checker's runtime cannot follow.
  sanitized_ctest "$tsan" -L 'viewer/video' -E 'VideoSound' || status=1
  sanitized_ctest "$tsan" -R 'Print' -L 'viewer/windows|windows|toolkit' || status=1
  if [ $status -eq 0 ]; then
    echo "Sanitizer runs passed: no test failed and no report was written."
  fi
  return $status
}

case "$command" in
  run)
    check_display
    install_missing "${run_packages[@]}"
    as_caller
    build_all OFF
    cd "$build/bin"
    exec env QT_QPA_PLATFORM=xcb ./dwellpaint
    ;;
  test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    as_caller
    build_all ON
    cd "$build"
    # Unit and widget tests run side by side, and a few end-to-end tests (each on its own X server)
    # beside them: an end-to-end test takes several of the processors, as it times real dwells.
    ctest --output-on-failure --timeout 600 -j "$(nproc)"
    ;;
  sanitize)
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${sanitize_packages[@]}"
    as_caller
    sanitize_all
    ;;
  *)
    echo "usage: $0 run|test|sanitize" >&2
    exit 2
    ;;
esac
