#!/usr/bin/env python3
"""Finds the first whole play of a cue in audio captured by SDL's disk driver (44100 Hz,
signed 16-bit, two channels) after a given byte, and prints the gain it was played at against
the cue's own samples. A cue that was already sounding at that byte (its tail, or one resumed
by unmute), or one mixed with another cue, does not match and is passed over.
    cue_level.py CUE_RAW CAPTURED FROM_BYTE
Prints "GAIN CORRELATION FIRST_BYTE END_BYTE" of that play and exits 0, or exits 1 when no
whole play is there yet."""
import array
import math
import operator
import sys

Threshold = 200  # a sample this loud starts a sound; the cues peak near 20,000 at full volume
Quiet = 88  # 2 ms below the threshold before it: a cue starting, not one going on
Slack = 100  # the two decoders place the first sample some 60 samples apart
Head = 256  # samples of the attack that align a play with the cue
Match = 0.99  # normalised correlation of a whole, unmixed play (0.9999 seen; a tail 0.96)


def left(path: str, start: int = 0) -> array.array:
    with open(path, "rb") as f:
        f.seek(start // 4 * 4)
        data = f.read()
    samples = array.array("h", data[: len(data) // 4 * 4])
    return samples[0::2]


def dot(a, b, at: int) -> float:
    return float(sum(map(operator.mul, a, b[at : at + len(a)])))


def onsets(x):
    quiet = 0  # what sounds at the first byte began before it
    for i, v in enumerate(x):
        if abs(v) < Threshold:
            quiet += 1
            continue
        if quiet >= Quiet:
            yield i
        quiet = 0


def main() -> int:
    cue = left(sys.argv[1])
    first = next(i for i, v in enumerate(cue) if abs(v) >= Threshold)
    cue = cue[first:]
    peak = max(abs(v) for v in cue)
    energy = dot(cue, cue, 0)
    start = int(sys.argv[3]) // 4 * 4
    x = left(sys.argv[2], start)
    head = cue[:Head]
    for onset in onsets(x):
        if onset + Slack + len(cue) > len(x):
            return 1  # not all of it captured yet
        # Where the cue's first sample lies if this is a play of it: a quieter play crosses
        # the threshold later in the cue.
        loudest = max(abs(v) for v in x[onset : onset + len(cue)])
        crossing = next(i for i, v in enumerate(cue) if abs(v) * loudest >= Threshold * peak)
        guess = onset - crossing
        lo, hi = max(guess - Slack, 0), guess + Slack
        at = max(range(lo, hi), key=lambda k: dot(head, x, k))
        d = dot(cue, x, at)
        seen = dot(x[at : at + len(cue)], x, at)
        if seen == 0:
            continue
        correlation = d / math.sqrt(energy * seen)
        if correlation >= Match:
            end = at + len(cue)
            print(f"{d / energy:.4f} {correlation:.4f} {start + at * 4} {start + end * 4}")
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
