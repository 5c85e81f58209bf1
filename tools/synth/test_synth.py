"""Tests of the sound generator and the sound check.

    python3 -m unittest discover -s tools/synth
"""

import contextlib
import io
import json
import math
import random
import shutil
import sys
import tempfile
import unittest
import wave
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_sounds  # noqa: E402
import dsp  # noqa: E402
import make_sounds  # noqa: E402
import music  # noqa: E402

ENUMS = """
enum class AudioType {
  Run = 0,
  Jump = 1,
  Slash_1 = 2,
  Background_1 = 3,
  NormalClick = 4,
};
"""


def burst(seconds, target_db, seed):
    """A faded noise burst at a given level: a stand-in effect."""
    rng = random.Random(seed)
    sig = dsp.mul(dsp.noise(seconds, rng), dsp.env_decay(seconds, seconds / 4))
    return dsp.fade(dsp.master(sig, target_db, dsp.loudness), 0.002, 0.01)


def loop_tone(seconds, cycles, target_db):
    """A sine loop; a whole number of cycles meets itself at the loop point."""
    n = dsp.count(seconds)
    sig = [math.sin(2 * math.pi * cycles * i / n) for i in range(n)]
    return dsp.master(sig, target_db, dsp.loudness_rms, -6.0)


_TEMPLATE = {}


def _template():
    """The good fixture, built once; each test works on a copy."""
    if not _TEMPLATE:
        root = Path(tempfile.mkdtemp(prefix="sounds_template_"))
        (root / "sounds").mkdir()
        (root / "data").mkdir()
        (root / "enums.h").write_text(ENUMS)
        clips = {
            "Run": burst(0.06, -19, 1),
            "Jump": burst(0.2, -12, 2),
            "Slash_1": burst(0.25, -12, 3),
            "Background_1": loop_tone(8.0, 1760, -21),
            "NormalClick": burst(0.04, -19, 4),
        }
        table = []
        for name, sig in clips.items():
            clip = f"sounds/{name.lower()}.wav"
            dsp.write_wav(root / clip, sig)
            table.append({"audioType": name, "clip": clip, "volume": 1.0, "pitch": 1.0,
                          "loop": name.startswith("Background")})
        _TEMPLATE.update(root=root, clips=clips, table=table)
    return _TEMPLATE


def tearDownModule():
    if _TEMPLATE:
        shutil.rmtree(_TEMPLATE["root"], ignore_errors=True)


class Fixture:
    """A tiny assets folder the check accepts; each test breaks one thing in it."""

    def __init__(self):
        template = _template()
        self.dir = Path(tempfile.mkdtemp(prefix="sounds_"))
        shutil.copytree(template["root"], self.dir, dirs_exist_ok=True)
        self.enums = self.dir / "enums.h"
        self.clips = template["clips"]
        self.table = [dict(e) for e in template["table"]]
        self.save()

    def entry(self, name):
        return next(e for e in self.table if e["audioType"] == name)

    def save(self):
        (self.dir / "data" / "sounds.json").write_text(json.dumps(self.table))

    def write(self, name, sig):
        dsp.write_wav(self.dir / self.entry(name)["clip"], sig)

    def problems(self):
        return check_sounds.check(self.dir, check_sounds.audio_types(self.enums))[0]

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def write_other_format(path, rate=22050, channels=1, width=2):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(b"\x00" * width * channels * 2000)


