"""Signal building blocks for the game's sound generator.

A signal is a plain list of floats at SAMPLE_RATE, full scale being -1..1. Everything here
is deterministic: noise comes from a random.Random the caller seeds, so a rerun writes the
same bytes.
"""

import array
import math
import sys
import wave

SAMPLE_RATE = 22050
NYQUIST = SAMPLE_RATE / 2
TWO_PI = 2.0 * math.pi


def count(seconds):
    """Number of samples in `seconds`."""
    return max(0, int(round(seconds * SAMPLE_RATE)))


def silence(seconds):
    return [0.0] * count(seconds)


def midi_hz(note):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def _rate(value):
    """Turns a constant or a function of time into a function of time."""
    if callable(value):
        return value
    return lambda _t, v=value: v


def glide(start, end, seconds, curve="exp"):
    """A value moving from start to end over `seconds`, then holding end."""
    if curve == "exp" and start > 0 and end > 0:
        ratio = end / start

        def f(t):
            u = min(max(t / seconds, 0.0), 1.0)
            return start * ratio ** u
    else:

        def f(t):
            u = min(max(t / seconds, 0.0), 1.0)
            return start + (end - start) * u
    return f


# --- oscillators -------------------------------------------------------------------------

def _blep(phase, step):
    """Polynomial band-limited step: removes most of the aliasing of hard edges."""
    if phase < step:
        x = phase / step
        return x + x - x * x - 1.0
    if phase > 1.0 - step:
        x = (phase - 1.0) / step
        return x * x + x + x + 1.0
    return 0.0


def osc(shape, freq, seconds, width=0.5, vibrato_hz=0.0, vibrato_cents=0.0, phase=0.0):
    """One oscillator: "sine", "tri", "saw" or "square" (pulse of `width`).

    `freq` is a constant or a function of time in seconds; vibrato is a sine wobble of the
    pitch, `vibrato_cents` deep.
    """
    f_of_t = _rate(freq)
    n = count(seconds)
    out = [0.0] * n
    depth = vibrato_cents / 1200.0
    for i in range(n):
        t = i / SAMPLE_RATE
        f = f_of_t(t)
        if depth:
            f *= 2.0 ** (depth * math.sin(TWO_PI * vibrato_hz * t))
        step = min(f / SAMPLE_RATE, 0.5)
        if shape == "sine":
            v = math.sin(TWO_PI * phase)
        elif shape == "tri":
            v = 4.0 * phase - 1.0 if phase < 0.5 else 3.0 - 4.0 * phase
        elif shape == "saw":
            v = 2.0 * phase - 1.0 - _blep(phase, step)
        elif shape == "square":
            # Minus the pulse's mean, so narrow pulses carry no DC offset.
            v = (1.0 if phase < width else -1.0) - (2.0 * width - 1.0)
            v += _blep(phase, step)
            v -= _blep((phase - width) % 1.0, step)
        else:
            raise ValueError("unknown oscillator shape: " + shape)
        out[i] = v
        phase += step
        if phase >= 1.0:
            phase -= 1.0
    return out


def noise(seconds, rng):
    """White noise, uniform in -1..1."""
    return [rng.uniform(-1.0, 1.0) for _ in range(count(seconds))]


def crackle(seconds, rng, density, decay=0.002):
    """Sparse random pops (density per second), each a tiny decaying noise grain."""
    n = count(seconds)
    out = [0.0] * n
    grain = max(1, count(decay * 4))
    k = math.exp(-1.0 / max(1.0, decay * SAMPLE_RATE))
    p = density / SAMPLE_RATE
    for i in range(n):
        if rng.random() < p:
            amp = rng.uniform(0.3, 1.0) * (1 if rng.random() < 0.5 else -1)
            for j in range(i, min(n, i + grain)):
                out[j] += amp * rng.uniform(0.2, 1.0)
                amp *= k
    return out


# --- filters -----------------------------------------------------------------------------

def lowpass1(x, cutoff):
    """One-pole low-pass (6 dB per octave)."""
    a = math.exp(-TWO_PI * min(cutoff, NYQUIST * 0.98) / SAMPLE_RATE)
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = (1.0 - a) * v + a * y
        out[i] = y
    return out


def highpass1(x, cutoff):
    """One-pole high-pass (6 dB per octave); for low cutoffs (DC, rumble) only: near the
    top of the band it loses level, use biquad(x, "high", f) there."""
    low = lowpass1(x, cutoff)
    return [v - w for v, w in zip(x, low)]


