"""Recipes for the game's sound effects.

Each recipe takes a seeded random.Random and returns a signal at any level; make_sounds.py
sets the level of every clip from its group. Lengths follow how the game plays them: the
footstep is restarted every 0.1 s while running, so it lasts less than that; the dive
whooshes are restarted every frame while a dive kick is armed, so they reach full body
within a few milliseconds and a restart only flutters them.
"""

from dsp import (
    SAMPLE_RATE,
    add,
    biquad,
    count,
    crackle,
    env_adsr,
    env_decay,
    env_points,
    fade,
    gain,
    glide,
    highpass1,
    lowpass1,
    midi_hz,
    mix,
    mul,
    noise,
    osc,
    saturate,
)

# --- pieces ------------------------------------------------------------------------------


def thump(seconds, f_start, f_end, sweep, tau):
    """A body hit: a sine that drops in pitch and dies away."""
    body = osc("sine", glide(f_start, f_end, sweep), seconds)
    return mul(body, env_decay(seconds, tau, attack=0.001))


def snap(seconds, rng, centre, q, tau):
    """A short band of noise: the click of a contact, a latch, a clock."""
    return mul(biquad(noise(seconds, rng), "band", centre, q), env_decay(seconds, tau, 0.0005))


def hump(seconds, peak_at, attack=0.0):
    """Swell to 1 at `peak_at` seconds and back to 0 at the end, with smooth corners."""
    pts = [(0.0, 0.0), (peak_at, 1.0), (seconds, 0.0)]
    if attack:
        pts = [(0.0, 0.0), (attack, 0.85), (peak_at, 1.0), (seconds, 0.0)]
    env = env_points(pts, seconds)
    return [v * v * (3.0 - 2.0 * v) for v in env]


def whoosh(seconds, rng, f_start, f_end, q, peak_at, attack=0.0, sharp=False):
    """Air moved fast: band-passed noise whose centre sweeps while it swells and fades.

    `sharp` runs the noise through the band twice, so the sweep stands out as a pitch (a
    blade) instead of a broad rush of air.
    """
    centre = glide(f_start, f_end, seconds)
    air = biquad(noise(seconds, rng), "band", centre, q)
    if sharp:
        air = biquad(air, "band", centre, q)
    return mul(air, hump(seconds, peak_at, attack))


def ring(partials, seconds):
    """Metal ringing: (frequency, level, decay time) partials."""
    out = [0.0] * count(seconds)
    for f, amp, tau in partials:
        add(out, mul(osc("sine", f, seconds, phase=0.25), env_decay(seconds, tau, 0.001)), 0, amp)
    return out


def blip(note, seconds, shape="tri", tau=0.08, width=0.5, octave_level=0.0):
    """A short pitched note with a plucked envelope (optionally its upper octave too)."""
    f = midi_hz(note)
    tone = osc(shape, f, seconds, width=width)
    if octave_level:
        add(tone, osc("sine", 2 * f, seconds), 0, octave_level)
    return mul(tone, env_decay(seconds, tau, attack=0.003))


def arpeggio(notes, step, note_seconds, seconds, **kw):
    """Notes one after another, `step` seconds apart, each ringing `note_seconds`."""
    out = [0.0] * count(seconds)
    for i, note in enumerate(notes):
        add(out, blip(note, note_seconds, **kw), count(i * step), 1.0)
    return out


def sparkle(seconds, rng, start, grains, low=3000.0, high=6500.0):
    """Tiny high glints scattered after `start`: what makes a pickup shine."""
    out = [0.0] * count(seconds)
    for _ in range(grains):
        t = rng.uniform(start, max(start, seconds - 0.08))
        g = osc("sine", rng.uniform(low, high), 0.06)
        add(out, mul(g, env_decay(0.06, 0.012, 0.001)), count(t), rng.uniform(0.4, 1.0))
    return out


def zap(seconds, f_start, f_end):
    """A rising charge: a buzzy tone sweeping up, filtered so it does not scream."""
    tone = osc("saw", glide(f_start, f_end, seconds), seconds)
    tone = biquad(tone, "low", glide(f_start * 3, f_end * 2.5, seconds), 0.9)
    return mul(tone, env_points([(0, 0.0), (seconds * 0.75, 1.0), (seconds, 0.0)], seconds))


