#!/usr/bin/env bash
# Runs every test that found a sample corpus file in this run once more,
# against an empty corpus folder, as a fresh clone without the corpus runs
# them: each must pass or skip. The tests noted themselves in
# RECORDS/<pid>.txt (the program's path, then a test name a line; see
# tests/support/corpus.h). The corpus sweep's CI rule is left out here.
set -u
records=${1:?usage: corpus_absent.sh RECORDS_FOLDER}
if ! compgen -G "$records/*.txt" >/dev/null; then
  echo "corpus.absent: no test found a corpus file in this run"
  exit 0
fi
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
declare -A names
for f in "$records"/*.txt; do
  program=$(head -n 1 "$f")
  names[$program]+=$(tail -n +2 "$f" | tr '\n' ':')
done
status=0
for program in "${!names[@]}"; do
  filter=$(printf '%s' "${names[$program]}" | tr ':' '\n' | sed '/^$/d' | sort -u | paste -sd: -)
  echo "corpus.absent: $(basename "$program"): $(printf '%s\n' "$filter" | tr ':' '\n' | wc -l) tests"
  env -u CI -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u VEXA_CORPUS_RECORD VEXA_CORPUS_DIR="$empty" \
    timeout 300 "$program" --gtest_filter="$filter" || status=1
done
if [ -n "$(ls -A "$empty")" ]; then
  echo "corpus.absent: a test wrote into the corpus folder: $(ls -A "$empty" | head -5)"
  status=1
fi
exit "$status"