def _biquad_coefficients(kind, f, q, gain_db=0.0):
    f = min(max(f, 20.0), NYQUIST * 0.9)
    w0 = TWO_PI * f / SAMPLE_RATE
    c = math.cos(w0)
    alpha = math.sin(w0) / (2.0 * q)
    if kind == "shelf":  # high shelf: `gain_db` above f
        a = 10.0 ** (gain_db / 40.0)
        r = 2.0 * math.sqrt(a) * alpha
        b0 = a * ((a + 1) + (a - 1) * c + r)
        b1 = -2.0 * a * ((a - 1) + (a + 1) * c)
        b2 = a * ((a + 1) + (a - 1) * c - r)
        a0 = (a + 1) - (a - 1) * c + r
        a1 = 2.0 * ((a - 1) - (a + 1) * c)
        a2 = (a + 1) - (a - 1) * c - r
        return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    if kind == "low":
        b0, b1, b2 = (1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0
    elif kind == "high":
        b0, b1, b2 = (1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0
    elif kind == "band":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError("unknown filter kind: " + kind)
    a0 = 1.0 + alpha
    return b0 / a0, b1 / a0, b2 / a0, -2.0 * c / a0, (1.0 - alpha) / a0


def biquad(x, kind, freq, q=0.707, update=16, gain_db=0.0):
    """Two-pole "low", "high", "band" or "shelf" (high shelf of `gain_db`) filter; `freq`
    may be a function of time (sweeps).

    Coefficients are recomputed every `update` samples, which is smooth enough for sweeps.
    """
    f_of_t = _rate(freq)
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    b0 = b1 = b2 = a1 = a2 = 0.0
    for i, v in enumerate(x):
        if i % update == 0:
            b0, b1, b2, a1, a2 = _biquad_coefficients(kind, f_of_t(i / SAMPLE_RATE), q, gain_db)
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, y
        out[i] = y
    return out


# --- envelopes ---------------------------------------------------------------------------

def env_points(points, seconds):
    """Piecewise-linear envelope through (time, level) points; holds the last level."""
    n = count(seconds)
    out = [0.0] * n
    pts = sorted(points)
    j = 0
    for i in range(n):
        t = i / SAMPLE_RATE
        while j + 1 < len(pts) and pts[j + 1][0] <= t:
            j += 1
        t0, v0 = pts[j]
        if j + 1 < len(pts):
            t1, v1 = pts[j + 1]
            u = (t - t0) / (t1 - t0) if t1 > t0 else 1.0
            out[i] = v0 + (v1 - v0) * min(max(u, 0.0), 1.0)
        else:
            out[i] = v0 if t >= t0 else 0.0
    return out


def env_decay(seconds, tau, attack=0.002):
    """A quick linear attack, then an exponential decay with time constant `tau`."""
    n = count(seconds)
    out = [0.0] * n
    for i in range(n):
        t = i / SAMPLE_RATE
        if t < attack:
            out[i] = t / attack
        else:
            out[i] = math.exp(-(t - attack) / tau)
    return out


def env_adsr(seconds, attack, decay, sustain, release):
    """Attack-decay-sustain-release; the release ends at `seconds`."""
    gate = max(seconds - release, 0.0)
    n = count(seconds)
    out = [0.0] * n
    held = sustain
    for i in range(n):
        t = i / SAMPLE_RATE
        if t < gate:
            if t < attack:
                v = t / attack
            elif t < attack + decay:
                v = 1.0 - (1.0 - sustain) * (t - attack) / decay
            else:
                v = sustain
            held = v
        else:
            v = held * max(0.0, 1.0 - (t - gate) / release) if release > 0 else 0.0
        out[i] = v
    return out


# --- combining ---------------------------------------------------------------------------

def mul(a, b):
    return [u * v for u, v in zip(a, b)]


def gain(x, g):
    return [v * g for v in x]


def mix(length_seconds, *parts):
    """Sums (signal, level, start seconds) parts into a buffer of the given length."""
    out = [0.0] * count(length_seconds)
    for sig, level, start in parts:
        # Each part eases in and out, so a part cut short never leaves a step inside a clip.
        add(out, fade(sig, 0.0005, 0.004), count(start), level)
    return out


def add(buf, sig, start, level=1.0):
    """Adds `sig` into `buf` from sample `start`, cutting what falls outside."""
    end = min(len(buf), start + len(sig))
    for i in range(max(start, 0), end):
        buf[i] += sig[i - start] * level


def add_wrapped(buf, sig, start, level=1.0):
    """Adds `sig` into a loop buffer: what runs past the end continues at the start."""
    n = len(buf)
    for j, v in enumerate(sig):
        buf[(start + j) % n] += v * level


def remove_dc(x):
    """Subtracts the mean: a constant shift, so it keeps a loop seamless."""
    if not x:
        return []
    mean = sum(x) / len(x)
    return [v - mean for v in x]


def saturate(x, drive):
    """Soft saturation (tanh), level-matched at small amplitudes; thickens hits."""
    if drive <= 0:
        return list(x)
    norm = 1.0 / drive
    return [math.tanh(drive * v) * norm for v in x]


def fade(x, fade_in=0.002, fade_out=0.01):
    """Raised-cosine fades at both ends so a clip never starts or stops on a step."""
    out = list(x)
    n = len(out)
    a = min(count(fade_in), n)
    b = min(count(fade_out), n)
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    if n:
        out[0] = 0.0
        out[-1] = 0.0
    return out


# --- levels ------------------------------------------------------------------------------

LEVEL_WINDOW = 0.05  # seconds: the loudest stretch of this length is how loud a clip sounds


def db(value):
    return 20.0 * math.log10(value) if value > 0 else -math.inf


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    if not x:
        return 0.0
    return math.sqrt(sum(v * v for v in x) / len(x))


def level(x, window=LEVEL_WINDOW):
    """RMS of the loudest `window` seconds (the whole clip when it is shorter)."""
    w = max(1, count(window))
    if len(x) <= w:
        return rms(x)
    squares = [v * v for v in x]
    acc = sum(squares[:w])
    best = acc
    for i in range(w, len(squares)):
        acc += squares[i] - squares[i - w]
        if acc > best:
            best = acc
    return math.sqrt(max(best, 0.0) / w)


def weighted(x):
    """The signal as loudness is judged: the standard K curve (a 4 dB lift above about
    1.5 kHz, deep bass rolled off), so a thump and a hiss of the same reading sound alike."""
    return biquad(biquad(x, "shelf", 1500.0, 0.707, gain_db=4.0), "high", 38.0, 0.5)


def loudness(x):
    """Weighted RMS of the loudest 50 ms: how loud a short clip sounds."""
    return level(weighted(x))


def loudness_rms(x):
    """Weighted RMS of the whole clip: how loud music that plays on sounds."""
    return rms(weighted(x))


def speaker_level(x):
    """Level of what a phone speaker can play (above about 300 Hz), loudest 50 ms."""
    return level(biquad(biquad(x, "high", 300.0), "high", 300.0))


def limit(x, ceiling, knee=0.7):
    """Soft limiter: untouched below knee*ceiling, never above the ceiling."""
    k = knee * ceiling
    span = ceiling - k
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        a = abs(v)
        if a > k:
            a = k + span * math.tanh((a - k) / span)
            v = a if v > 0 else -a
        out[i] = v
    return out


def master(x, target_db, measure=level, ceiling_db=-1.0):
    """Scales a clip so `measure` reads `target_db`, keeping peaks under the ceiling.

    Peaks that would pass the ceiling are rounded off by the soft limiter; a few passes
    make up the level the limiter took away.
    """
    ceiling = 10.0 ** (ceiling_db / 20.0)
    target = 10.0 ** (target_db / 20.0)
    out = list(x)
    for _ in range(6):
        current = measure(out)
        if current <= 0:
            return out
        g = target / current
        if abs(g - 1.0) < 0.005 and peak(out) <= ceiling:
            break
        out = limit(gain(out, g), ceiling)
    return out


# --- files -------------------------------------------------------------------------------

def to_pcm16(x):
    """Float samples to little-endian 16-bit PCM bytes (rounded, clamped to +-32767)."""
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in x))
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm.tobytes()


def write_wav(path, x):
    """Writes a mono 16-bit PCM WAV file at SAMPLE_RATE."""
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(to_pcm16(x))


def read_pcm16(path):
    """Samples of a mono 16-bit WAV file as ints; raises wave.Error or ValueError."""
    with wave.open(str(path), "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            raise ValueError("not mono 16-bit")
        frames = w.readframes(w.getnframes())
    pcm = array.array("h")
    pcm.frombytes(frames)
    if sys.byteorder != "little":
        pcm.byteswap()
    return pcm