# --- movement ----------------------------------------------------------------------------


def run(rng):
    # A sole on a tile: a low thud, the tap of the heel and a short scuff, all over before
    # the next step starts it again.
    dur = 0.085
    thud = thump(dur, 120, 70, 0.03, 0.014)
    tap = thump(dur, 420, 300, 0.02, 0.008)
    scuff = mul(biquad(noise(dur, rng), "band", 1600, 0.8), env_decay(dur, 0.014, 0.001))
    return mix(dur, (thud, 0.8, 0), (tap, 0.5, 0), (scuff, 1.3, 0.002))


def jump(rng):
    # Push-off puff and a springy rising tone.
    dur = 0.24
    tone = osc("tri", glide(240, 720, 0.16), dur)
    tone = mul(tone, env_decay(dur, 0.07, 0.004))
    puff = mul(lowpass1(noise(dur, rng), 700), env_decay(dur, 0.025, 0.002))
    return mix(dur, (tone, 0.8, 0), (puff, 0.9, 0))


def die(rng):
    # A knock-out hit, then a tone falling away with a fading wobble.
    dur = 0.95
    hit = thump(0.25, 130, 45, 0.08, 0.06)
    crunch = mul(lowpass1(noise(0.12, rng), 2500), env_decay(0.12, 0.02, 0.001))
    fall = osc("square", glide(620, 55, 0.8), dur, width=0.3, vibrato_hz=9.0, vibrato_cents=60)
    fall = biquad(fall, "low", glide(2600, 500, dur), 0.8)
    fall = mul(fall, env_points([(0, 0), (0.03, 1.0), (0.55, 0.8), (dur, 0.0)], dur))
    return mix(dur, (hit, 1.0, 0), (crunch, 0.5, 0), (fall, 0.45, 0.02))


# --- pickups -----------------------------------------------------------------------------


def pick_apple(rng):
    # A soft rising major arpeggio: a small heal.
    dur = 0.34
    notes = [84, 88, 91]  # C6 E6 G6
    return arpeggio(notes, 0.06, 0.2, dur, shape="tri", tau=0.07, octave_level=0.15)


def pick_apple_gold(rng):
    # The big heal: higher, longer and brighter than the apple, with glints on top.
    dur = 0.6
    notes = [88, 92, 95, 100, 104]  # E6 G#6 B6 E7 G#7
    bright = arpeggio(notes, 0.05, 0.3, dur, shape="square", width=0.25, tau=0.09,
                      octave_level=0.3)
    bright = lowpass1(bright, 7000)
    bell = mul(osc("sine", midi_hz(100), dur), env_decay(dur, 0.18, 0.004))
    bell2 = mul(osc("sine", midi_hz(100) * 2.76, dur), env_decay(dur, 0.06, 0.002))
    glints = sparkle(dur, rng, 0.12, 7)
    return mix(dur, (bright, 0.5, 0), (bell, 0.45, 0.2), (bell2, 0.15, 0.2), (glints, 0.3, 0))


def pick_gun(rng):
    # The slide racked back and forward, then a short low arpeggio.
    dur = 0.42
    click1 = snap(0.05, rng, 2600, 3.0, 0.006)
    click2 = snap(0.06, rng, 1900, 3.5, 0.009)
    body = ring([(820, 1.0, 0.018), (1370, 0.6, 0.012)], 0.08)
    notes = [57, 61, 64, 69]  # A3 C#4 E4 A4
    tune = arpeggio(notes, 0.045, 0.16, 0.34, shape="square", width=0.4, tau=0.05)
    tune = lowpass1(tune, 3000)
    return mix(dur, (click1, 1.0, 0), (body, 0.3, 0), (click2, 1.0, 0.07), (body, 0.4, 0.07),
               (tune, 0.35, 0.1))