class SoundCheckTest(unittest.TestCase):
    def setUp(self):
        self.fx = Fixture()
        self.addCleanup(self.fx.close)

    def test_fixture_passes(self):
        self.assertEqual(self.fx.problems(), [])

    def test_each_fault_is_reported(self):
        fx = self.fx

        def clipped():
            sig = list(fx.clips["Jump"])
            sig[500:505] = [1.2] * 5
            fx.write("Jump", sig)

        def unfaded():
            fx.write("Jump", fx.clips["Jump"] + [0.3] * 50)  # ends on a held value

        def stray():
            dsp.write_wav(fx.dir / "sounds" / "old_jump.wav", fx.clips["Jump"])

        def edit(name, **changes):
            def f():
                fx.entry(name).update(changes)
                fx.save()
            return f

        def drop(name):
            def f():
                fx.table.remove(fx.entry(name))
                fx.save()
            return f

        def duplicate():
            fx.table.append(dict(fx.entry("Jump")))
            fx.save()

        def truncated():
            path = fx.dir / fx.entry("Slash_1")["clip"]
            path.write_bytes(path.read_bytes()[:-100])

        cases = [
            ("clipped samples", clipped, "Jump: 5 clipped sample(s)"),
            ("one-shot cut off mid-sound", unfaded, "Jump: starts or ends away from silence"),
            ("loop with a step at the loop point",
             lambda: fx.write("Background_1", loop_tone(8.0, 1760.25, -21)),
             "Background_1: the loop point jumps"),
            ("missing file", lambda: (fx.dir / "sounds" / "slash_1.wav").unlink(),
             "Slash_1: sounds/slash_1.wav does not exist"),
            ("truncated file", truncated, "Slash_1: sounds/slash_1.wav is not a valid game WAV"),
            ("44.1 kHz file",
             lambda: write_other_format(fx.dir / "sounds" / "slash_1.wav", rate=44100),
             "not a valid game WAV: format"),
            ("stereo file",
             lambda: write_other_format(fx.dir / "sounds" / "slash_1.wav", channels=2),
             "not a valid game WAV: format"),
            ("8-bit file",
             lambda: write_other_format(fx.dir / "sounds" / "slash_1.wav", width=1),
             "not a valid game WAV: format"),
            ("not a WAV at all",
             lambda: (fx.dir / "sounds" / "slash_1.wav").write_bytes(b"OggS" + b"\0" * 64),
             "not a RIFF/WAVE file"),
            ("a type without an entry", drop("NormalClick"), "no entry for NormalClick"),
            ("a type listed twice", duplicate, "Jump: listed twice"),
            ("a misspelt type", edit("Jump", audioType="Jmup"), "Jmup: not an AudioType"),
            ("music not looping", edit("Background_1", loop=False), "Background_1: loop is False"),
            ("an effect looping", edit("Jump", loop=True), "Jump: loop is True"),
            ("clip outside sounds/", edit("Jump", clip="../jump.wav"), "not a .wav file name"),
            ("absolute clip path", edit("Jump", clip="/tmp/jump.wav"), "not a .wav file name"),
            ("clip climbing out", edit("Jump", clip="sounds/../../x.wav"), "not a .wav file name"),
            ("volume as text", edit("Jump", volume="loud"), "Jump"),
            ("volume as a flag", edit("Jump", volume=True), "missing or mistyped ['volume']"),
            ("volume above 1", edit("Jump", volume=1.5), "volume 1.5 outside"),
            ("pitch of zero", edit("Jump", pitch=0), "pitch 0 outside"),
            ("stray file", stray, "files no entry names: old_jump.wav"),
            ("footstep too long to fit between steps",
             lambda: fx.write("Run", burst(0.3, -19, 1)), "Run: 0.300 s"),
            ("music as loud as the effects",
             lambda: fx.write("Background_1", loop_tone(8.0, 1760, -13)),
             "Background_1 (file): RMS"),
            ("a click as loud as the effects",
             lambda: fx.write("NormalClick", burst(0.04, -12, 4)), "NormalClick (file): level"),
            ("an effect far quieter than the others",
             lambda: fx.write("Slash_1", burst(0.25, -20, 3)), "Slash_1 (file): level"),
            ("an effect that is all low thump",
             lambda: fx.write("Jump", dsp.fade(dsp.master(dsp.mul(
                 dsp.osc("sine", 60, 0.2), dsp.env_decay(0.2, 0.06)), -12), 0.002, 0.01)),
             "would all but vanish on a phone speaker"),
            ("table volume pushing the music over the effects",
             lambda: [edit("Jump", volume=0.2)(), edit("Slash_1", volume=0.2)()],
             "Background_1 (with volume)"),
        ]
        for label, breaks, expected in cases:
            with self.subTest(label):
                self.fx.close()
                self.fx = fx = Fixture()
                breaks()
                problems = fx.problems()
                self.assertTrue(any(expected in p for p in problems),
                                f"{label}: expected {expected!r} in {problems}")

    def test_exit_status(self):
        args = ["--assets", str(self.fx.dir), "--enums", str(self.fx.enums), "--quiet"]
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(check_sounds.main(args), 0)
            (self.fx.dir / "sounds" / "jump.wav").unlink()
            self.assertEqual(check_sounds.main(args), 1)


class CommittedSoundsTest(unittest.TestCase):
    def test_repository_sounds_pass_the_check(self):
        names = check_sounds.audio_types(make_sounds.REPO / "src" / "common" / "enums.h")
        self.assertEqual(names[0], "Run")
        self.assertEqual(names[-1], "Lose")
        problems, rows = check_sounds.check(make_sounds.REPO / "assets", names)
        self.assertEqual(problems, [])
        self.assertEqual(sorted(r["audioType"] for r in rows), sorted(names))

    def test_catalogue_follows_the_enumeration(self):
        names = check_sounds.audio_types(make_sounds.REPO / "src" / "common" / "enums.h")
        self.assertEqual([n for n, _, _ in make_sounds.CATALOGUE], names)


