#!/bin/sh
# Reads every COLLADA sample of the corpus with the converter and with the
# peer's `assimp info` (Debian assimp-utils) and prints both face totals,
# marking the files where they differ. Not part of CI; exits 1 when a file
# both read gives two totals, 0 when the peer is not installed.
#   scripts/check_dae_totals.sh [BUILD_DIR]   (default: build)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
convert=$build/vexa_convert
[ -x "$convert" ] || { echo "check_dae_totals: $convert not built" >&2; exit 1; }
command -v assimp >/dev/null 2>&1 || { echo "check_dae_totals: assimp is not installed; nothing checked"; exit 0; }
status=0
printf '%-10s %10s %10s  %s\n' result ours peer file
find "$root/../shared/corpus/assimp-test-models/Collada" "$root/../shared/corpus/public-samples/dae" -type f \
  \( -iname '*.dae' -o -iname '*.zae' \) 2>/dev/null | sort | while read -r f; do
  ours=$("$convert" "$f" - 14 2>/dev/null | sed -n 's/.*faces=\([0-9]*\).*/\1/p')
  peer=$(assimp info "$f" 2>/dev/null | sed -n 's/^Faces: *\([0-9]*\).*/\1/p')
  if [ -z "$ours" ] || [ -z "$peer" ]; then
    result="unread"
  elif [ "$ours" = "$peer" ]; then
    result="same"
  else
    result="DIFFERS"
  fi
  printf '%-10s %10s %10s  %s\n' "$result" "${ours:--}" "${peer:--}" "${f#"$root"/../shared/corpus/}"
  [ "$result" = DIFFERS ] && echo x >>"${TMPDIR:-/tmp}/check_dae_totals.$$"
done
if [ -e "${TMPDIR:-/tmp}/check_dae_totals.$$" ]; then
  rm -f "${TMPDIR:-/tmp}/check_dae_totals.$$"
  status=1
fi
exit $status
