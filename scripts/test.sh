#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, runs every
# test, and ends with the build and test times.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

# mark NAME: NAME becomes "wall-clock CPU", the CPU time being user+sys of
# every finished child. `times` runs in this shell: a subshell has no children.
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
mark() {
  times >"$times_file"
  printf -v "$1" '%s %s' "$(date +%s.%N)" \
    "$(awk 'END { s = 0; for (i = 1; i <= 2; ++i) { split($i, p, /[ms]/); s += p[1] * 60 + p[2] } print s }' "$times_file")"
}
# "Build: 5m02s wall, 9m40s CPU (user+sys)" from two marks.
span() {
  awk -v label="$1" -v a="$2" -v b="$3" 'BEGIN {
    split(a, x, " "); split(b, y, " ");
    w = y[1] - x[1]; c = y[2] - x[2];
    printf "%s: %dm%02ds wall, %dm%02ds CPU (user+sys)\n", label, w / 60, w % 60, c / 60, c % 60 }'
}

mark start
# Line tables (-g1) are all a sanitizer report needs; full debug information
# costs a quarter of the compile time of the optimised libraries. -Og compiles
# them in two thirds of -O1's time; the suites run a fifth longer.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVEXA_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_SANITIZE="-Og -g1" -DCMAKE_C_FLAGS_SANITIZE="-Og -g1"
cmake --build build -j "$jobs"
mark built
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The help link's shared objects are named per user; a run of its own keeps
# two test runs on one machine (CI jobs, worktrees) from sharing them.
export VEXA_HELP_LINK_TAG="run$$"
status=0
# GUI suites need a display; the rest never open one. Each CTest entry runs a
# whole suite (or a shard of it); a failure shows the entry's output, where
# GoogleTest names the failing test. Long outputs keep their beginning and end.
# The window entries wait on their X server and window manager much of the
# time: twice as many entries as cores (at most four more) keep the cores busy.
test_jobs=$(( jobs * 2 < jobs + 4 ? jobs * 2 : jobs + 4 ))
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$test_jobs" --timeout 600 \
   --test-output-size-passed 65536 --test-output-size-failed 1048576 --test-output-truncation middle) || status=$?
mark tested
# GoogleTest's own totals over every entry.
awk '/^\[  PASSED  \] [0-9]+ test/ { p += $4 } /^\[  SKIPPED \] [0-9]+ test/ { s += $4 }
     /^\[  FAILED  \] [0-9]+ test/ { f += $4 }
     END { printf "GoogleTest: %d tests passed, %d skipped, %d failed\n", p, s, f }' \
  build/Testing/Temporary/LastTest.log || true
span "Build" "$start" "$built"
span "Tests" "$built" "$tested"
exit "$status"