def pick_sword(rng):
    # Steel drawn from a sheath ("shing") over a rising arpeggio.
    dur = 0.5
    draw = whoosh(0.2, rng, 3000, 7000, 1.2, 0.16)
    draw = biquad(draw, "high", 1500)
    steel = ring([(1480, 1.0, 0.16), (2390, 0.6, 0.11), (3720, 0.45, 0.07),
                  (5210, 0.25, 0.05)], 0.45)
    notes = [74, 78, 81, 86]  # D5 F#5 A5 D6
    tune = arpeggio(notes, 0.05, 0.2, 0.4, shape="tri", tau=0.07)
    return mix(dur, (draw, 0.7, 0), (steel, 0.35, 0.12), (tune, 0.5, 0.08))


# --- bare-hand combo ---------------------------------------------------------------------


def _punch(rng, swing, swing_band, thud_from, thud_to, thud_tau, dur, crunch=0.0):
    """A swing of the arm or leg, then the blow: a low thump for weight, a knock and a slap
    in the middle so it carries on a phone speaker, and a click on contact."""
    swing_sound = whoosh(swing, rng, swing_band[0], swing_band[1], 1.3, swing * 0.7)
    body = dur - swing
    thud = saturate(thump(body, thud_from, thud_to, 0.05, thud_tau), 3.0)
    knock = thump(body, thud_from * 2.6, thud_to * 3.2, 0.04, thud_tau * 0.4)
    slap = snap(0.08, rng, 1300, 0.9, 0.012)
    contact = snap(0.02, rng, 3200, 1.2, 0.003)
    parts = [(swing_sound, 0.5, 0), (thud, 1.0, swing), (knock, 0.55, swing),
             (slap, 1.6, swing), (contact, 0.7, swing)]
    if crunch:
        grit = mul(biquad(noise(0.16, rng), "band", 1800, 0.7), env_decay(0.16, 0.025, 0.001))
        parts.append((saturate(grit, 2.5), crunch, swing))
    return mix(dur, *parts)


def attack_normal_1(rng):
    # Jab.
    return _punch(rng, 0.05, (900, 2200), 170, 75, 0.05, 0.2)


def attack_normal_2(rng):
    # Jab with the other hand: a touch lower and quicker.
    return _punch(rng, 0.045, (800, 1900), 150, 68, 0.045, 0.2)


def attack_normal_3(rng):
    # Hook: a longer swing and a heavier landing.
    return _punch(rng, 0.085, (600, 1700), 125, 55, 0.07, 0.27, crunch=0.25)


def attack_normal_4(rng):
    # Finishing kick: the longest swing, a deep thump and a crunch.
    return _punch(rng, 0.12, (500, 1500), 100, 42, 0.1, 0.38, crunch=0.45)


# --- sword combo -------------------------------------------------------------------------


def _slash(rng, dur, f_start, f_end, q, peak_at, steel=0.0, steel_freqs=(2100, 3350)):
    cut = whoosh(dur, rng, f_start, f_end, q, peak_at, sharp=True)
    parts = [(cut, 1.0, 0)]
    if steel:
        ringing = ring([(steel_freqs[0], 1.0, 0.06), (steel_freqs[1], 0.6, 0.04)], dur - peak_at)
        parts.append((ringing, steel, peak_at))
    return mix(dur, *parts)


def slash_1(rng):
    # A downward cut: the sweep falls.
    return _slash(rng, 0.22, 2600, 900, 2.2, 0.09)


def slash_2(rng):
    # An upward cut: the sweep rises.
    return _slash(rng, 0.2, 1100, 3600, 2.2, 0.08, steel=0.06)


def slash_3(rng):
    # A wide swing: longer, falling, the blade ringing a little.
    return _slash(rng, 0.26, 3400, 750, 1.8, 0.1, steel=0.12, steel_freqs=(1850, 2950))


def slash_4(rng):
    # Finisher: a cross cut (two sweeps) with body and ringing steel.
    dur = 0.4
    first = whoosh(0.22, rng, 1200, 3800, 2.0, 0.08, sharp=True)
    second = whoosh(0.26, rng, 4200, 700, 1.6, 0.1, sharp=True)
    body = mul(lowpass1(noise(0.2, rng), 500), env_decay(0.2, 0.05, 0.01))
    steel = ring([(1650, 1.0, 0.1), (2720, 0.7, 0.07), (4080, 0.4, 0.05)], 0.28)
    return mix(dur, (first, 0.8, 0), (second, 1.0, 0.1), (body, 0.5, 0.16), (steel, 0.13, 0.18))


