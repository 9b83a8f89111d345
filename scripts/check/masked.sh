# Sourced by the same_* checks: a file's bytes as they are compared, with
# the dates that writers stamp into files masked and a zip's members read
# in place of the zip.
undated() {
  sed -E 's/[A-Z][a-z]{2} [A-Z][a-z]{2} +[0-9]{1,2} [0-9:]{8} [0-9]{4}/DATE/g; s/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}Z/DATE/g'
}
masked() {
  if unzip -tqq "$1" >/dev/null 2>&1; then
    unzip -Z1 "$1" | sort | while read -r m; do echo "$m"; unzip -p "$1" "$m" | undated; done
  else
    undated <"$1"
  fi
}
