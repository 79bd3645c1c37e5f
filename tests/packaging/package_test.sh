#!/usr/bin/env bash
# What a distribution checks before it ships the programs, run on the build folder:
#   desktop    the installed desktop entries pass desktop-file-validate without a word
#   appstream  appstreamcli validate finds nothing in the AppStream metadata but what the
#              project accepts (no homepage, a component id that is no reverse domain name)
#   uninstall  install_manifest.txt lists every installed file: removing what it lists
#              leaves the prefix without a file
#   deb        cpack -G DEB builds a package that lintian accepts (no error, no warning, no
#              override but the AppStream one, whose findings are checked as above),
#              with the files and dependencies a desktop needs and stripped programs
# Usage: package_test.sh desktop|appstream|uninstall|deb BUILD_DIR
set -uo pipefail

what=$1
build=$2
work=$(mktemp -d)
manifest="$build/install_manifest.txt"
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (tools/dwell.sh test installs it)" >&2; exit 1; }
  done
}

# cmake --install and cpack both rewrite the build folder's install_manifest.txt; the one a
# user's own install left there is what uninstalls it, so it is put back afterwards.
if [ -e "$manifest" ]; then
  cp -p "$manifest" "$work/manifest.saved"
fi
restore() {
  if [ -e "$work/manifest.saved" ]; then
    cp -p "$work/manifest.saved" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap restore EXIT

# The AppStream validator's findings that the project accepts, each for a reason of its own:
# it has no public web address yet, so no homepage, and no domain for a reverse-domain
# component id (the developer's id, likewise a reverse domain name, is left out: a note only).
# AppStream before 1.0 (Debian 12) knows no <developer> tag yet and notes it.
accepted_appstream_hints="cid-desktopapp-is-not-rdns url-homepage-missing developer-id-missing unknown-tag:developer"

# Runs appstreamcli with the given arguments and fails on every finding but the accepted ones,
# whatever its severity, and on a validation that found nothing and still failed.
check_appstream() {
  local out status=0
  out=$(appstreamcli "$@" --no-net --pedantic --no-color 2>&1) || status=$?
  echo "$out"
  local findings=0 hint
  while read -r severity _ tag extra; do
    findings=$((findings + 1))
    hint=$tag
    [ "$tag" != unknown-tag ] || hint="$tag:${extra%% *}"
    [[ " $accepted_appstream_hints " == *" $hint "* ]] || fail "AppStream: $severity $tag $extra"
  done < <(grep -E '^ *[EWIP]: ' <<<"$out")
  if [ "$status" -ne 0 ] && [ "$findings" -eq 0 ]; then
    fail "appstreamcli $1 failed without a finding"
  fi
}

install_into() {
  "${CMAKE:-cmake}" --install "$build" --prefix "$1" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
}

case "$what" in
  desktop)
    need desktop-file-validate
    install_into "$work/prefix"
    for entry in dwellpaint dwellguide; do
      file="$work/prefix/share/applications/$entry.desktop"
      [ -f "$file" ] || { fail "$entry.desktop not installed"; continue; }
      out=$(desktop-file-validate "$file" 2>&1) || fail "$entry.desktop is invalid"
      [ -z "$out" ] || fail "$entry.desktop: $out"
    done
    ;;
  appstream)
    need appstreamcli
    check_appstream validate "$build/packaging/dwellpaint.metainfo.xml"
    ;;
  uninstall)
    prefix="$work/prefix"
    install_into "$prefix"
    # The files an install may write only at install time.
    for file in bin/dwellpaint bin/dwellguide share/applications/dwellpaint.desktop share/applications/dwellguide.desktop; do
      grep -qxF "$prefix/$file" "$manifest" || fail "$file is not in install_manifest.txt"
    done
    # The last line has no line end.
    while IFS= read -r file || [ -n "$file" ]; do
      case $file in
        "$prefix"/*) rm -f "$file" ;;
        *) fail "the manifest names a file outside the prefix: $file" ;;
      esac
    done <"$manifest"
    left=$(find "$prefix" ! -type d)
    [ -z "$left" ] || fail "left behind after removing what install_manifest.txt lists: $left"
    ;;
  deb)
    need "${CPACK:-cpack}" dpkg-deb dpkg-shlibdeps lintian
    "${CPACK:-cpack}" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 \
      || { cat "$work/cpack.log" >&2; exit 1; }
    deb=$(find "$work/out" -maxdepth 1 -name 'dwellpaint_*.deb')
    [ -n "$deb" ] || { fail "cpack built no dwellpaint_*.deb"; exit 1; }
    echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

    root=()
    [ "$(id -u)" -ne 0 ] || root=(--allow-root)
    # The package carries one override, for the AppStream findings above (lintian reports them
    # all under one tag, so the validation runs here again on the package's files and lets only
    # those through).
    lintian_out=$(lintian "${root[@]}" --show-overrides --fail-on error,warning "$deb" 2>&1) \
      || fail "lintian reports errors or warnings"
    echo "$lintian_out"
    while read -r line; do
      case $line in
        "O: dwellpaint: appstream-metadata-validation-failed"*) ;;
        *) fail "lintian: $line" ;;
      esac
    done < <(grep -E '^[EWIXOPC]: ' <<<"$lintian_out")
    dpkg-deb -x "$deb" "$work/tree"
    check_appstream validate-tree "$work/tree"
    # Shipped exactly where this lintian knows the tag it overrides.
    override="$work/tree/usr/share/lintian/overrides/dwellpaint"
    if lintian-explain-tags appstream-metadata-validation-failed >/dev/null 2>&1; then
      grep -qxF 'dwellpaint: appstream-metadata-validation-failed' "$override" 2>/dev/null \
        || fail "the lintian override is not in the package"
    elif [ -e "$override" ]; then
      fail "the package overrides a tag this lintian does not know"
    fi

    contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
    for file in usr/bin/dwellpaint usr/bin/dwellguide usr/lib/dwellpaint/dwellpaint usr/lib/dwellpaint/dwellguide \
                usr/lib/dwellpaint/welcome.rtf usr/lib/dwellpaint/help/englisch.txt \
                usr/share/applications/dwellpaint.desktop usr/share/applications/dwellguide.desktop \
                usr/share/metainfo/dwellpaint.metainfo.xml usr/share/man/man1/dwellpaint.1.gz usr/share/man/man1/dwellguide.1.gz \
                usr/share/icons/hicolor/scalable/apps/dwellpaint.svg usr/share/icons/hicolor/16x16/apps/dwellguide.png \
                usr/share/icons/hicolor/256x256/apps/dwellpaint.png usr/share/doc/dwellpaint/copyright; do
      grep -qxF "./$file" <<<"$contents" || fail "$file is not in the package"
    done
    # The programs named by absolute path in the package's starters and desktop entries.
    dpkg-deb -x "$deb" "$work/root"
    grep -q '^cd "/usr/lib/dwellpaint"' "$work/root/usr/bin/dwellpaint" || fail "the starter does not run the program in /usr/lib/dwellpaint"
    grep -qxF 'Exec="/usr/lib/dwellpaint/dwellpaint" %f' "$work/root/usr/share/applications/dwellpaint.desktop" \
      || fail "the desktop entry does not start /usr/lib/dwellpaint/dwellpaint"
    for program in dwellpaint dwellguide; do
      readelf -S "$work/root/usr/lib/dwellpaint/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
    done

    depends=$(dpkg-deb -f "$deb" Depends)
    for package in fonts-liberation2 fonts-comic-neue libqt6widgets6 libqt6multimedia6 libqt6printsupport6 libjpeg62-turbo libavcodec libcups2; do
      [[ $depends == *"$package"* ]] || fail "Depends lacks $package: $depends"
    done
    ;;
  *)
    echo "usage: $0 desktop|appstream|uninstall|deb BUILD_DIR" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "passed"
