#!/usr/bin/python3
"""Writes a bent quad and a 20 x 20 grid of bent quads, and a bumpy 6 x 6
elevation grid, in every output type that writes quads, reads each file
back with vexa_convert and with assimp, and prints per type how many of the
triangles the model held came back as held, turned over, or split along the
other diagonal. Run by hand:

    /usr/bin/python3 scripts/check/quad_split.py [BUILD_DIR] [--types 0,12,...]

BUILD_DIR holds vexa_convert (build-release by default). Positions are
compared to 1e-3; assimp's axes are matched to the model's by trying every
signed order of the three, a mirror turning the faces with it, and a
model moved as a whole is put back by the corner of its box.
"""
import argparse
import itertools
import math
import os
import shutil
import struct
import subprocess
import tempfile

TYPES = [(0, "dxf"), (4, "lwo"), (5, "lwo"), (6, "geo"), (12, "obj"), (19, "wrl"), (20, "wrl"), (23, "lp"),
         (24, "rwx"), (26, "3dmf"), (27, "3dmf"), (30, "ma"), (31, "x"), (32, "x"), (33, "xsi"), (35, "x3d"),
         (37, "iv"), (41, "dae"), (42, "mdl"), (45, "lxo")]


def bent_quads_obj():
    lines = ["v 0 0 0", "v 2 0 0", "v 2 1 0.4", "v 0 1 0"]
    n = 20
    for j in range(n + 1):
        for i in range(n + 1):
            x, y = 0.5 * i, 0.5 * j
            z = 0.3 * math.sin(1.3 * x + 0.2) * math.cos(0.9 * y + 0.5) + 0.05 * ((i * 7 + j * 3) % 5)
            lines.append("v %.3f %.3f %.3f" % (x + 5, y, z))  # as VideoScape keeps them
    lines.append("f 1 2 3 4")
    for j in range(n):
        for i in range(n):
            p = 5 + j * (n + 1) + i
            lines.append("f %d %d %d %d" % (p, p + 1, p + n + 2, p + n + 1))
    return "\n".join(lines) + "\n"


def bumpy_grid():
    n = 6
    rows = [" ".join("%g" % round(10 * math.sin(r * 1.3 + c * 0.7) + (r * c) % 3, 2) for c in range(n)) for r in range(n)]
    return "ncols %d\nnrows %d\nxllcorner 0\nyllcorner 0\ncellsize 10\n" % (n, n) + "\n".join(rows) + "\n"


def stl_triangles(path):
    data = open(path, "rb").read()
    tris = []
    if data[:5] == b"solid" and b"facet" in data[:400]:
        corners = []
        for line in data.decode(errors="replace").splitlines():
            w = line.split()
            if w and w[0] == "vertex":
                corners.append(tuple(float(x) for x in w[1:4]))
                if len(corners) == 3:
                    tris.append(tuple(corners))
                    corners = []
    elif len(data) >= 84:
        for i in range(struct.unpack("<I", data[80:84])[0]):
            v = struct.unpack("<12f", data[84 + 50 * i:84 + 50 * i + 48])
            tris.append((v[3:6], v[6:9], v[9:12]))
    return tris


def key(p):
    return tuple(round(x, 3) + 0.0 for x in p)


def canonical(t):
    i = t.index(min(t))
    return tuple(t[i:] + t[:i])


def turned(t):
    return canonical([t[0], t[2], t[1]])


def run(cmd):
    try:
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=180)
        return r.returncode, (r.stdout + r.stderr).strip().splitlines()[-1:]
    except FileNotFoundError:
        return 127, ["not installed"]


def compare(tris, held, any_axes):
    if not tris:
        return "nothing read"
    points = set(p for t in held for p in t)
    orders = [((0, 1, 2), (1, 1, 1))]
    if any_axes:
        orders = [(p, s) for p in itertools.permutations(range(3)) for s in itertools.product((1, -1), repeat=3)]
    low = [min(p[k] for p in points) for k in range(3)]
    for perm, sign in orders:
        # Moved as a whole (a writer that centres the model): by the corner of its box.
        turned_in = [tuple(sign[k] * q[perm[k]] for k in range(3)) for t in tris for q in t]
        shift = [low[k] - min(q[k] for q in turned_in) for k in range(3)]

        def f(q):
            return key(tuple(sign[k] * q[perm[k]] + shift[k] for k in range(3)))
        if set(f(p) for t in tris for p in t) != points:
            continue
        even = list(perm) in ([0, 1, 2], [1, 2, 0], [2, 0, 1])
        mirror = sign[0] * sign[1] * sign[2] * (1 if even else -1) < 0
        got = [canonical([f(p) for p in t]) for t in tris]
        if mirror:
            got = [turned(t) for t in got]
        same = sum(t in held for t in got)
        over = sum(turned(t) in held for t in got)
        return "%d/%d as held, %d turned, %d other%s" % (same, len(held), over, len(got) - same - over,
                                                         " (mirrored axes)" if mirror else "")
    return "other points"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", nargs="?", default="build-release")
    ap.add_argument("--types")
    a = ap.parse_args()
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    convert = os.path.join(root, a.build, "vexa_convert")
    types = [t for t in TYPES if not a.types or str(t[0]) in a.types.split(",")]
    work = tempfile.mkdtemp(prefix="quad_split_")
    try:
        for name, text in (("bent.obj", bent_quads_obj()), ("bumpy.asc", bumpy_grid())):
            print(name)
            source = os.path.join(work, name)
            open(source, "w").write(text)
            check(convert, source, types, work)
    finally:
        shutil.rmtree(work)


def check(convert, source, types, work):
    held_stl = os.path.join(work, "held.stl")
    run([convert, source, held_stl, "13"])
    held = set(canonical([key(p) for p in t]) for t in stl_triangles(held_stl))
    for t, ext in types:
        out = os.path.join(work, "t%d.%s" % (t, ext))
        rc, msg = run([convert, source, out, str(t)])
        if rc:
            print("%2d %-5s write failed: %s" % (t, ext, " ".join(msg)))
            continue
        back = os.path.join(work, "back%d.stl" % t)
        rc, msg = run([convert, out, back, "13"])
        ours = compare(stl_triangles(back), held, False) if rc == 0 else "not read: " + " ".join(msg).split(": ")[-1]
        theirs = "no assimp"
        if shutil.which("assimp"):
            peer = os.path.join(work, "assimp%d.stl" % t)
            rc, _ = run(["assimp", "export", out, peer])
            theirs = compare(stl_triangles(peer), held, True) if rc == 0 and os.path.exists(peer) else "not read"
        print("%2d %-5s ours: %-42s assimp: %s" % (t, ext, ours, theirs))


if __name__ == "__main__":
    main()
