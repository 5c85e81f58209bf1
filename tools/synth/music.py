"""The three background loops: bass, chords, drums and a lead line on a 16-step grid.

A loop is rendered into a buffer exactly one loop long, and whatever rings past the end
(drum tails, the lead's echo) is wrapped round to the start. Played over and over, the
file is then the same signal as the music played on without a cut, so the loop point is
seamless. After the notes are summed only steps without memory (gain, removing the DC
offset, soft limiting) touch the buffer, since a filter run over it once would leave a
step at the seam.
"""

import re
from dataclasses import dataclass, field

from dsp import (
    SAMPLE_RATE,
    add,
    add_wrapped,
    biquad,
    count,
    env_adsr,
    env_decay,
    glide,
    lowpass1,
    midi_hz,
    mul,
    noise,
    osc,
    remove_dc,
    rms,
)

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10)}


def note_number(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError("bad note name: " + name)
    letter, accidental, octave = m.groups()
    n = NOTE_NAMES[letter] + {"#": 1, "b": -1, "": 0}[accidental]
    return 12 * (int(octave) + 1) + n


def parse_line(text):
    """A melody: 'E5:2 G5 .:4' -> [(step, note or None, steps)]; the length defaults to 2."""
    events = []
    step = 0
    for token in text.split():
        name, _, length = token.partition(":")
        steps = int(length) if length else 2
        events.append((step, None if name == "." else note_number(name), steps))
        step += steps
    return events, step


def chord_notes(symbol, low=55):
    """Close voicing of a chord symbol ('C', 'Am', 'B7', 'F#m') from `low` upwards."""
    m = re.fullmatch(r"([A-G][#b]?)(m7|m|7|)", symbol)
    if not m:
        raise ValueError("bad chord: " + symbol)
    root = note_number(m.group(1) + "4") % 12
    base = low + ((root - low) % 12)
    return [base + i for i in CHORD_SHAPES[m.group(2)]], root


@dataclass
class Track:
    name: str
    bpm: float
    chords: list  # one chord symbol per bar
    lead: str  # melody over the whole loop
    bass: list  # (step in bar, semitones above the root, steps)
    stabs: list  # (step in bar, steps) of the chord hits
    drums: dict  # voice -> 16-character pattern per bar ("x" hit, "X" accent)
    fill: dict  # drum patterns that replace `drums` in the last bar
    sound: str = "pop"  # "pop", "rock" or "chip": the set of instruments
    bass_octave: int = 2
    arp: bool = False  # chip: the chords are played as running 16th-note arpeggios
    balance: dict = field(default_factory=dict)  # dB RMS per part, over BALANCE


# RMS of each part over the whole loop, in dB; the finished loop is levelled afterwards, so
# only the differences matter. The echo is the level of the lead's first repeat.
BALANCE = {"kick": -17.0, "snare": -21.0, "hat": -28.0, "bass": -18.0, "chords": -23.0,
           "lead": -18.0}
ECHO = 0.3


# --- instruments ---------------------------------------------------------------------------


def bass_voice(sound, f, seconds):
    if sound == "chip":
        tone = osc("tri", f, seconds)
        env = env_adsr(seconds, 0.003, 0.05, 0.85, 0.02)
        return mul(tone, env)
    shape = "saw" if sound == "pop" else "square"
    tone = osc(shape, f, seconds, width=0.45)
    add(tone, osc("sine", f, seconds), 0, 0.6)
    tone = biquad(tone, "low", glide(1500 if sound == "pop" else 1100, 280, 0.14), 1.1)
    return mul(tone, env_adsr(seconds, 0.004, 0.09, 0.55, 0.035))


def chord_voice(sound, notes, seconds):
    out = [0.0] * count(seconds)
    for n in notes:
        f = midi_hz(n)
        if sound == "chip":
            add(out, osc("square", f, seconds, width=0.25), 0, 0.5)
        else:
            add(out, osc("saw", f * 0.997, seconds), 0, 0.5)
            add(out, osc("saw", f * 1.003, seconds), 0, 0.5)
    if sound == "pop":
        out = biquad(out, "low", glide(3200, 1400, seconds), 0.8)
        env = env_adsr(seconds, 0.005, 0.06, 0.5, 0.04)
    elif sound == "rock":
        out = biquad(out, "low", 1700, 0.8)
        env = env_adsr(seconds, 0.01, 0.1, 0.75, 0.05)
    else:
        out = lowpass1(out, 5000)
        env = env_adsr(seconds, 0.002, 0.03, 0.6, 0.015)
    return mul(out, env)


def lead_voice(sound, f, seconds):
    if sound == "pop":
        tone = osc("square", f, seconds, width=0.3, vibrato_hz=5.5, vibrato_cents=8)
        tone = lowpass1(tone, 4200)
        env = env_adsr(seconds, 0.006, 0.08, 0.7, 0.05)
    elif sound == "rock":
        tone = osc("saw", f, seconds, vibrato_hz=5.0, vibrato_cents=10)
        add(tone, osc("square", f * 0.5, seconds, width=0.5), 0, 0.3)
        tone = biquad(tone, "low", 3000, 1.2)
        env = env_adsr(seconds, 0.008, 0.1, 0.75, 0.06)
    else:
        tone = osc("square", f, seconds, width=0.5, vibrato_hz=6.0, vibrato_cents=10)
        tone = lowpass1(tone, 6000)
        env = env_adsr(seconds, 0.003, 0.05, 0.8, 0.03)
    return mul(tone, env)


def kick(sound):
    dur = 0.3
    body = osc("tri" if sound == "chip" else "sine", glide(160, 46, 0.07), dur)
    body = mul(body, env_decay(dur, 0.09 if sound == "chip" else 0.12, 0.001))
    click = mul(osc("sine", 1200, 0.01), env_decay(0.01, 0.002, 0.0005))
    add(body, click, 0, 0.3)
    return body


def snare(sound, rng):
    dur = 0.22
    rattle = noise(dur, rng)
    if sound != "chip":
        rattle = biquad(rattle, "band", 2200, 0.7)
    rattle = mul(rattle, env_decay(dur, 0.06, 0.001))
    tone = mul(osc("sine", glide(230, 180, 0.03), dur), env_decay(dur, 0.04, 0.001))
    add(rattle, tone, 0, 0.7)
    return rattle


def hat(rng, open_hat=False):
    dur = 0.18 if open_hat else 0.05
    hiss = biquad(biquad(noise(dur, rng), "high", 6000), "high", 6000)
    return mul(hiss, env_decay(dur, 0.05 if open_hat else 0.012, 0.0005))


# --- rendering ---------------------------------------------------------------------------


def loop_seconds(track):
    return len(track.chords) * 16 * 60.0 / track.bpm / 4.0


def render(track, rng):
    """The whole loop as one buffer; its end flows into its start."""
    step = 60.0 / track.bpm / 4.0
    bars = len(track.chords)
    length = count(bars * 16 * step)

    def at(s):
        """Sample where grid step `s` starts, round the loop."""
        return int(round(s * step * SAMPLE_RATE)) % length

    buses = {k: [0.0] * length for k in BALANCE}

    for bar, symbol in enumerate(track.chords):
        notes, root = chord_notes(symbol)
        base = bar * 16
        bass_root = 12 * (track.bass_octave + 1) + root
        if bass_root < 12 * (track.bass_octave + 1) + 4:  # keep the bass between E and D#
            bass_root += 12
        for s, offset, steps in track.bass:
            note = bass_voice(track.sound, midi_hz(bass_root + offset), steps * step * 0.92)
            add_wrapped(buses["bass"], note, at(base + s))
        if track.arp:
            cycle = notes + [notes[0] + 12]
            for s in range(16):
                n = cycle[(s % len(cycle))] + (12 if (s // len(cycle)) % 2 else 0)
                add_wrapped(buses["chords"], chord_voice(track.sound, [n], step * 0.8),
                            at(base + s), 0.9 if s % 4 == 0 else 0.6)
        for s, steps in track.stabs:
            add_wrapped(buses["chords"], chord_voice(track.sound, notes, steps * step * 0.9),
                        at(base + s))

    events, total = parse_line(track.lead)
    if total != bars * 16:
        raise ValueError(f"{track.name}: lead is {total} steps, the loop is {bars * 16}")
    for s, note, steps in events:
        if note is not None:
            add_wrapped(buses["lead"], lead_voice(track.sound, midi_hz(note), steps * step * 0.9),
                        at(s))

    # Echo of the lead, a dotted eighth behind: taps read round the loop, so it wraps too.
    dry = buses["lead"]
    wet = list(dry)
    delay = at(3)
    for k, g in ((1, ECHO), (2, ECHO ** 2)):
        shift = (k * delay) % length
        for i in range(length):
            wet[i] += g * dry[i - shift]
    buses["lead"] = wet

    kicks = kick(track.sound)
    snares = [snare(track.sound, rng) for _ in range(3)]
    hats = [hat(rng) for _ in range(4)]
    open_hat = hat(rng, open_hat=True)
    for bar in range(bars):
        patterns = track.fill if bar == bars - 1 and track.fill else track.drums
        patterns = {**track.drums, **patterns}
        for voice, pattern in patterns.items():
            if len(pattern) != 16:
                raise ValueError(f"{track.name}: drum pattern {voice!r} is not 16 steps")
            for s, c in enumerate(pattern):
                if c == ".":
                    continue
                accent = 1.0 if c == "X" else 0.75
                pos = at(bar * 16 + s)
                if voice == "kick":
                    add_wrapped(buses["kick"], kicks, pos, accent)
                elif voice == "snare":
                    add_wrapped(buses["snare"], snares[(bar + s) % 3], pos, accent)
                elif voice == "hat":
                    add_wrapped(buses["hat"], hats[(bar * 16 + s) % 4], pos, accent)
                elif voice == "open":
                    add_wrapped(buses["hat"], open_hat, pos, accent)
                else:
                    raise ValueError(f"{track.name}: unknown drum voice {voice!r}")

    # Each part is set to its share of the mix by its measured RMS, so a change of sound
    # or pattern does not upset the balance.
    balance = {**BALANCE, **track.balance}
    out = [0.0] * length
    for name, sig in buses.items():
        loudness = rms(sig)
        if loudness > 0:
            add(out, sig, 0, 10.0 ** (balance[name] / 20.0) / loudness)
    return remove_dc(out)


# --- the three loops ---------------------------------------------------------------------

TRACKS = {
    # Bright pop in C major: four-on-the-floor, off-beat chord stabs, a bouncing bass.
    "Background_1": Track(
        name="Background_1",
        bpm=128,
        chords=["C", "G", "Am", "F", "C", "G", "F", "G"],
        lead=(
            "E5 G5 C6 G5 A5 G5 E5:4 "
            "D5 G5 B5 G5 A5 B5 D6:4 "
            "C6:3 B5:1 A5 E5 A5 C6 B5 A5 "
            "A5:4 G5 F5 A5:4 C6:4 "
            "E5 G5 C6 G5 E6 D6 C6:4 "
            "B5 D6 B5 G5 A5 B5 G5:4 "
            "A5 C6 F6 E6 D6 C6 A5:4 "
            "B5 .:2 D6 .:2 G5 A5 B5:4"
        ),
        bass=[(0, 0, 2), (2, 0, 1), (4, 12, 2), (6, 0, 2), (8, 0, 2), (10, 7, 2), (12, 12, 2),
              (14, 7, 2)],
        stabs=[(2, 1.5), (6, 1.5), (10, 1.5), (14, 1.5)],
        drums={"kick": "X...x...X...x...", "snare": "....X.......X...",
               "hat": "x.x.x.x.x.x.x.x.", "open": "..x...x...x...x."},
        fill={"snare": "....X...x.x.XxXx", "open": "................"},
        sound="pop",
    ),
    # Driving rock in E minor at 140: galloping bass, syncopated 3-3-2 chords, 16th hats.
    "Background_2": Track(
        name="Background_2",
        bpm=140,
        chords=["Em", "C", "G", "D", "Em", "C", "D", "B7"],
        lead=(
            "B4 E5 G5 A5 B5:3 A5:1 G5 E5 "
            "E5 G5 C6:4 G5 A5 G5:4 "
            "D5 G5 B5 D6 B5 A5 G5 D5 "
            "F#5:4 A5 D6 C6 A5 F#5:4 "
            "E6:4 D6 B5 G5 A5 B5:4 "
            "C6 B5 A5 G5 E5:4 G5:4 "
            "F#5 A5 D6 F#6 E6 D6 A5:4 "
            "D#6:4 B5 F#5 A5 .:2 D#5:4"
        ),
        bass=[(0, 0, 1), (2, 0, 1), (3, 0, 1), (4, 12, 1), (6, 0, 1), (7, 0, 1), (8, 0, 1),
              (10, 7, 1), (11, 0, 1), (12, 12, 1), (14, 10, 1), (15, 7, 1)],
        stabs=[(0, 3), (3, 3), (6, 2), (8, 3), (11, 3), (14, 2)],
        drums={"kick": "X.....x.X.....x.", "snare": "....X.......X...",
               "hat": "XxxxXxxxXxxxXxxx"},
        fill={"kick": "X.....x.X...X.X.", "snare": "....X.....XxXXXX",
              "hat": "XxxxXxxxXxxx...."},
        sound="rock",
        balance={"chords": -22.0, "hat": -27.0},
    ),
    # Quick chiptune in A major at 150: running arpeggios, a triangle bass, noise drums.
    "Background_3": Track(
        name="Background_3",
        bpm=150,
        chords=["A", "F#m", "D", "E", "A", "C#m", "D", "E"],
        lead=(
            "E5 A5 C#6 E6 .:2 C#6 B5 A5 "
            "C#6:4 B5 A5 F#5:4 A5:4 "
            "F#5 A5 D6 F#6 E6 D6 C#6 B5 "
            "B5:4 G#5 E5 B5 C#6 D6:4 "
            "C#6 E6 A6:4 G#6 F#6 E6:4 "
            "E6 C#6 G#5 C#6 E6 G#6 E6:4 "
            "F#6 E6 D6 A5 F#5 A5 D6:4 "
            "E6:3 D6:1 C#6 B5 G#5 B5 E5:4"
        ),
        bass=[(0, 0, 2), (2, 12, 2), (4, 7, 2), (6, 12, 2), (8, 0, 2), (10, 12, 2), (12, 7, 2),
              (14, 12, 2)],
        stabs=[],
        drums={"kick": "X.......X.x.....", "snare": "....X.......X...",
               "hat": "x.xxx.xxx.xxx.xx"},
        fill={"kick": "X.......X.X.X...", "snare": "....X...X.XXXXXX"},
        sound="chip",
        arp=True,
        balance={"chords": -22.0, "kick": -18.0},
    ),
}
