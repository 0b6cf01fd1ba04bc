#!/usr/bin/env python3
"""Writes the draws file of the catalogue's tour: eleven spins that walk through all six
jackpot presentations, the three miss presentations, both notices, the premonition lamp, a
re-lottery and kakuhen mode on and off.

Each draw is chosen by the step that asks for it. The script finds that step by running the
simulator with the draws so far and once more with one draw added: the first firing that only
the longer run has is the step that drew (a step that runs out of draws never finishes).

    tools/make_tour_draws.py SIMULATOR OUT_FILE
"""
import os
import subprocess
import sys
import tempfile

# One entry a spin: the mode it starts in and the draws of its decisions.
#   left: left reel index (6, 10..13 are the kakuhen symbols)
#   reach: whether the right reel copies the left; else right/middle give the stops
#   hit: the lottery's verdict; rc: the presentation draw of Hit or Out
#   extra: the draws that follow rc in Hit or Out, in order
#   pre: premonition draw of Hit (1, 5, 9, 13 arm the lamp); settle, resel: Draw(5) results
PLAN = [
    dict(mode="n", left=0, reach=True, hit=True, pre=1, rc=0, extra=[1], settle=2, resel=0),
    dict(mode="k", left=6, reach=True, hit=True, pre=0, rc=2, extra=[0, 3]),
    dict(mode="k", left=1, reach=True, hit=True, pre=5, rc=3, extra=[], settle=0),
    dict(mode="n", left=4, reach=False, right=9, middle=2),
    dict(mode="n", left=7, reach=True, hit=False, rc=0, extra=[0, 5]),
    dict(mode="n", left=8, reach=True, hit=False, rc=13, extra=[0]),
    dict(mode="n", left=9, reach=True, hit=False, rc=18, extra=[1]),
    dict(mode="n", left=10, reach=True, hit=True, pre=9, rc=7, extra=[1]),
    dict(mode="k", left=11, reach=True, hit=True, pre=13, rc=9, extra=[]),
    dict(mode="k", left=2, reach=True, hit=True, pre=0, rc=17, extra=[0], settle=4),
    dict(mode="n", left=5, reach=False, right=12, middle=3),
]


def value(k, n):
    return (k + 0.5) / n


def choose(spin, step, nth):
    """The draw for the nth draw (from 0) of this firing of `step` in spin `spin` (from 1)."""
    p = PLAN[spin - 1]
    kakuhen = p["mode"] == "k"
    if step == "Timer4":
        return value(p["left"], 14)
    if step == "Timer5":
        copy_n = 4 if kakuhen else 12
        if nth == 0:
            return value(1 if p["reach"] else 0, copy_n)
        return value(p["right"], 14)
    if step == "Timer6":
        return value(p["middle"], 14)
    if step == "Timer7":
        return value(0 if p["hit"] else 2, 3 if kakuhen else 9)
    if step == "Hit":
        draws = [value(p["pre"], 15), value(p["rc"], 20)]
        return draws[nth] if nth < 2 else hit_extra(p, nth - 2)
    if step == "Out":
        if nth == 0:
            return value(p["rc"], 20)
        return out_extra(p, nth - 1)
    if step == "Resel2":
        return value(p["resel"], 5)
    if step in ("IonT1", "Selepic"):
        return 0.5  # which ion text or background: any
    # The last step of a jackpot chain settles it.
    return value(p["settle"], 5)


def hit_extra(p, i):
    rc = p["rc"]
    ns = {0: [3], 1: [3], 2: [3, 14]}.get(rc, [2] if rc in (7, 8) or rc >= 17 else [])
    return value(p["extra"][i], ns[i])


def out_extra(p, i):
    ns = [3, 14] if p["rc"] <= 12 else [2]
    return value(p["extra"][i], ns[i])


def run(sim, draws, folder):
    path = os.path.join(folder, "draws")
    trace = os.path.join(folder, "trace")
    with open(path, "w") as f:
        f.writelines(f"{d!r}\n" for d in draws)
    r = subprocess.run([sim, "--spins", str(len(PLAN)), "--draws", path, "--trace", trace],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(trace) as f:
        return r.returncode, f.read().splitlines()


def main():
    sim, out = sys.argv[1], sys.argv[2]
    draws = []
    with tempfile.TemporaryDirectory() as folder:
        while True:
            status, before = run(sim, draws, folder)
            if status == 0:
                break
            if status != 3:
                sys.exit(f"the simulator ended with status {status}")
            # A step may draw more than once: add draws until it completes.
            fresh = []
            for extra in range(1, 8):
                _, after = run(sim, draws + [0.5] * extra, folder)
                fresh = [l for l in after[len(before):] if len(l.split()) == 2]
                if fresh:
                    break
            if not fresh:
                sys.exit(f"no step completes after {len(draws)} draws")
            step = fresh[0].split()[1]
            spin = sum(1 for l in before if l.split()[1:] == ["Timer8"])
            # Draws this firing already took: how many times this run stopped in it before.
            nth = 0
            while nth < 8:
                _, probe = run(sim, draws[: len(draws) - nth - 1], folder) if nth < len(draws) else (0, [])
                if len(probe) != len(before):
                    break
                nth += 1
            if os.environ.get("TOUR_DEBUG"):
                print(len(draws), spin, step, nth, file=sys.stderr)
            draws.append(choose(spin, step, nth))
    with open(out, "w") as f:
        f.writelines(f"{d!r}\n" for d in draws)
    print(f"{out}: {len(draws)} draws")


if __name__ == "__main__":
    main()
