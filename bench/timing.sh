# Sourced by the benchmark scripts, which set $work to their scratch folder
# and $build to the build folder.

# One timed run: prints "wall_seconds peak_KiB cpu_seconds" (cpu = user + system).
# bench_timed gives the kernel's figures to the microsecond; /usr/bin/time,
# used when it is not built, counts in 10 ms steps.
timed() {
  local timer=("${build:-build-release}/bench/bench_timed" "$work/time")
  [[ -x ${timer[0]} ]] || timer=(/usr/bin/time -f "%e %M %U %S" -o "$work/time")
  "${timer[@]}" "$@" >/dev/null 2>"$work/err" || {
    echo "$(basename "$0"): failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  awk 'NF == 3 {print $1, $2, $3} NF == 4 {print $1, $2, $3 + $4}' "$work/time"
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
