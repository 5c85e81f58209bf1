#!/usr/bin/env python3
"""The executable records and replays: a recorded match replayed in another data folder
prints the same match: line (several seeds and bot levels), and so does each of the 20 kept
matches of a run; the replay leaves its data folder untouched; an edited replay (a header
byte flipped, cut short, a format from the future) is refused with one line and status 2.

record_replay.py EXE WORKDIR"""
import pathlib
import shutil
import struct
import subprocess
import sys
import zlib

exe, work = sys.argv[1], pathlib.Path(sys.argv[2])
shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)
failures = []


def run(*args):
    p = subprocess.run([exe, "--headless", *args], capture_output=True, text=True, timeout=600)
    return p.returncode, [l for l in p.stdout.splitlines() if l.startswith("match:")], p.stderr


for seed, level in [(5, None), (2, 3), (8, 7), (13, 1)]:
    extra = ["--bot-level", str(level)] if level else []
    rec, replay_dir = work / f"r{seed}.tbreplay", work / f"d2_{seed}"
    replay_dir.mkdir()
    rc, lines, err = run("--matches", "1", "--seed", str(seed), *extra, "--record", str(rec),
                         "--data-dir", str(work / f"d_{seed}"))
    rc2, lines2, err2 = run("--replay", str(rec), "--data-dir", str(replay_dir))
    if rc or rc2 or len(lines) != 1 or lines != lines2:
        failures.append(f"seed {seed} level {level}: recorded {lines} ({rc}), replayed {lines2} ({rc2}) {err2}")
    if any(replay_dir.iterdir()):
        failures.append(f"seed {seed}: the replay wrote into its data folder: {list(replay_dir.iterdir())}")

# Every kept match of a run replays to its own line, in the order they were played.
rc, lines, err = run("--matches", "20", "--seed", "9", "--data-dir", str(work / "series"))
kept = sorted((work / "series" / "replays").glob("*.tbreplay"))
if rc or len(lines) != 20 or len(kept) != 20:
    failures.append(f"a run of 20 kept {len(kept)} replays for {len(lines)} lines ({rc}) {err}")
for line, file in zip(lines, kept):
    _, replayed, err2 = run("--replay", str(file))
    if replayed != [line]:
        failures.append(f"{file.name}: recorded {line}, replayed {replayed} {err2}")

good = (work / "r5.tbreplay").read_bytes()
future = bytearray(good)
future[8:10] = struct.pack("<H", 99)
future[28:32] = struct.pack("<I", zlib.crc32(bytes(future[:28])))
flipped = bytearray(good)
flipped[12] ^= 0x20
# The same file as recorded by another version of the game, sealed right.
version = good.find(b"\x050.1.0")
older = bytearray(good)
if version > 0:
    older[version + 1:version + 6] = b"0.0.9"
    body = bytes(older[32:])
    older[20:24] = struct.pack("<I", zlib.crc32(body))
    older[28:32] = struct.pack("<I", zlib.crc32(bytes(older[:28])))
else:
    failures.append("the recorded file does not name the game's version 0.1.0")
cases = {"a header byte flipped": (bytes(flipped), "damaged"),
         "another version of the game": (bytes(older), "recorded by version 0.0.9"),
         "cut short": (good[: len(good) // 2], "cut short"),
         "a format from the future": (bytes(future), "newer build")}
for name, (data, reason) in cases.items():
    f = work / "edited.tbreplay"
    f.write_bytes(data)
    p = subprocess.run([exe, "--headless", "--replay", str(f)], capture_output=True, text=True, timeout=60)
    err_lines = p.stderr.strip().splitlines()
    if p.returncode != 2 or len(err_lines) != 1 or reason not in err_lines[0] or p.stdout:
        failures.append(f"{name}: status {p.returncode}, stderr {p.stderr!r}, stdout {p.stdout!r}")

shutil.rmtree(work, ignore_errors=True)
for f in failures:
    print(f)
sys.exit(1 if failures else 0)
