#!/usr/bin/env python3
"""Bitmap to 3D in the window against the same conversion run quietly.

bench/window_trace.py [-n RUNS] [BUILD_DIR [PICTURE]]

The picture (by default the trace benchmarks' 1024 x 1024 photograph as a
JPEG of quality 85, written by bench_make_inputs --photos) is opened in the
window on a private X server with the openbox window manager: the program
shows its "Convert Bitmap To 3D" dialog, Return presses OK, and the CPU
seconds (user + system, all threads) from then until the program has gone
idle with the model drawn are taken, with the peak memory of the process.
The same picture through vexa_convert --input-type 43 (the dialog's
defaults, written as binary STL) gives the quiet figures. Medians of RUNS
runs of each, and their ratios, are printed. Target: the window within 1.3
times the quiet run's CPU and memory.
Needs Xvfb, openbox and xdotool.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from private_display import start_xvfb


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def peak_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.split()


def window_run(build, picture, env):
    """(CPU s, peak MB) from OK in the dialog to the model drawn and the program idle."""
    p = subprocess.Popen([os.path.join(build, "vexa_window"), picture], env=env, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    try:
        dialog = []
        for _ in range(300):
            time.sleep(0.1)
            dialog = xdotool(env, "search", "--name", "Convert Bitmap To 3D")
            if dialog:
                break
        if not dialog:
            raise RuntimeError("the Bitmap to 3D dialog did not show")
        time.sleep(1)
        before = cpu_ticks(p.pid)
        xdotool(env, "windowactivate", "--sync", dialog[0], "key", "Return")
        tck = os.sysconf("SC_CLK_TCK")
        last, calm = -1, 0
        for _ in range(1200):
            time.sleep(0.5)
            ticks = cpu_ticks(p.pid)
            calm = calm + 1 if last >= 0 and ticks - last <= 1 else 0
            last = ticks
            if calm >= 4:
                # The last two seconds were idle.
                return (ticks - before) / tck, peak_kb(p.pid) / 1024
        raise RuntimeError("the window did not go idle")
    finally:
        p.kill()
        p.wait()


def quiet_run(build, picture, work):
    """(CPU s, peak MB) of vexa_convert, the whole run."""
    out = os.path.join(work, "quiet.stl")
    p = subprocess.Popen([os.path.join(build, "vexa_convert"), "--input-type", "43", picture, out, "14"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = status
    if status != 0:
        raise RuntimeError("vexa_convert failed on " + picture)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    args = sys.argv[1:]
    if args[:1] in (["-h"], ["--help"]):
        print(__doc__)
        return
    runs = 3
    if args[:1] == ["-n"]:
        runs, args = int(args[1]), args[2:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args[0]) if args else os.path.join(root, "build-release")
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit("window_trace.py: %s is needed" % tool)
    work = tempfile.mkdtemp()
    picture = os.path.abspath(args[1]) if len(args) > 1 else os.path.join(work, "photo1024.jpg")
    if len(args) < 2:
        subprocess.run([os.path.join(build, "bench", "bench_make_inputs"), "--photos", work], check=True)
    xvfb, display = start_xvfb("window_trace.py")
    wm = None
    try:
        env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(work, "cfg"),
                   VEXA_HELP_LINK_TAG="windowtrace%d" % os.getpid())
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        windows, quiets = [], []
        for _ in range(runs):
            windows.append(window_run(build, picture, env))
            quiets.append(quiet_run(build, picture, work))
        wc, wm_mb = statistics.median(x[0] for x in windows), statistics.median(x[1] for x in windows)
        qc, qm_mb = statistics.median(x[0] for x in quiets), statistics.median(x[1] for x in quiets)
        print("%-8s %8s %9s" % ("", "CPU s", "peak MB"))
        print("%-8s %8.2f %9.0f" % ("window", wc, wm_mb))
        print("%-8s %8.2f %9.0f" % ("quiet", qc, qm_mb))
        print("%-8s %8.2f %9.2f" % ("ratio", wc / qc, wm_mb / qm_mb))
    finally:
        if wm:
            wm.kill()
        xvfb.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
