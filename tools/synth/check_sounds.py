#!/usr/bin/env python3
"""Checks the sound table and the files it names, and prints each sound's levels.

    python3 tools/synth/check_sounds.py              # table, files, levels
    python3 tools/synth/check_sounds.py --reproduce  # also: regenerating gives the same bytes

Exits 1 and lists every problem found, 0 when all is well. It reads the files as the game
would, so it holds for files made by hand too, not only for make_sounds.py's.
"""

import argparse
import json
import re
import struct
import sys
import tempfile
from pathlib import Path, PurePosixPath

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import dsp  # noqa: E402
import mixing  # noqa: E402

REPO = HERE.parent.parent
FIELDS = {"audioType": str, "clip": str, "volume": (int, float), "pitch": (int, float),
          "loop": bool}
FULL_SCALE = 32767
EDGE_LIMIT = 0.01  # a one-shot starts and ends within 1% of silence, or it clicks


class WavError(Exception):
    pass


def audio_types(enums_header):
    """Names of the AudioType values in the game's enumeration, in value order."""
    text = Path(enums_header).read_text(encoding="utf-8")
    m = re.search(r"enum\s+class\s+AudioType\s*\{(.*?)\}", text, re.S)
    if not m:
        raise ValueError(f"{enums_header}: no AudioType enumeration")
    values = [(int(v), n) for n, v in re.findall(r"(\w+)\s*=\s*(\d+)", m.group(1))]
    return [n for _, n in sorted(values)]


def read_wav(path):
    """Samples of a WAV file the game can load: RIFF, PCM, mono, 16-bit, SAMPLE_RATE."""
    data = Path(path).read_bytes()
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise WavError("not a RIFF/WAVE file")
    riff_size = struct.unpack_from("<I", data, 4)[0]
    if riff_size + 8 != len(data):
        raise WavError(f"RIFF size {riff_size + 8} does not match the file's {len(data)} bytes")
    fmt = None
    pcm = None
    pos = 12
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if len(body) != size:
            raise WavError(f"chunk {cid!r} runs past the end of the file")
        if cid == b"fmt ":
            if size < 16:
                raise WavError("fmt chunk too short")
            fmt = struct.unpack_from("<HHIIHH", body)
        elif cid == b"data":
            if fmt is None:
                raise WavError("data chunk before the fmt chunk")
            pcm = body
        pos += 8 + size + (size & 1)
    if fmt is None or pcm is None:
        raise WavError("missing fmt or data chunk")
    tag, channels, rate, byte_rate, align, bits = fmt
    expected = (1, 1, dsp.SAMPLE_RATE, dsp.SAMPLE_RATE * 2, 2, 16)
    if fmt != expected:
        raise WavError(f"format (tag, channels, rate, byte rate, align, bits) is {fmt}, "
                       f"expected {expected}")
    if len(pcm) % 2:
        raise WavError("odd number of data bytes")
    samples = struct.unpack(f"<{len(pcm) // 2}h", pcm)
    if not samples:
        raise WavError("no samples")
    return samples


def safe_clip_path(clip):
    """The clip as a path under sounds/, or None when it could point elsewhere."""
    if "\\" in clip:
        return None
    p = PurePosixPath(clip)
    if p.is_absolute() or ".." in p.parts or len(p.parts) != 2 or p.parts[0] != "sounds":
        return None
    if p.suffix != ".wav":
        return None
    return p


SEAM_WINDOW = 0.01  # seconds either side of the loop point


