#!/usr/bin/env bash
# Runs a command on an X server of its own (1920x1200, or the WxH of
# VEXA_CHECK_SCREEN) with the openbox window manager, which frames, places
# and closes windows as a user's desktop does. Exits 77 (skipped) when Xvfb
# or openbox is missing; with --or-plain it then runs the command as it is.
# The server picks a free display itself (-displayfd), so entries started
# together never race for one.
set -u
plain=0
if [ "${1:-}" = "--or-plain" ]; then
  plain=1
  shift
fi
if ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null; then
  echo "with_window_manager: Xvfb or openbox is not installed (scripts/install-deps.sh installs both)" >&2
  [ "$plain" = 1 ] && exec "$@"
  exit 77
fi
number=$(mktemp)
server= wm=
# However the run ends, the server and the window manager end with it.
trap 'kill $wm $server 2>/dev/null; rm -f "$number"' EXIT
trap 'exit 143' TERM INT
Xvfb -displayfd 3 -screen 0 "${VEXA_CHECK_SCREEN:-1920x1200}x24" -nolisten tcp 3>"$number" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
  [ -s "$number" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$number")
rm -f "$number"
if [ -z "$display" ]; then
  echo "with_window_manager: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
"$@"
status=$?
kill "$wm" "$server" 2>/dev/null
wait "$wm" "$server" 2>/dev/null
wm= server=
exit "$status"
