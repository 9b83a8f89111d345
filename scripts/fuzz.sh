#!/usr/bin/env bash
# Fuzzes one reader family through the converter with libFuzzer.
#   bash scripts/fuzz.sh FAMILY [RUNS] [libFuzzer options...]
# FAMILY: stl obj rwx xgl zgl sculpt tecplot 3ds iob cob 3dmf dae bvl attr auv names ttf jnt seq. RUNS defaults to 1000000;
# with -jobs=N each job runs RUNS inputs (job logs: build-fuzz/jobs/FAMILY/fuzz-K.log).
# Builds build-fuzz/ with clang, seeds from ../shared/corpus and from the
# sample model converted to the family's format, keeps the growing corpus in
# build-fuzz/corpus/FAMILY and writes crashing inputs to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
family=${1:-}
runs=${2:-1000000}
shift $(( $# < 2 ? $# : 2 ))
# family: input extensions (corpus seeds), output type of the family's writer (seeds);
# own=1: only inputs the family's content test takes are read (see fuzz_convert.cpp).
own=0
case "$family" in
  stl)     exts="stl";  out=14 ;;
  obj)     exts="obj";  out=12 ;;
  rwx)     exts="rwx";  out=24 ;;
  xgl)     exts="xgl";  out=34 ;;
  zgl)     exts="zgl";  out=36 ;;
  sculpt)  exts="scene"; out=7 ;;
  tecplot) exts="dat plt"; out=12 ;;
  3ds)     exts="3ds asc prj"; out=8 ;;
  iob)     exts="iob"; out=1 ;;
  cob)     exts="cob coa scn"; out=10; own=1 ;;
  3dmf)    exts="3dmf 3dm"; out=27; own=1 ;;
  dae)     exts="dae"; out=41; own=1 ;;
  bvl)     exts="bvl"; out=-1 ;;
  attr)    exts="iob lwo"; out=-1 ;;
  auv)     exts="auv"; out=-1 ;;
  names)   exts="names"; out=-1 ;;  # layer replacement names files
  ttf)     exts="ttf"; out=-1 ;;  # TrueType fonts of the text builder
  jnt)     exts="jnt"; out=-1 ;;  # avatar joints files
  seq)     exts="seq"; out=-1 ;;  # avatar SEQ animations, binary and text
  *) echo "usage: scripts/fuzz.sh stl|obj|rwx|xgl|zgl|sculpt|tecplot|3ds|iob|cob|3dmf|dae|bvl|attr|auv|names|ttf|jnt|seq [RUNS] [libFuzzer options]" >&2; exit 2 ;;
esac
ext=${exts%% *}
bash scripts/install-deps.sh --fuzz
# Families started at once build one after the other, not two builds in one folder.
mkdir -p build-fuzz
(
  flock 9
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -g" -DCMAKE_C_FLAGS_SANITIZE="-O1 -g" \
    -DVEXA_FUZZ=ON -DVEXA_BUILD_TESTS=OFF -DVEXA_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz --target fuzz_convert vexa_convert $([ "$family" = ttf ] && echo ttf_seeds)
) 9>build-fuzz/.build-lock

seeds=build-fuzz/seeds/$family corpus=build-fuzz/corpus/$family findings=build-fuzz/findings
mkdir -p "$seeds" "$corpus" "$findings"
if [ -d ../shared/corpus ]; then
  for e in $exts; do
    find ../shared/corpus -type f -iname "*.$e" -size -1024k -exec cp -f {} "$seeds/" \;
  done
fi
# The sample model in the family's own format, where the family has a writer;
# for bevel files a small set of six steps a profile.
if [ "$family" = bvl ]; then
  one='\x3f\xf0\x00\x00\x00\x00\x00\x00'  # the double 1.0
  profile=""
  for _ in $(seq 12); do profile="$profile$one"; done  # six widths, six heights
  printf "VEXA\x00\x00\x00\x01BVLSBVLT\x00\x00\x00\x04\x00\x00\x00\x06BVLU\x00\x00\x00\x60${profile}BVLL\x00\x00\x00\x60${profile}" \
    >"$seeds/sample.bvl"
elif [ "$family" = attr ]; then
  # Attributes files are Imagine and LightWave objects: the sample model in both.
  build-fuzz/vexa_convert src/resources/models/vexa_sample.obj "$seeds/sample.iob" 1 >/dev/null 2>&1 || true
  build-fuzz/vexa_convert src/resources/models/vexa_sample.obj "$seeds/sample.lwo" 4 >/dev/null 2>&1 || true
  ext=attr
