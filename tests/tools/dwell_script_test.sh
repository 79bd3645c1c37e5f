#!/usr/bin/env bash
# The set-up command tools/dwell.sh with apt-get, sudo, id, dpkg-query, cmake and ctest replaced
# by recorders: which packages it installs for "run" and "test", who installs and who builds,
# and that it stops before anything else when there is no X11 display.
# Usage: dwell_script_test.sh PATH/TO/tools/dwell.sh
set -uo pipefail

script=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0

fail() {
  echo "FAILED: $case_name: $*" >&2
  failures=$((failures + 1))
}

# A repository of its own around a copy of the script, so the build folder is the test's.
mkdir -p "$root/repo/tools" "$root/bin"
cp "$script" "$root/repo/tools/dwell.sh"
log="$root/log"

# Only these real tools, so that a missing sudo can be shown.
for tool in bash env dirname grep nproc cat mkdir rm touch chmod; do
  ln -s "$(command -v "$tool")" "$root/bin/$tool"
done
stub() {
  printf '#!/bin/bash\n%s\n' "$2" >"$root/bin/$1"
  chmod +x "$root/bin/$1"
}
stub id 'if [ "$1" = -u ]; then echo "${FAKE_UID:-1000}"; else echo "${FAKE_USER:-alice}"; fi'
stub dpkg-query 'for p in $FAKE_INSTALLED; do [ "$p" = "${@: -1}" ] && { echo "install ok installed"; exit 0; }; done; exit 1'
stub apt-get 'echo "apt-get uid=${FAKE_UID:-1000} $*" >>"$DWELL_TEST_LOG"'
stub sudo 'echo "sudo $*" >>"$DWELL_TEST_LOG"
if [ "$1" = -u ]; then export FAKE_UID=1000; shift 2; while [ "${1#-}" != "$1" ]; do shift; done; unset SUDO_USER
else export FAKE_UID=0; fi
exec "$@"'
stub cmake 'echo "cmake uid=${FAKE_UID:-1000} $*" >>"$DWELL_TEST_LOG"
if [ "$1" = --build ]; then mkdir -p "$2/bin"; printf "#!/bin/bash\necho \"dwellpaint uid=\${FAKE_UID:-1000} QT_QPA_PLATFORM=\$QT_QPA_PLATFORM\" >>\"\$DWELL_TEST_LOG\"\n" >"$2/bin/dwellpaint"; chmod +x "$2/bin/dwellpaint"; fi'
stub ctest 'echo "ctest uid=${FAKE_UID:-1000}" >>"$DWELL_TEST_LOG"'

# Runs the script with a clean environment plus the given variables; sets out, err, status.
run_script() {
  rm -f "$log"
  touch "$log"
  rm -rf "$root/repo/build"
  env -i PATH="$root/bin" HOME="$root" DWELL_TEST_LOG="$log" "$@" \
    bash "$root/repo/tools/dwell.sh" "$command" >"$root/out" 2>"$root/err"
  status=$?
  out=$(cat "$root/out")
  err=$(cat "$root/err")
}
installed_packages() { grep -o 'apt-get uid=[0-9]* install .*' "$log" | sed 's/.*--no-install-recommends //'; }

# Every package either list of the script names, and the sound server the tests may add.
everything="$(sed -n '/^[a-z_]*packages=(/,/^)/{/=(\|^)/d;p}' "$script" | tr -s ' \n' '  ') pulseaudio"
[[ $everything == *" qt6-base-dev "* && $everything == *" xdotool "* ]] || { echo "package lists not found in $script"; exit 1; }
ln -s "$(command -v sed)" "$root/bin/sed"

case_name="Wayland without X11 stops before installing or building"
command=run
run_script WAYLAND_DISPLAY=wayland-0
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "Wayland" <<<"$err" || fail "no word of Wayland in: $err"
grep -q "XWayland" <<<"$err" || fail "no way out named in: $err"
[ ! -s "$log" ] || fail "it went on: $(cat "$log")"

case_name="no display at all stops before installing or building"
run_script
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "no display" <<<"$err" || fail "unclear message: $err"
[ ! -s "$log" ] || fail "it went on: $(cat "$log")"

case_name="run as a user: sudo for apt-get only, the run packages only, built without the tests and started as the user"
run_script DISPLAY=:5
[ "$status" -eq 0 ] || fail "exit status $status: $err"
grep -q "^sudo env DEBIAN_FRONTEND=noninteractive apt-get install" "$log" || fail "apt-get not through sudo: $(cat "$log")"
pkgs=" $(installed_packages) "
for p in qt6-base-dev libjpeg62-turbo-dev fonts-comic-neue; do
  [[ $pkgs == *" $p "* ]] || fail "$p not installed: $pkgs"
done
for p in pulseaudio xvfb xdotool cups ffmpeg libgtest-dev libgmock-dev libbenchmark-dev lintian; do
  [[ $pkgs != *" $p "* ]] || fail "run installs the test package $p"
done
grep -q "^cmake uid=1000 -S .* -DBUILD_TESTING=OFF" "$log" || fail "not configured without the tests: $(cat "$log")"
grep -q "^cmake uid=1000 --build" "$log" || fail "not built as the user: $(cat "$log")"
grep -q "^dwellpaint uid=1000 QT_QPA_PLATFORM=xcb" "$log" || fail "Dwellpaint not started: $(cat "$log")"

case_name="run as a user without sudo: a clear message and nothing installed"
rm -f "$root/bin/sudo"
run_script DISPLAY=:5
[ "$status" -ne 0 ] || fail "exit status 0"
grep -q "sudo is not installed" <<<"$err" || fail "unclear message: $err"
grep -q "qt6-base-dev" <<<"$err" || fail "the missing packages are not named: $err"
[ ! -s "$log" ] || fail "it went on: $(cat "$log")"

