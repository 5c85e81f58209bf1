"""How loud each kind of sound sits in the game's mix.

The balance is baked into the files: the sound service replaces a sound's volume with the
caller's (1 for the player and the interface, 0.65 for bots) when it plays it, so a clip
must already be at its place in the mix at volume 1. The table's volume is a further trim
on top, ordered the same way, for a player that applies it.

A clip's loudness is its level: the RMS of its loudest 50 ms, which is what a short effect
sounds like. Music plays on and on, so its loudness is its RMS over the whole loop. Both
are taken on the signal weighted the way ears judge loudness (dsp.weighted).

The game is played on phones, whose speakers give next to nothing below about 300 Hz: an
effect whose weight is all in a low thump would vanish there, so each one-shot also has to
be loud enough above 300 Hz.
"""

GROUPS = {
    # group: (measure, target dBFS, peak ceiling dBFS, table volume)
    "effect": ("level", -12.0, -1.0, 1.0),
    "sting": ("level", -12.0, -1.0, 1.0),
    "step": ("level", -19.0, -1.0, 0.6),
    "click": ("level", -19.0, -1.0, 0.8),
    # Music peaks are held lower: it plays under everything else, and the sum of the two
    # should not hit full scale.
    "music": ("rms", -21.0, -6.0, 0.7),
}

CLICKS = ("NormalClick", "ClickStart", "ClickNextMatch", "SkillDenied")

# Checks on the finished files (dB unless noted).
EFFECT_SPREAD = 2.0  # every effect and sting within this of the effects' median level
QUIETER_THAN_EFFECTS = 4.0  # footsteps and clicks at least this far under the effects
SPEAKER_GAP = 8.0  # a one-shot's level above 300 Hz at most this far under its level
MUSIC_UNDER_EFFECTS = 6.0  # music RMS at least this far under the effects' level
MUSIC_SPREAD = 1.5  # the three loops within this of each other
PEAK_CEILING = -0.5  # headroom kept for resampling to another pitch
MAX_TOTAL_BYTES = 6 * 1024 * 1024

# Length limits in seconds: (shortest, longest).
LENGTHS = {
    "effect": (0.03, 1.2),
    "sting": (0.5, 3.0),
    "step": (0.02, 0.1),  # a running fighter restarts it every 0.1 s
    "click": (0.01, 0.25),
    "music": (8.0, 16.0),
}


def group_of(audio_type):
    if audio_type.startswith("Background_"):
        return "music"
    if audio_type in CLICKS:
        return "click"
    if audio_type == "Run":
        return "step"
    if audio_type in ("Win", "Lose"):
        return "sting"
    return "effect"
