#!/usr/bin/env bash
# Compiles each given file on its own with the build's flags, so that a file
# which only compiled inside its unity unit (leaning on what an earlier file
# of the unit included) is found before a change of the batch boundaries
# breaks it. A source compiles as itself; a header compiles as a file that
# holds only its #include. Fails when any of them has an error.
#
#   scripts/check/compile_alone.sh [-j N] [FILE...]
#
# FILE: sources (.cpp) and headers (.h); all those under src/, platform/,
# tests/, bench/ and cmake/ when none are given. Flags come from
# BUILD_DIR/compile_commands.json (BUILD_DIR defaults to build): a source
# takes its own (a source this configuration does not compile is named and
# skipped), a header those of a file of its folder that includes it. A header
# without #pragma once is a list its includer expands under a macro of its
# own, and is not compiled alone. Jobs: -j N, else JOBS, else nproc.
set -u
top=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || exit 2
jobs=${JOBS:-$(nproc)}
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=${2:?-j needs a number}; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    -h|--help) sed -n '2,/^set -u/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    *) files+=("$1"); shift ;;
  esac
done
build=${BUILD_DIR:-$top/build}
case "$build" in /*) ;; *) build=$top/$build ;; esac
if [ ! -f "$build/compile_commands.json" ]; then
  echo "compile_alone: no $build/compile_commands.json; configure the build first (README, Layout)" >&2
  exit 2
fi

exec python3 - "$top" "$build/compile_commands.json" "$jobs" "${files[@]}" <<'PY'
import concurrent.futures, json, os, re, shlex, subprocess, sys

top, database, jobs = sys.argv[1], sys.argv[2], max(1, int(sys.argv[3]))
named = sys.argv[4:]

def flags_of(entry):
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    kept, skip = [], False
    for w in words:
        if skip:
            skip = False
        elif w in ("-o", "-c", "-MT", "-MF", "-MQ"):
            skip = True
        elif w in ("-MD", "-MMD") or w == entry["file"]:
            pass
        else:
            kept.append(w)
    return entry["directory"], kept

# Each source's flags, through the unity units that include it.
flags = {}
for entry in json.load(open(database)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    members = [path]
    if re.search(r"/Unity/unity_\d+_cxx\.cxx$", path):
        with open(path) as unit:
            members = [os.path.realpath(m) for m in re.findall(r'^#include "(.*)"', unit.read(), re.M)]
    for member in members:
        flags.setdefault(member, flags_of(entry))

def nearest(path):
    """Flags for a header: those of a file of its folder that includes it,
    else of any file of the nearest folder the build compiles."""
    name = os.path.basename(path)
    folder = os.path.dirname(path)
    while folder.startswith(top):
        near = [s for s in flags if os.path.dirname(s) == folder]
        for source in near:
            with open(source, errors="replace") as text:
                if re.search(r'^#include "(.*/)?%s"' % re.escape(name), text.read(), re.M):
                    return flags[source]
        if near:
            return flags[near[0]]
        folder = os.path.dirname(folder)
    return None

if named:
    files = [os.path.realpath(os.path.join(os.getcwd(), f)) for f in named]
else:
    listed = subprocess.run(["git", "-C", top, "ls-files", "--", "src", "platform", "tests", "bench", "cmake"],
                            capture_output=True, text=True, check=True).stdout.split()
    files = [os.path.join(top, f) for f in listed if f.endswith((".cpp", ".h"))]

def compile_alone(path):
    if not os.path.isfile(path):
        return path, "failed", "no such file\n"
    if path.endswith(".h"):
        with open(path, errors="replace") as text:
            if "#pragma once" not in text.read():
                return path, "ok", ""  # a list included several times under a macro of its includer
        found = nearest(path)
    else:
        found = flags.get(path)
        if found is None:
            return path, "skipped", ""
    if found is None:
        return path, "failed", "no flags for it: no file of its folder is in the build\n"
    folder, words = found
    if path.endswith(".h"):
        run = subprocess.run(words + ["-fsyntax-only", "-x", "c++", "-"], cwd=folder, capture_output=True,
                             text=True, input='#include "%s"\n' % path)
    else:
        run = subprocess.run(words + ["-fsyntax-only", path], cwd=folder, capture_output=True, text=True)
    return path, "failed" if run.returncode else "ok", run.stderr

failed, skipped = [], []
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for path, result, text in pool.map(compile_alone, files):
        if result == "failed":
            failed.append(os.path.relpath(path, top))
            sys.stdout.write("== %s\n%s" % (failed[-1], text))
        elif result == "skipped":
            skipped.append(os.path.relpath(path, top))
if skipped:
    print("compile_alone: not compiled by this build's configuration, skipped:" + "".join("\n  " + f for f in skipped))
if failed:
    print("compile_alone: %d of %d files do not compile alone:%s" % (len(failed), len(files), "".join("\n  " + f for f in failed)))
else:
    print("compile_alone: every file compiles alone (%d)" % (len(files) - len(skipped)))
sys.exit(1 if failed else 0)
PY
