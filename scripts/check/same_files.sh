#!/usr/bin/env bash
# Writes the files vexa_convert does not reach, from fixed inputs
# (vexa_same_files: the program's own files, the preferences, the grid
# saves and the pictures), and prints one checksum line per file. Run it
# before and after a change that must not alter any of them, and compare the
# two lists with diff.
#   scripts/check/same_files.sh [BUILD_DIR] > before.txt
# VEXA_SAME_FILES_DIR picks the work folder (some files name the folders
# they came from); compare only lists made with the same folder. Dates that
# writers stamp into files are masked, and a zip's members are checksummed
# instead of the zip itself, as scripts/check/same_output.sh does.
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
work=${VEXA_SAME_FILES_DIR:-/tmp/vexa_same_files}
rm -rf "$work" && mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
# shellcheck source=scripts/check/masked.sh
source scripts/check/masked.sh
"$build/vexa_same_files" "$work/out" >/dev/null 2>"$work/err" || echo "vexa_same_files exited $?: $(head -c 200 "$work/err")"
cd "$work/out" && find . -type f | sort | while read -r f; do echo "$f $(masked "$f" | sha256sum | cut -c1-16)"; done
