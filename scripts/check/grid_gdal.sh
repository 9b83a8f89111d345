#!/usr/bin/env bash
# Writes elevation grids read from files that give their place (ArcInfo,
# USGS DEM, GTOPO30, SRTM, BIL grids beside their .hdr over its pixel
# types, NODATA forms and spacings) in every grid layout and as a mesh with
# vexa_convert, and has GDAL read each source: every output cell is held
# against GDAL's (scripts/check/grid_gdal.py says how). Not part of CI;
# needs gdal-bin's Python bindings in /usr/bin/python3.
#   scripts/check/grid_gdal.sh [BUILD_DIR]
set -uo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
[ -x "$build/vexa_convert" ] || { echo "no $build/vexa_convert: build it first"; exit 2; }
/usr/bin/python3 -c 'import numpy; from osgeo import gdal' 2>/dev/null || { echo "GDAL's Python bindings are not installed"; exit 2; }
exec /usr/bin/python3 scripts/check/grid_gdal.py "$build"