# --- air attacks (dive sounds) -----------------------------------------------------------


def _dive(rng, dur, f_start, f_end, q, body_tau, edge=0.0):
    """A whoosh at full body within ~8 ms that then sweeps and falls away."""
    air = whoosh(dur, rng, f_start, f_end, q, 0.03, attack=0.008)
    low = mul(lowpass1(noise(dur, rng), 400), env_decay(dur, body_tau, 0.006))
    parts = [(air, 1.0, 0), (low, 0.6, 0)]
    if edge:
        hiss = biquad(whoosh(dur, rng, 5000, 3000, 1.0, 0.03, attack=0.008), "high", 2500)
        parts.append((hiss, edge, 0))
    return mix(dur, *parts)


def jump_normal_attack(rng):
    # Air kick diving down: a falling whoosh.
    return _dive(rng, 0.3, 2200, 700, 1.4, 0.08)


def double_jump_attack(rng):
    # High kick going up: a rising whoosh.
    return _dive(rng, 0.3, 800, 2600, 1.4, 0.06)


def jump_slash(rng):
    # Air kick with a blade: falling whoosh with a steel hiss on top.
    return _dive(rng, 0.32, 2600, 800, 1.6, 0.07, edge=0.5)


def double_jump_slash(rng):
    # High kick with a blade: rising whoosh with the hiss.
    return _dive(rng, 0.32, 900, 3200, 1.6, 0.06, edge=0.5)


# --- guns --------------------------------------------------------------------------------


def _shot(rng, dur, boom_from, boom_to, boom_tau, blast_tau, crack_level):
    """The crack of the muzzle, a noise blast, the bark of the barrel, and a low boom that
    decays under them."""
    crack = snap(0.03, rng, 4200, 0.9, 0.002)
    blast = mul(biquad(noise(dur, rng), "low", glide(6000, 600, dur * 0.6), 0.8),
                env_decay(dur, blast_tau, 0.0005))
    bark = snap(dur, rng, 1100, 0.8, blast_tau * 1.2)
    boom = thump(dur, boom_from, boom_to, 0.06, boom_tau)
    tail = mul(lowpass1(noise(dur, rng), 900), env_decay(dur, boom_tau * 1.5, 0.002))
    shot = mix(dur, (crack, crack_level, 0), (blast, 1.0, 0), (bark, 1.4, 0), (boom, 0.6, 0),
               (tail, 0.35, 0))
    return saturate(shot, 2.0)


def gun_normal(rng):
    # One shot: a noise burst over a decaying low tone.
    return _shot(rng, 0.34, 180, 55, 0.08, 0.035, 0.8)


def gun_combo(rng):
    # Rapid fire: tighter and shorter so back-to-back shots do not smear.
    return _shot(rng, 0.15, 240, 80, 0.04, 0.018, 0.9)


# --- charged blasts ----------------------------------------------------------------------


def ultimate_1(rng):
    # Charged bare-hand blast: a rising charge that bursts into a deep boom and crackle.
    dur = 1.0
    charge = zap(0.1, 220, 1500)
    boom = saturate(thump(0.9, 120, 32, 0.25, 0.3), 2.5)
    blast = mul(biquad(noise(0.9, rng), "low", glide(5000, 250, 0.7), 0.9),
                env_decay(0.9, 0.18, 0.002))
    rumble = mul(lowpass1(noise(0.9, rng), 160), env_points([(0, 0), (0.05, 1), (0.9, 0)], 0.9))
    sparks = mul(biquad(crackle(0.8, rng, 90), "high", 1500), env_decay(0.8, 0.3, 0.01))
    return mix(dur, (charge, 0.45, 0), (boom, 1.0, 0.08), (blast, 0.8, 0.08),
               (rumble, 0.8, 0.08), (sparks, 0.35, 0.12))


