#!/usr/bin/env python3
"""A 1M-triangle model from the end of its read to the first frame that shows it.

bench/window_first_frame.py [-n RUNS] [BUILD_DIR ...]

Two generated rippled sheets of 1,002,528 triangles are opened in the window
on a private X server: a binary STL (a normal per face) and an OBJ with a
normal per vertex. Everything is taken from outside the program: the read
ends when the program closes the model's file for the last time (inotify),
and the model is shown once the middle of the view holds the picture it holds
when the program has gone idle (a first run of each model takes that picture;
the view is polled every 2 ms). Wall seconds and CPU seconds (user + system,
all threads) between the two are printed as medians of RUNS interleaved runs
per build (build-release by default; several builds run in turn).
Target: under 2 s wall for both models.
"""
import ctypes
import ctypes.util
import math
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

from private_display import start_xvfb

SIDE = 708  # 2 * 708^2 = 1,002,528 triangles
PATCH = (313, 294, 200, 200)  # x, y, w, h: the middle of the view at the stored window place


def height(i, j):
    return 0.3 * math.sin(i * 0.021) * math.cos(j * 0.017) + 0.05 * math.sin((i + j) * 0.13)


def write_models(folder):
    n = SIDE + 1
    points = [[(i * 0.01, j * 0.01, height(i, j)) for j in range(n)] for i in range(n)]
    with open(os.path.join(folder, "sheet.stl"), "wb") as f:
        f.write(b"sheet".ljust(80, b"\0") + struct.pack("<I", 2 * SIDE * SIDE))
        pack = struct.Struct("<12fH").pack
        for i in range(SIDE):
            row = []
            for j in range(SIDE):
                a, b, c, d = points[i][j], points[i + 1][j], points[i + 1][j + 1], points[i][j + 1]
                row.append(pack(0, 0, 1, *a, *b, *c, 0))
                row.append(pack(0, 0, 1, *c, *d, *a, 0))
            f.write(b"".join(row))
    with open(os.path.join(folder, "sheet.obj"), "w") as f:
        for i in range(n):
            f.write("".join("v %.6f %.6f %.6f\n" % points[i][j] for j in range(n)))
        for i in range(n):
            row = []
            for j in range(n):
                dx = (height(i + 1, j) - height(i - 1, j)) / 0.02
                dy = (height(i, j + 1) - height(i, j - 1)) / 0.02
                s = math.sqrt(dx * dx + dy * dy + 1)
                row.append("vn %.6f %.6f %.6f\n" % (-dx / s, -dy / s, 1 / s))
            f.write("".join(row))
        for i in range(SIDE):
            row = []
            for j in range(SIDE):
                a, b, c, d = i * n + j + 1, (i + 1) * n + j + 1, (i + 1) * n + j + 2, i * n + j + 2
                row.append("f %d//%d %d//%d %d//%d\nf %d//%d %d//%d %d//%d\n" % (a, a, b, b, c, c, c, c, d, d, a, a))
            f.write("".join(row))


class Screen:
    """Pixels of the X server's root window, read through Xlib."""

    def __init__(self, display):
        x = ctypes.CDLL(ctypes.util.find_library("X11"))
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.x = x
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = x.XDefaultRootWindow(self.dpy)

    def patch(self):
        px, py, w, h = PATCH
        img = self.x.XGetImage(self.dpy, self.root, px, py, w, h, 0xFFFFFF, 2)  # ZPixmap
        if not img:
            return b""
        # XImage: width, height, xoffset, format, data (char*), ..., bytes_per_line at offset 44.
        data = ctypes.cast(ctypes.c_void_p.from_address(img + 16).value, ctypes.POINTER(ctypes.c_char))
        stride = ctypes.c_int.from_address(img + 44).value
        pixels = ctypes.string_at(data, stride * h)
        self.x.XDestroyImage(img)
        return pixels


