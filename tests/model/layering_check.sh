#!/usr/bin/env bash
# The model and mesh-operation libraries reach the layers above them only
# through their hooks: no symbol they use may be one that an upper library
# defines (weak definitions, such as inline functions shared by headers,
# don't count).
# usage: layering_check.sh LOWER... -- UPPER...
set -euo pipefail
lower=() upper=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do lower+=("$1"); shift; done
shift
upper=("$@")
[ ${#lower[@]} -gt 0 ] && [ ${#upper[@]} -gt 0 ] || { echo "usage: $0 LOWER... -- UPPER..."; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nm --defined-only "${upper[@]}" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ {print $3}' | sort -u > "$tmp/upper"
[ -s "$tmp/upper" ] || { echo "no symbols found in the upper libraries"; exit 1; }
status=0
for lib in "${lower[@]}"; do
  nm --undefined-only "$lib" | awk '$1 == "U" {print $2}' | sort -u > "$tmp/used"
  hits=$(comm -12 "$tmp/used" "$tmp/upper")
  if [ -n "$hits" ]; then
    echo "$(basename "$lib") calls up into:"
    echo "$hits" | c++filt | sed 's/^/  /'
    status=1
  fi
done
exit $status