def ultimate_2(rng):
    # Charged sword blast: the charge, a huge double slash, ringing steel and a boom.
    dur = 1.05
    charge = zap(0.1, 300, 2000)
    cut1 = whoosh(0.35, rng, 5200, 900, 1.4, 0.05, attack=0.01, sharp=True)
    cut2 = whoosh(0.45, rng, 1400, 4800, 1.2, 0.12, sharp=True)
    steel = ring([(1250, 1.0, 0.3), (1870, 0.7, 0.22), (2660, 0.55, 0.16), (3510, 0.35, 0.1)],
                 0.8)
    boom = saturate(thump(0.9, 105, 30, 0.25, 0.28), 2.5)
    blast = mul(biquad(noise(0.8, rng), "low", glide(4000, 300, 0.6), 0.9),
                env_decay(0.8, 0.14, 0.002))
    return mix(dur, (charge, 0.4, 0), (cut1, 1.0, 0.08), (cut2, 0.7, 0.16), (steel, 0.12, 0.1),
               (boom, 0.9, 0.08), (blast, 0.6, 0.08))


# --- special skills ----------------------------------------------------------------------


def skill_kame(rng):
    # The beam: a short charge, a crack as it fires, then a bright humming roar that thins away.
    dur = 1.1
    charge = zap(0.12, 260, 1700)
    crack = saturate(thump(0.5, 160, 45, 0.2, 0.16), 2.2)
    hum = osc("saw", glide(190, 150, 0.95), 0.95, vibrato_hz=9, vibrato_cents=35)
    add(hum, osc("square", glide(381, 301, 0.95), 0.95, width=0.35, vibrato_hz=11, vibrato_cents=40), 0, 0.4)
    hum = mul(biquad(hum, "low", glide(2400, 700, 0.95), 0.8),
              env_points([(0, 0), (0.03, 1), (0.6, 0.8), (0.95, 0)], 0.95))
    roar = mul(biquad(noise(0.95, rng), "band", glide(2600, 1100, 0.95), 0.7),
               env_points([(0, 0), (0.04, 1), (0.7, 0.5), (0.95, 0)], 0.95))
    return mix(dur, (charge, 0.4, 0), (crack, 0.9, 0.1), (hum, 0.8, 0.1), (roar, 0.55, 0.1))


def skill_rasengan(rng):
    # The blast: a swirl that spins up in pitch, then a deep boom with a rush of air and glints.
    dur = 1.0
    swirl = osc("sine", glide(420, 1500, 0.3), 0.3, vibrato_hz=22, vibrato_cents=300)
    swirl = mul(swirl, env_points([(0, 0), (0.22, 1), (0.3, 0)], 0.3))
    spin = whoosh(0.32, rng, 700, 3200, 2.5, 0.28, attack=0.05)
    boom = saturate(thump(0.75, 135, 32, 0.22, 0.26), 2.6)
    rush = mul(biquad(noise(0.7, rng), "low", glide(6000, 350, 0.6), 0.9), env_decay(0.7, 0.16, 0.002))
    glints = sparkle(0.6, rng, 0.05, 10, 2500, 6000)
    return mix(dur, (swirl, 0.35, 0), (spin, 0.5, 0), (boom, 1.0, 0.3), (rush, 0.75, 0.3),
               (glints, 0.2, 0.3))


# --- clock, buttons ----------------------------------------------------------------------


def time_up(rng):
    # A clock tick: a hard wooden knock with a bright pitched top, clear over the music.
    dur = 0.13
    knock = snap(0.05, rng, 2400, 6.0, 0.01)
    body = ring([(1760, 1.0, 0.018), (2950, 0.5, 0.008), (880, 0.45, 0.03)], 0.12)
    return mix(dur, (knock, 0.7, 0), (body, 0.8, 0))


def normal_click(rng):
    # The smallest click: a dry tick and a short high blip.
    dur = 0.05
    tick = snap(0.02, rng, 5000, 1.5, 0.0015)
    tone = mul(osc("sine", 2100, dur), env_decay(dur, 0.008, 0.001))
    return mix(dur, (tick, 0.5, 0), (tone, 1.0, 0))


def skill_denied(rng):
    # Not now: two short low blips, the second a step lower, duller than any click.
    dur = 0.16
    tick = snap(0.015, rng, 2500, 1.5, 0.0015)
    down = arpeggio([57, 53], 0.06, 0.07, dur, shape="tri", tau=0.03, octave_level=0.15)
    return mix(dur, (tick, 0.3, 0), (down, 1.0, 0))