elif [ "$family" = auv ]; then
  # Two layers, Cube and Sphere: the transform, the projection and the planar sides.
  layer() {  # name-with-zero-and-pad, n, s
    printf "LAYR\x00\x00\x00$3\x00$2$1TXTR\x00\x1c"
    printf '\x3f\x00\x00\x00%.0s' 1 2 3 4 5 6 7
    printf "TYPE\x00\x02\x00\x01PLNR\x00\x04\x00\x00\x00\x22"
  }
  { printf "VEXA\x00\x00\x00\x01LUVP"; layer 'Cube\x00\x00' '\x05' '\x3c'; layer 'Sphere\x00\x00' '\x07' '\x3e'; } \
    >"$seeds/sample.auv"
elif [ "$family" = ttf ]; then
  # Fonts of the system beside any in the corpus; they are cut at the input
  # length, so the test fixture's small whole fonts come too.
  find /usr/share/fonts/truetype -iname "*.ttf" -size -400k -exec cp -f {} "$seeds/" \; 2>/dev/null || true
  build-fuzz/ttf_seeds "$seeds"
elif [ "$family" = jnt ]; then
  # Positions, version-2 rotations of one joint at two frames, and each stage chunk.
  d0='\x00\x00\x00\x00\x00\x00\x00\x00'; d1='\x3f\xf0\x00\x00\x00\x00\x00\x00'
  printf "VEXA\x00\x00\x00\x02JNTSJNT \x00\x00\x00\x20\x00\x00\x00\x01\x00\x00\x00\x02$d1$d0$d1" >"$seeds/sample.jnt"
  printf "JNTR\x00\x00\x00\x48\x00\x00\x00\x01\x00\x00\x00\x02\x00\x00\x00\x0a\x00\x00\x00\x02" >>"$seeds/sample.jnt"
  printf "\x00\x00\x00\x00$d1$d0$d0\x00\x00\x00\x09$d0$d1$d0" >>"$seeds/sample.jnt"
  printf "STGL\x00\x00\x00\x1c\x00\x00\x00\x01\x00\x00\x00\x0a\x00\x00\x00\x03$d1$d1" >>"$seeds/sample.jnt"
  printf "STGA\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\x0a" >>"$seeds/sample.jnt"
  printf "STGF\x00\x00\x00\x24\x00\x00\x00\x01\x00\x00\x00\x0a\x00\x00\x00\x04$d0$d1$d0" >>"$seeds/sample.jnt"
elif [ "$family" = seq ]; then
  printf 'AWSQ Version=1 Limbs=2 Duration=400\r\npelvis frames=2\r\n0 1 0 0 10 1 2 3\r\n400 0 1 0 20 1 0 0\r\nrtshoulder frames=1\r\n200 0 0 1 30.5 0 0 0\r\n' \
    >"$seeds/text.seq"
  key='\x3f\x80\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
  printf "\x7f\x7f\x7f\x7a\x00\x0c\x00\x00\x00\x01\x00\x05walk\x00\x00\x07pelvis\x00" >"$seeds/binary.seq"
  printf "\x00\x0brtshoulder\x00\x00\x00\x00\x10\x00\x00\x00\x02\x00\x00\x00\x01$key\x00\x00\x00\x0c$key" >>"$seeds/binary.seq"
  printf "\x00\x00\x00\x04\x00\x00\x00\x04\x00\x00\x00\x01\x00\x00\x00\x03\x3f\x80\x00\x00" >>"$seeds/binary.seq"
  printf "\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00" >>"$seeds/binary.seq"
elif [ "$family" = names ]; then
  printf 'VEXA_LayerReplacementNames_V1.0\r\nAxle\r\n\r\ndoor_2\nwheel\r' >"$seeds/sample.names"
elif [ "$family" != tecplot ]; then
  build-fuzz/vexa_convert src/resources/models/vexa_sample.obj "$seeds/sample.$ext" "$out" >/dev/null 2>&1 || true
fi

# Reads only; VEXA_FUZZ_TYPE=N in the environment also writes each model read as type N.
# Each read gets a budget of VEXA_FUZZ_BUDGET_MB (256 unless set): the limits
# below are well above it, so an input that takes more time or memory than
# that, or asks for one block larger than it, got past the budget and is a finding.
export VEXA_FUZZ_EXT=".$ext" VEXA_FUZZ_OWN=$own VEXA_FUZZ_BUDGET_MB=${VEXA_FUZZ_BUDGET_MB:-256}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Job logs are written where the fuzzer runs: one folder per family, so two families can run at once.
top=$PWD/build-fuzz
mkdir -p "$top/jobs/$family"
cd "$top/jobs/$family"
exec "$top/fuzz_convert" -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
  -print_final_stats=1 \
  -artifact_prefix="$top/findings/$family-" "$@" "$top/corpus/$family" "$top/seeds/$family"
