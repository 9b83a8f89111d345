# Sourced by the avatar peer checks: the test build and the peer at hand,
# then one test run that writes a DirectX file.
#   write_avatar_x VARIABLE TEST_FILTER OUTPUT_FILE [TEST]
# TEST is the test program under the build's tests/ (avatars/test_avatars
# when not given). VEXA_BUILD names the build folder (build when unset; the
# test is built when missing).
build=${VEXA_BUILD:-build}
if ! command -v assimp >/dev/null; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo=sudo
  $sudo apt-get install -y assimp-utils >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

write_avatar_x() {
  local test=$build/tests/${4:-avatars/test_avatars}
  if [[ ! -x $test ]]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" --target "$(basename "$test")" >/dev/null
  fi
  env "$1=$3" "$test" --gtest_filter="$2" >"$work/test.log" 2>&1 ||
    { cat "$work/test.log"; echo "FAIL: the avatar test did not pass"; exit 1; }
  [[ -s $3 ]] || { echo "FAIL: no DirectX file written"; exit 1; }
}