class GeneratorTest(unittest.TestCase):
    def test_each_sound_is_the_same_whatever_was_made_before(self):
        alone = dsp.to_pcm16(make_sounds.render("Slash_1"))
        make_sounds.render("Jump")
        random.random()
        self.assertEqual(dsp.to_pcm16(make_sounds.render("Slash_1")), alone)

    def test_master_reaches_the_level_and_keeps_under_the_ceiling(self):
        rng = random.Random(7)
        # A quiet tone under a sharp click: the click has to be limited to reach the level.
        spiky = dsp.gain(dsp.osc("sine", 330, 0.3), 0.05)
        for i in range(3000, 3010):
            spiky[i] += rng.choice((-1.0, 1.0))
        cases = [
            ("sine", dsp.osc("sine", 440, 0.3), dsp.level, -12.0, -1.0),
            ("noise", dsp.noise(0.3, random.Random(1)), dsp.level, -12.0, -1.0),
            ("quiet music", dsp.gain(dsp.osc("saw", 110, 1.0), 0.01), dsp.rms, -21.0, -6.0),
            ("click on a quiet tone", spiky, dsp.level, -12.0, -1.0),
        ]
        for label, sig, measure, target, ceiling in cases:
            with self.subTest(label):
                out = dsp.master(sig, target, measure, ceiling)
                self.assertLessEqual(dsp.db(dsp.peak(out)), ceiling + 1e-9)
                self.assertAlmostEqual(dsp.db(measure(out)), target, delta=0.3)

    def test_pcm_conversion_clamps_instead_of_wrapping(self):
        cases = [(0.0, 0), (0.5, 16384), (1.0, 32767), (1.7, 32767), (-1.0, -32767),
                 (-3.0, -32767)]
        pcm = dsp.to_pcm16([v for v, _ in cases])
        got = [int.from_bytes(pcm[i:i + 2], "little", signed=True) for i in range(0, len(pcm), 2)]
        self.assertEqual(got, [w for _, w in cases])

    def test_pulse_waves_carry_no_dc(self):
        for width in (0.125, 0.3, 0.5):
            with self.subTest(width=width):
                sig = dsp.osc("square", 220.5, 1.0, width=width)
                self.assertLess(abs(sum(sig) / len(sig)), 0.01)


def pcm(sig):
    """Samples as the check reads them from a file, at half scale."""
    scale = 16000 / dsp.peak(sig)
    return [int(round(v * scale)) for v in sig]


class MusicTest(unittest.TestCase):
    def tiny(self, lead):
        return music.Track(name="tiny", bpm=240, chords=["C"], lead=lead, bass=[], stabs=[],
                           drums={}, fill={})

    def test_a_drum_hit_over_the_loop_end_rings_on_at_the_start(self):
        # One kick on the last step of a one-second loop, nothing else: its tail must go on
        # at the top of the loop, so the loop point is smooth.
        track = self.tiny(".:16")
        track.drums = {"kick": "...............X"}
        out = music.render(track, random.Random(1))
        self.assertGreater(dsp.rms(out[: dsp.count(0.02)]), 0.1 * dsp.peak(out))
        self.assertTrue(check_sounds.seam_ok(pcm(out)))
        # The same hit cut at the loop end instead, as a plain render would leave it, clicks.
        cut = [0.0] * len(out)
        dsp.add(cut, music.kick("pop"), dsp.count(15 * 0.0625))
        self.assertFalse(check_sounds.seam_ok(pcm(cut)))

    def test_malformed_patterns_are_refused(self):
        cases = [
            ("bad note name", lambda: music.parse_line("H5:2")),
            ("lead shorter than the loop",
             lambda: music.render(self.tiny("C5:4"), random.Random())),
            ("drum bar of 15 steps", lambda: music.render(
                music.Track(name="t", bpm=240, chords=["C"], lead=".:16", bass=[], stabs=[],
                            drums={"kick": "x" * 15}, fill={}), random.Random())),
            ("unknown chord", lambda: music.chord_notes("Csus9")),
        ]
        for label, make in cases:
            with self.subTest(label):
                with self.assertRaises(ValueError):
                    make()


if __name__ == "__main__":
    unittest.main()
