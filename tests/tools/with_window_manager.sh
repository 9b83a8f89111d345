#!/usr/bin/env bash
# Runs a command on an X server of its own (1920x1200, or the WxH of
# VEXA_CHECK_SCREEN) with the openbox window manager, which frames, places
# and closes windows as a user's desktop does. Exits 77 (skipped) when
# xvfb-run or openbox is missing.
set -u
if ! command -v xvfb-run >/dev/null || ! command -v openbox >/dev/null; then
  echo "with_window_manager: xvfb-run or openbox is not installed (scripts/install-deps.sh installs both)" >&2
  exit 77
fi
exec xvfb-run -a -s "-screen 0 ${VEXA_CHECK_SCREEN:-1920x1200}x24" bash -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  "$@"
  status=$?
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  exit "$status"' with_window_manager "$@"
