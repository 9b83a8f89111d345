"""A private X server for the window benchmarks, on a display it picks itself."""
import os
import subprocess
import sys


def start_xvfb(owner):
    """(Xvfb process, ":N"); exits naming `owner` when the server does not start."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=[w], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    text = b""
    try:
        while not text.endswith(b"\n"):
            part = os.read(r, 64)
            if not part:
                xvfb.kill()
                sys.exit("%s: Xvfb did not start" % owner)
            text += part
    finally:
        os.close(r)
    return xvfb, ":" + text.decode().strip()