def click_start(rng):
    # Play: a click and two notes stepping up a fifth.
    dur = 0.2
    tick = snap(0.02, rng, 5000, 1.5, 0.0015)
    up = arpeggio([76, 83], 0.06, 0.12, dur, shape="tri", tau=0.045, octave_level=0.25)
    return mix(dur, (tick, 0.4, 0), (up, 1.0, 0))


def click_next_match(rng):
    # Next match: a click and a quick upward glide.
    dur = 0.17
    tick = snap(0.02, rng, 4500, 1.5, 0.0015)
    # Sine plus a little octave: a triangle this high folds its harmonics back down.
    rise = glide(650, 1500, 0.1)
    sweep = osc("sine", rise, dur)
    add(sweep, osc("sine", lambda t: 2 * rise(t), dur), 0, 0.2)
    sweep = mul(sweep, env_decay(dur, 0.05, 0.004))
    return mix(dur, (tick, 0.4, 0), (sweep, 1.0, 0))


# --- end of match ------------------------------------------------------------------------


def _brass(note, seconds, level=1.0, vibrato=True):
    """A bright fanfare voice: two detuned saws with a filter that opens on the attack."""
    f = midi_hz(note)
    a = osc("saw", f, seconds, vibrato_hz=5.5 if vibrato else 0.0, vibrato_cents=12)
    b = osc("saw", f * 1.004, seconds)
    tone = [(u + v) * 0.5 for u, v in zip(a, b)]
    tone = biquad(tone, "low", glide(900, 3800, 0.06), 0.9)
    env = env_adsr(seconds, 0.012, 0.08, 0.75, min(0.25, seconds * 0.5))
    return gain(mul(tone, env), level)


def win(rng):
    # Major fanfare: a quick climb C-E-G, then the held C major chord over a bass and a drum.
    dur = 1.9
    parts = []
    for i, note in enumerate([67, 72, 76]):  # G4 C5 E5 pickup notes
        parts.append((_brass(note, 0.16), 0.55, i * 0.11))
    for note in (72, 76, 79, 84):  # C5 E5 G5 C6
        parts.append((_brass(note, 1.45), 0.3, 0.33))
    bass = mul(osc("tri", midi_hz(48), 1.5), env_adsr(1.5, 0.005, 0.2, 0.7, 0.4))
    parts.append((bass, 0.6, 0.33))
    kick = thump(0.4, 140, 45, 0.05, 0.08)
    parts.append((kick, 0.8, 0.33))
    cymbal = mul(biquad(noise(1.2, rng), "high", 5000), env_decay(1.2, 0.35, 0.002))
    parts.append((cymbal, 0.25, 0.33))
    parts.append((sparkle(dur, rng, 0.4, 10, 2500, 5000), 0.12, 0))
    return mix(dur, *parts)


def lose(rng):
    # Minor sting: a slow fall G-Eb-C, then a low C minor chord that sags as it fades.
    dur = 2.0
    parts = []
    for i, note in enumerate([67, 63, 60]):  # G4 Eb4 C4
        tone = osc("square", midi_hz(note), 0.34, width=0.35, vibrato_hz=4.5, vibrato_cents=15)
        tone = lowpass1(tone, 1500)
        parts.append((mul(tone, env_adsr(0.34, 0.015, 0.1, 0.7, 0.1)), 0.5, i * 0.3))
    chord_len = 1.1
    sag = glide(1.0, 0.94, chord_len)
    for note in (48, 51, 55):  # C3 Eb3 G3
        f = midi_hz(note)
        tone = osc("saw", lambda t, f=f: f * sag(t), chord_len, vibrato_hz=4.0, vibrato_cents=10)
        tone = biquad(tone, "low", glide(1400, 400, chord_len), 0.8)
        parts.append((mul(tone, env_adsr(chord_len, 0.02, 0.2, 0.7, 0.6)), 0.3, 0.9))
    thud = thump(0.5, 90, 40, 0.1, 0.12)
    parts.append((thud, 0.7, 0.9))
    return mix(dur, *parts)


def finish(sig):
    """Every effect: no DC offset, and short fades so playing it never clicks."""
    sig = highpass1(sig, 20)
    return fade(sig, fade_in=0.0015, fade_out=min(0.012, len(sig) / SAMPLE_RATE / 4))