class CloseWatch:
    """Times at which the model's file was closed after reading (inotify)."""

    IN_CLOSE_NOWRITE = 0x10

    def __init__(self, path):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, path.encode(), self.IN_CLOSE_NOWRITE) < 0:
            raise RuntimeError("inotify: " + os.strerror(ctypes.get_errno()))

    def closed(self):
        try:
            return len(os.read(self.fd, 4096)) > 0
        except BlockingIOError:
            return False

    def close(self):
        os.close(self.fd)


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def start(build, model, env):
    return subprocess.Popen(["taskset", "-c", "0-5", os.path.join(build, "vexa_window"), model], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stop(p):
    p.kill()
    p.wait()


def reference(build, model, env, screen):
    """The view's middle once the program has gone idle with the model."""
    p = start(build, model, env)
    last, calm = -1, 0
    try:
        for _ in range(240):
            time.sleep(0.5)
            ticks = cpu_ticks(p.pid)
            calm = calm + 1 if last >= 0 and ticks - last <= 1 else 0
            last = ticks
            if calm >= 3:
                return screen.patch()
    finally:
        stop(p)
    raise RuntimeError("the window did not go idle with " + model)


def first_frame(build, model, env, screen, want):
    """(wall s, CPU s) from the last close of the model's file to the frame showing it."""
    watch = CloseWatch(model)
    tck = os.sysconf("SC_CLK_TCK")
    p = start(build, model, env)
    read_end = None
    try:
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            select.select([watch.fd], [], [], 0.002)
            now = time.monotonic()
            if watch.closed():
                read_end = (now, cpu_ticks(p.pid))
            if read_end and screen.patch() == want:
                return now - read_end[0], (cpu_ticks(p.pid) - read_end[1]) / tck
    finally:
        stop(p)
        watch.close()
    raise RuntimeError("the model did not show: " + model)


def median(values):
    s = sorted(values)
    return s[(len(s) - 1) // 2] if len(s) % 2 else (s[len(s) // 2 - 1] + s[len(s) // 2]) / 2


def main():
    args = sys.argv[1:]
    runs = 5
    if args[:1] == ["-n"]:
        runs, args = int(args[1]), args[2:]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    builds = [os.path.abspath(b) for b in args] or [os.path.join(root, "build-release")]
    for b in builds:
        if not os.access(os.path.join(b, "vexa_window"), os.X_OK):
            sys.exit("window_first_frame.py: no vexa_window in " + b)
    if not shutil.which("Xvfb"):
        sys.exit("window_first_frame.py: Xvfb is needed")
    work = tempfile.mkdtemp()
    xvfb, display = start_xvfb("window_first_frame.py")
    try:
        env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(work, "cfg"),
                   VEXA_HELP_LINK_TAG="frame%d" % os.getpid())
        screen = Screen(display)
        write_models(work)
        models = [os.path.join(work, m) for m in ("sheet.stl", "sheet.obj")]
        want = {(b, m): reference(b, m, env, screen) for b in builds for m in models}
        for key, picture in want.items():
            if picture != want[(builds[0], key[1])]:
                print("note: %s shows %s differently from %s" % (key[0], os.path.basename(key[1]), builds[0]))
        times = {key: [] for key in want}
        for _ in range(runs):
            for m in models:
                for b in builds:
                    times[(b, m)].append(first_frame(b, m, env, screen, want[(b, m)]))
        la = os.getloadavg()[0]
        print("read end to first frame, median of %d runs (load average %.1f)" % (runs, la))
        print("%-40s %-10s %8s %8s" % ("build", "model", "wall s", "CPU s"))
        for (b, m), t in times.items():
            print("%-40s %-10s %8.2f %8.2f" % (os.path.relpath(b, root) if b.startswith(root) else b,
                                              os.path.basename(m), median([x[0] for x in t]),
                                              median([x[1] for x in t])))
        print("target: wall < 2 s for both models")
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
