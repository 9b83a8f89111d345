#!/bin/sh
# Moves the code the format families share into src/formats/kit (and the
# XYZ members of the DXF object next to it), then points every include and
# library list at the new places. Re-runnable after a merge: files already
# moved are skipped, and the rewrites are idempotent.
set -eu
cd "$(git rev-parse --show-toplevel)"

kit=src/formats/kit
mkdir -p "$kit"

# from -> to
moves="
src/formats/mesh/mesh_common.h $kit/mesh_common.h
src/formats/mesh/mesh_common.cpp $kit/mesh_common.cpp
src/formats/mesh/layer_chunks.h $kit/layer_chunks.h
src/formats/mesh/rwx_reader_steps.h $kit/rwx_reader_steps.h
src/formats/mesh/rwx_reader_steps.cpp $kit/rwx_reader_steps.cpp
src/formats/terrain/terrain_formats_part.h $kit/terrain_formats_part.h
src/formats/terrain/grid_walk.h $kit/grid_walk.h
src/formats/terrain/terrain_read.h $kit/terrain_read.h
src/formats/terrain/grid_output_bytes.h $kit/grid_output_bytes.h
src/formats/terrain/step_callers.h $kit/step_callers.h
src/formats/vrml/yup_scene.h $kit/yup_scene.h
src/formats/vrml/yup_scene.cpp $kit/yup_scene.cpp
src/formats/dxf/dxf_part.h $kit/dxf_part.h
src/formats/terrain/rwdxf_xyz.inc src/formats/dxf/rwdxf_xyz.inc
src/formats/terrain/xyz_format.h src/formats/dxf/xyz_format.h
src/formats/terrain/xyz_mesh.cpp src/formats/dxf/xyz_mesh.cpp
src/formats/terrain/xyz_nomesh.cpp src/formats/dxf/xyz_nomesh.cpp
src/formats/terrain/xyz_probes.cpp src/formats/dxf/xyz_probes.cpp
src/formats/terrain/xyz_read.cpp src/formats/dxf/xyz_read.cpp
src/formats/terrain/xyz_write.cpp src/formats/dxf/xyz_write.cpp
"

# A library list is "vexa_library(name" then one source a line, the last
# one closing the parenthesis.
list_remove() {  # list file, source name
  if grep -q "^  $2)\$" "$1"; then
    sed -i "/^  $2)\$/d" "$1"
    sed -i '$ s/$/)/' "$1"
  else
    sed -i "/^  $2\$/d" "$1"
  fi
}
list_add() {  # list file, source name
  grep -q "^  $2)\{0,1\}\$" "$1" && return
  sed -i '$ s/)$//' "$1"
  echo "  $2)" >> "$1"
}

[ -e "$kit/CMakeLists.txt" ] || echo "vexa_library(formats_kit)" > "$kit/CMakeLists.txt"
if grep -q "^vexa_library(formats_kit)\$" "$kit/CMakeLists.txt"; then
  echo "vexa_library(formats_kit" > "$kit/CMakeLists.txt.new"
  mv "$kit/CMakeLists.txt.new" "$kit/CMakeLists.txt"
  needs_first=1
else
  needs_first=0
fi

rewrite=""
set -- $moves
while [ $# -ge 2 ]; do
  from=$1 to=$2
  shift 2
  if [ -e "$from" ]; then git mv "$from" "$to"; fi
  case "$from" in
    *.cpp)
      name=$(basename "$from")
      if [ -e "$(dirname "$from")/CMakeLists.txt" ]; then list_remove "$(dirname "$from")/CMakeLists.txt" "$name"; fi
      if [ "$needs_first" = 1 ]; then echo "  $name)" >> "$kit/CMakeLists.txt"; needs_first=0
      else list_add "$(dirname "$to")/CMakeLists.txt" "$name"; fi
      ;;
    *)
      rewrite="$rewrite s|\"${from#src/}\"|\"${to#src/}\"|;"
      ;;
  esac
done

git grep -l -E '#include "formats/' -- src tests bench | xargs sed -i "/#include/ { $rewrite }"
# The README names some of these files in backquotes.
sed -i "$(echo "$rewrite" | tr '"' '`')" README.md
git add -A src tests bench README.md
