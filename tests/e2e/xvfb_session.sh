#!/bin/sh
# Runs a command on a virtual X server of its own and stops the server afterwards:
#   xvfb_session.sh WIDTHxHEIGHTxDEPTH command [arguments...]
# The server picks a free display number itself (-displayfd), so end-to-end tests that run side
# by side never race each other for one.
set -u
screen=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/xvfb-session.XXXXXX") || exit 1
server= command=
cleanup() {
  # A test stopped from outside (ctest's timeout) takes its programs and the server with it.
  [ -n "$command" ] && kill "$command" 2>/dev/null
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkfifo "$dir/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$screen" 3>"$dir/display" 2>"$dir/log" &
server=$!
# The server writes its number once it accepts connections; nothing comes when it fails.
read -r number <"$dir/display" || number=
if [ -z "$number" ]; then
  echo "Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=:$number "$@" &
command=$!
wait "$command"
status=$?
command=
exit $status
