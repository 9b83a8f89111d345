#!/usr/bin/env bash
# The program's own GL entry points must cover every GL call of our code, of
# GLU and of the toolkit (any left over would reach libGL, which can't draw into
# memory contexts), and a conversion must not load the OpenGL library, nor
# the libraries loaded on first use (TIFF, fontconfig, GLU).
# usage: gl_entry_check.sh CONVERTER GLU-LIBRARY TOOLKIT-GL-LIBRARY [SHARED-CORE]
set -euo pipefail
convert=$1
ours=("$1" "${@:4}")
objects=("${ours[@]}" "$2" "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

gl_only() { grep -E '^gl[A-Z]' | grep -v '^glX' | sort -u || true; }
for o in "${objects[@]}"; do nm -D --undefined-only "$o" | awk '{print $2}'; done | gl_only > "$tmp/called"
for o in "${ours[@]}"; do nm -D --defined-only "$o" | awk '$2 == "T" {print $3}'; done | gl_only > "$tmp/defined"
missing=$(comm -23 "$tmp/called" "$tmp/defined")
if [ -n "$missing" ]; then
  echo "GL calls without an entry point of ours (add them to scripts/gl_entry_list.py):"
  echo "$missing"
  exit 1
fi

printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n' > "$tmp/tri.obj"
LD_DEBUG=files "$convert" "$tmp/tri.obj" "$tmp/out.obj" 12 > /dev/null 2> "$tmp/loads"
[ -s "$tmp/out.obj" ] || { echo "the conversion failed"; exit 1; }
if grep -i -E 'osmesa|libLLVM' "$tmp/loads" > /dev/null; then
  echo "a conversion loaded the OpenGL library"
  exit 1
fi
# Builds whose converter links the toolkit (sanitizer and shared-core builds)
# load fontconfig with it.
unused='tiff|GLU'
# grep -q would stop reading early and pipefail would count objdump's SIGPIPE.
objdump -p "$convert" > "$tmp/needed"
grep -q 'NEEDED *libfltk' "$tmp/needed" || unused="$unused|fontconfig"
if grep -E "file=lib($unused)\." "$tmp/loads" > /dev/null; then
  echo "a conversion of an OBJ loaded a library it does not use:"
  grep -o -E "file=lib($unused)\.[^ ]*" "$tmp/loads" | sort -u
  exit 1
fi
echo "$(wc -l < "$tmp/called") GL entry points called, all defined; a conversion loads no OpenGL, TIFF, font or GLU library"
