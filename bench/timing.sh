# Sourced by the benchmark scripts, which set $work to their scratch folder.

# One timed run: prints "wall_seconds peak_KiB cpu_seconds" (cpu = user + system).
timed() {
  /usr/bin/time -f "%e %M %U %S" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
    echo "$(basename "$0"): failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  }
  awk '{print $1, $2, $3 + $4}' "$work/time"
}

# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
