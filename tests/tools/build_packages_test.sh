#!/usr/bin/env bash
# Every pkg-config module the build asks for comes from a package that tools/dwell.sh installs:
# the programs' modules from its run packages, the tests' and benchmarks' from its run or test
# packages. A module that some other package happens to pull in on this machine would otherwise
# build here and fail on a fresh Debian.
# Usage: build_packages_test.sh SOURCE_DIR
set -uo pipefail

source_dir=$1
script="$source_dir/tools/dwell.sh"
failures=0

package_list() {
  sed -n "/^$1=(/,/^)/{/=(\|^)/d;p}" "$script" | tr -s ' \n' '  '
}
run=" $(package_list run_packages) "
tests=" $(package_list test_packages) pulseaudio "
[[ $run == *" qt6-base-dev "* && $tests == *" xdotool "* ]] || { echo "package lists not found in $script"; exit 1; }

checked=0
while IFS= read -r -d '' list; do
  relative=${list#"$source_dir"/}
  case $relative in
    tests/* | bench/* | fuzz/*) allowed="$run $tests" ;;
    *) allowed=$run ;;
  esac
  # The module names of each pkg_check_modules(PREFIX [REQUIRED|QUIET|IMPORTED_TARGET...] mod...).
  modules=$(tr '\n' ' ' <"$list" | grep -o 'pkg_check_modules([^)]*)' |
    sed 's/^pkg_check_modules(//; s/)$//' |
    awk '{ for (i = 2; i <= NF; i++) if ($i !~ /^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)$/) print $i }')
  for module in $modules; do
    module=${module%%[<>=]*}
    checked=$((checked + 1))
    pc=$(pkg-config --path "$module" 2>/dev/null)
    if [ -z "$pc" ]; then
      echo "FAILED: $relative asks for $module, which pkg-config does not know here" >&2
      failures=$((failures + 1))
      continue
    fi
    owner=$(dpkg-query -S "$(realpath "$pc")" 2>/dev/null || dpkg-query -S "$pc" 2>/dev/null)
    owner=${owner%%:*}
    if [ -z "$owner" ]; then
      echo "FAILED: $relative asks for $module; $pc belongs to no Debian package" >&2
      failures=$((failures + 1))
    elif [[ $allowed != *" $owner "* ]]; then
      echo "FAILED: $relative asks for $module, from $owner, which tools/dwell.sh does not install" >&2
      failures=$((failures + 1))
    fi
  done
done < <(find "$source_dir" -name CMakeLists.txt -not -path "$source_dir/build*" -print0)

[ "$checked" -gt 0 ] || { echo "no pkg_check_modules found under $source_dir"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "$checked pkg-config modules, each from a package tools/dwell.sh installs"
