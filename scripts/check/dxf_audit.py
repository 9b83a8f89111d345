#!/usr/bin/python3
"""Loads DXF files written by this program into ezdxf, runs its audit and
lists what it found. Optional, not run in CI; needs Debian's python3-ezdxf.

usage: scripts/check/dxf_audit.py FILE...   (exit status 1 when any file
fails to load or has audit errors)
"""
import sys

import ezdxf

bad = 0
for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
    except Exception as e:  # noqa: BLE001 - any load failure is a finding
        print(f"{path}: does not load: {e}")
        bad += 1
        continue
    auditor = doc.audit()
    counts = {}
    for e in doc.modelspace():
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    kinds = ", ".join(f"{k} {n}" for k, n in sorted(counts.items()))
    print(f"{path}: {doc.dxfversion}, layers {len(doc.layers)}, {kinds}; "
          f"{len(auditor.errors)} errors, {len(auditor.fixes)} fixes")
    for entry in auditor.errors:
        print(f"  error: {entry.message}")
    for entry in auditor.fixes:
        print(f"  fixed: {entry.message}")
    bad += 1 if auditor.errors else 0
sys.exit(1 if bad else 0)
