#!/usr/bin/python3
"""Independent count of a DXF drawing's entities per section, layer and kind.

Optional cross-check for the reader's tests, not run in CI. Needs Debian's
python3-ezdxf.   usage: scripts/check/dxf_counts.py FILE...
"""
import collections
import sys

import ezdxf
from ezdxf import recover

for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
    except Exception:
        doc, _ = recover.readfile(path)
    counts = collections.Counter()
    for e in doc.modelspace():
        counts[("ENTITIES", e.dxf.get("layer", "0"), e.dxftype())] += 1
    for block in doc.blocks:
        if block.name.lower() in ("*model_space", "*paper_space"):
            continue
        for e in block:
            counts[("BLOCKS", e.dxf.get("layer", "0"), e.dxftype())] += 1
    print(path)
    for (section, layer, kind), n in sorted(counts.items()):
        print(f"  {section:8} {layer:24} {kind:12} {n}")