def seam_ok(x):
    """True when the step from the last sample to the first is no bigger than the steps
    around it (10 ms either side): going round the loop does not click."""
    w = min(dsp.count(SEAM_WINDOW), len(x) // 2)
    around = list(x[-w - 1:]) + list(x[:w + 1])
    seam = len(around) // 2  # the step from x[-1] to x[0]
    steps = [abs(around[i] - around[i - 1]) for i in range(1, len(around)) if i != seam]
    return abs(x[0] - x[-1]) <= max(max(steps, default=0), 2)


def check(assets, names):
    """Problems found (list of strings) and one measurement row per table entry."""
    problems = []
    rows = []
    table_path = Path(assets) / "data" / "sounds.json"
    try:
        table = json.loads(table_path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        return [f"{table_path}: cannot read the table: {e}"], rows
    if not isinstance(table, list):
        return [f"{table_path}: the table is not a list"], rows

    seen = {}
    referenced = set()
    for i, entry in enumerate(table):
        where = f"entry {i}"
        if not isinstance(entry, dict):
            problems.append(f"{where}: not an object")
            continue
        wrong = [k for k, t in FIELDS.items()
                 if k not in entry or not isinstance(entry[k], t)
                 or (t != bool and isinstance(entry[k], bool))]
        extra = sorted(set(entry) - set(FIELDS))
        if wrong or extra:
            problems.append(f"{where}: missing or mistyped {wrong}, unknown {extra}")
            continue
        name = entry["audioType"]
        where = f"{name}"
        if name not in names:
            problems.append(f"{where}: not an AudioType")
            continue
        if name in seen:
            problems.append(f"{where}: listed twice (entries {seen[name]} and {i}); "
                            "only the first would ever play")
            continue
        seen[name] = i
        group = mixing.group_of(name)
        if entry["loop"] != (group == "music"):
            problems.append(f"{where}: loop is {entry['loop']}, but only the background "
                            "tracks loop (stopping the music stops the looping sounds)")
        if not 0.0 < entry["volume"] <= 1.0:
            problems.append(f"{where}: volume {entry['volume']} outside (0, 1]")
        if not 0.5 <= entry["pitch"] <= 2.0:
            problems.append(f"{where}: pitch {entry['pitch']} outside [0.5, 2]")
        clip = safe_clip_path(entry["clip"])
        if clip is None:
            problems.append(f"{where}: clip {entry['clip']!r} is not a .wav file name "
                            "under sounds/")
            continue
        referenced.add(clip.name)
        path = Path(assets) / clip
        if not path.is_file():
            problems.append(f"{where}: {clip} does not exist")
            continue
        try:
            x = read_wav(path)
        except (OSError, WavError, struct.error) as e:
            problems.append(f"{where}: {clip} is not a valid game WAV: {e}")
            continue
        clipped = sum(1 for v in x if v >= FULL_SCALE or v <= -FULL_SCALE)
        f = [v / FULL_SCALE for v in x]
        row = {"audioType": name, "group": group, "clip": str(clip),
               "seconds": len(x) / dsp.SAMPLE_RATE, "peak": dsp.db(dsp.peak(f)),
               "rms": dsp.db(dsp.rms(f)), "level": dsp.db(dsp.loudness(f)),
               "volume": entry["volume"], "bytes": path.stat().st_size}
        if group == "music":
            row["music"] = dsp.db(dsp.loudness_rms(f))
        else:
            row["speaker"] = dsp.db(dsp.speaker_level(f))
        rows.append(row)
        if clipped:
            problems.append(f"{where}: {clipped} clipped sample(s)")
        elif row["peak"] > mixing.PEAK_CEILING:
            problems.append(f"{where}: peak {row['peak']:.2f} dBFS leaves less than "
                            f"{-mixing.PEAK_CEILING} dB of headroom")
        if group != "music" and row["speaker"] < row["level"] - mixing.SPEAKER_GAP:
            problems.append(f"{where}: {row['speaker']:.1f} dB above 300 Hz against a level "
                            f"of {row['level']:.1f}; it would all but vanish on a phone speaker")
        shortest, longest = mixing.LENGTHS[group]
        if not shortest <= row["seconds"] <= longest:
            problems.append(f"{where}: {row['seconds']:.3f} s, a {group} lasts "
                            f"{shortest}-{longest} s")
        if entry["loop"]:
            if not seam_ok(x):
                problems.append(f"{where}: the loop point jumps by {abs(x[0] - x[-1])} "
                                "(it would click every time round)")
        elif max(abs(x[0]), abs(x[-1])) > EDGE_LIMIT * FULL_SCALE:
            problems.append(f"{where}: starts or ends away from silence "
                            f"({x[0]}, {x[-1]}); it would click")

    missing = [n for n in names if n not in seen]
    if missing:
        problems.append("no entry for " + ", ".join(missing))

    sounds = Path(assets) / "sounds"
    if sounds.is_dir():
        stray = sorted(p.name for p in sounds.glob("*.wav") if p.name not in referenced)
        if stray:
            problems.append("files no entry names: " + ", ".join(stray))
        total = sum(p.stat().st_size for p in sounds.iterdir() if p.is_file())
        if total > mixing.MAX_TOTAL_BYTES:
            problems.append(f"sounds take {total / 1e6:.1f} MB, more than "
                            f"{mixing.MAX_TOTAL_BYTES / 1e6:.1f} MB")
    problems += check_balance(rows)
    return problems, rows


def _median(values):
    s = sorted(values)
    mid = len(s) // 2
    return s[mid] if len(s) % 2 else (s[mid - 1] + s[mid]) / 2


def check_balance(rows):
    """Effects alike in loudness, footsteps and clicks under them, music further under.

    Checked twice: on the files alone (the game plays them at volume 1) and with the
    table's volume applied.
    """
    problems = []
    for label, trim in (("file", lambda r: 0.0), ("with volume", lambda r: dsp.db(r["volume"]))):
        loud = {r["audioType"]: r["level"] + trim(r) for r in rows}
        effects = [loud[r["audioType"]] for r in rows if r["group"] in ("effect", "sting")]
        if not effects:
            continue
        ref = _median(effects)
        for r in rows:
            name, group = r["audioType"], r["group"]
            if group in ("effect", "sting") and abs(loud[name] - ref) > mixing.EFFECT_SPREAD:
                problems.append(f"{name} ({label}): level {loud[name]:.1f} dB, the effects sit "
                                f"at {ref:.1f} +- {mixing.EFFECT_SPREAD}")
            if group in ("step", "click") and loud[name] > ref - mixing.QUIETER_THAN_EFFECTS:
                problems.append(f"{name} ({label}): level {loud[name]:.1f} dB, a {group} "
                                f"belongs {mixing.QUIETER_THAN_EFFECTS} dB under the effects "
                                f"({ref:.1f})")
        music = {r["audioType"]: r["music"] + trim(r) for r in rows if r["group"] == "music"}
        for name, v in music.items():
            if v > ref - mixing.MUSIC_UNDER_EFFECTS:
                problems.append(f"{name} ({label}): RMS {v:.1f} dB, music belongs "
                                f"{mixing.MUSIC_UNDER_EFFECTS} dB under the effects ({ref:.1f})")
        if music and max(music.values()) - min(music.values()) > mixing.MUSIC_SPREAD:
            problems.append(f"background tracks ({label}) differ by more than "
                            f"{mixing.MUSIC_SPREAD} dB: " +
                            ", ".join(f"{n} {v:.1f}" for n, v in sorted(music.items())))
    return problems


def reproduce(assets):
    """Problems if a fresh run of the generator does not give the committed bytes."""
    import make_sounds

    with tempfile.TemporaryDirectory() as tmp:
        make_sounds.main(["--assets", tmp, "--quiet"])
        fresh = Path(tmp)
        problems = []
        for rel in sorted(p.relative_to(fresh) for p in fresh.rglob("*") if p.is_file()):
            committed = Path(assets) / rel
            if not committed.is_file():
                problems.append(f"{rel}: made by the generator but not in {assets}")
            elif committed.read_bytes() != (fresh / rel).read_bytes():
                problems.append(f"{rel}: differs from a fresh generator run")
        return problems


def print_rows(rows):
    print(f"{'audioType':17} {'group':6} {'secs':>6} {'peak':>6} {'rms':>6} {'level':>6} "
          f"{'>300Hz':>6} {'vol':>4}  clip")
    for r in rows:
        extra = r["speaker"] if "speaker" in r else r["music"]
        print(f"{r['audioType']:17} {r['group']:6} {r['seconds']:6.3f} {r['peak']:6.1f} "
              f"{r['rms']:6.1f} {r['level']:6.1f} {extra:6.1f} {r['volume']:4.2f}  {r['clip']}")
    total = sum(r["bytes"] for r in rows)
    print(f"(dBFS. rms: plain, whole clip. level: weighted, loudest 50 ms. >300Hz: the part a "
          f"phone speaker plays, loudest 50 ms; for music, the weighted RMS of the loop. "
          f"{len(rows)} files, {total / 1e6:.2f} MB)")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", type=Path, default=REPO / "assets")
    parser.add_argument("--enums", type=Path, default=REPO / "src" / "common" / "enums.h",
                        help="C++ header holding the AudioType enumeration")
    parser.add_argument("--reproduce", action="store_true",
                        help="also regenerate into a temporary folder and compare bytes")
    parser.add_argument("--quiet", action="store_true", help="print problems only")
    args = parser.parse_args(argv)

    try:
        names = audio_types(args.enums)
    except (OSError, ValueError) as e:
        print(f"check_sounds: {e}", file=sys.stderr)
        return 1
    problems, rows = check(args.assets, names)
    if args.reproduce:
        problems += reproduce(args.assets)
    if not args.quiet:
        print_rows(rows)
    for p in problems:
        print("problem:", p)
    if problems:
        print(f"check_sounds: {len(problems)} problem(s)")
        return 1
    print(f"check_sounds: all {len(rows)} sounds pass")
    return 0


if __name__ == "__main__":
    sys.exit(main())