case_name="run with every package there needs no root at all"
run_script DISPLAY=:5 FAKE_INSTALLED="$everything"
[ "$status" -eq 0 ] || fail "exit status $status: $err"
! grep -q "apt-get" "$log" || fail "apt-get ran: $(cat "$log")"
grep -q "^dwellpaint uid=1000" "$log" || fail "Dwellpaint not started: $(cat "$log")"

case_name="test as root (CI): apt-get directly, the test packages too, pulseaudio where no sound server is"
command=test
run_script FAKE_UID=0
[ "$status" -eq 0 ] || fail "exit status $status: $err"
grep -q "^apt-get uid=0 install" "$log" || fail "apt-get not run as root: $(cat "$log")"
pkgs=" $(installed_packages) "
for p in qt6-base-dev libgtest-dev libgmock-dev xvfb xdotool cups pulseaudio lintian appstream desktop-file-utils; do
  [[ $pkgs == *" $p "* ]] || fail "$p not installed: $pkgs"
done
grep -q "^cmake uid=0 -S .* -DBUILD_TESTING=ON" "$log" || fail "not configured with the tests: $(cat "$log")"
grep -q "^ctest uid=0" "$log" || fail "the tests did not run: $(cat "$log")"

case_name="test beside PipeWire's sound server installs no pulseaudio"
run_script FAKE_UID=0 FAKE_INSTALLED="pipewire-pulse pipewire-audio"
pkgs=" $(installed_packages) "
[[ $pkgs != *" pulseaudio "* ]] || fail "pulseaudio would replace pipewire-audio: $pkgs"
[[ $pkgs == *" xvfb "* ]] || fail "xvfb not installed: $pkgs"

case_name="started through sudo: installs as root, builds and starts as the caller"
stub sudo 'echo "sudo $*" >>"$DWELL_TEST_LOG"
if [ "$1" = -u ]; then export FAKE_UID=1000; shift 2; while [ "${1#-}" != "$1" ]; do shift; done; unset SUDO_USER
else export FAKE_UID=0; fi
exec "$@"'
command=run
run_script DISPLAY=:5 FAKE_UID=0 SUDO_USER=alice
[ "$status" -eq 0 ] || fail "exit status $status: $err"
grep -q "^apt-get uid=0 install" "$log" || fail "apt-get not run as root: $(cat "$log")"
grep -q "^sudo -u alice" "$log" || fail "not handed back to the caller: $(cat "$log")"
grep -q "^cmake uid=1000 --build" "$log" || fail "built as root: $(cat "$log")"
! grep -q "^cmake uid=0" "$log" || fail "configured as root: $(cat "$log")"

case_name="a build folder left by root is named, not built over"
mkdir -p "$root/repo/build"
chmod a-w "$root/repo/build"
rm -f "$log"; touch "$log"
env -i PATH="$root/bin" HOME="$root" DWELL_TEST_LOG="$log" DISPLAY=:5 FAKE_INSTALLED="$everything" \
  bash "$root/repo/tools/dwell.sh" run >"$root/out" 2>"$root/err"
status=$?
chmod u+w "$root/repo/build"
if [ "$(id -u)" -ne 0 ]; then # root may write anywhere
  [ "$status" -ne 0 ] || fail "exit status 0"
  grep -q "rm -rf" "$root/err" || fail "unclear message: $(cat "$root/err")"
fi

case_name="sanitize: clang and the test packages, an ASan/UBSan build running every test, a TSan build running the threaded ones"
stub ctest 'echo "ctest uid=${FAKE_UID:-1000} dir=${PWD##*/} ASAN_OPTIONS=$ASAN_OPTIONS $*" >>"$DWELL_TEST_LOG"
[ -n "${FAKE_REPORT:-}" ] && [ "${PWD##*/}" = "$FAKE_REPORT" ] && echo "ERROR: AddressSanitizer: heap-use-after-free" >"$PWD/sanitizer-reports/asan.4711"
exit 0'
command=sanitize
run_script FAKE_UID=0
[ "$status" -eq 0 ] || fail "exit status $status: $err"
pkgs=" $(installed_packages) "
for p in clang libclang-rt-dev llvm xvfb xdotool libgtest-dev qt6-base-dev; do
  [[ $pkgs == *" $p "* ]] || fail "$p not installed: $pkgs"
done
grep -q "^cmake uid=0 -S .* -B $root/repo/build-asan .*-DDWELL_SANITIZE=address,undefined" "$log" || fail "no ASan/UBSan build: $(cat "$log")"
grep -q "^cmake uid=0 -S .* -B $root/repo/build-tsan .*-DDWELL_SANITIZE=thread" "$log" || fail "no TSan build: $(cat "$log")"
grep -q "^ctest uid=0 dir=build-asan ASAN_OPTIONS=log_path=$root/repo/build-asan/sanitizer-reports/" "$log" || fail "the tests did not run sanitized: $(cat "$log")"
grep -q "^ctest uid=0 dir=build-tsan .*Print" "$log" || fail "the printing tests did not run under TSan: $(cat "$log")"
[ ! -e "$root/repo/build" ] || fail "the plain build folder was touched"

case_name="sanitize: a report written by any process fails the command, and is shown"
run_script FAKE_UID=0 FAKE_REPORT=build-asan
[ "$status" -ne 0 ] || fail "exit status 0 with a report"
grep -q "heap-use-after-free" <<<"$err" || fail "the report is not shown: $err"
run_script FAKE_UID=0 FAKE_REPORT=build-tsan
[ "$status" -ne 0 ] || fail "exit status 0 with a TSan report"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "all cases passed"
