#!/usr/bin/env python3
"""The bots' balance sheet: plays headless matches at every bot level and prints, per level
and per arena, how the matches ended.

    scripts/balance_sheet.py [--exe build/src/app/tilebrawl] [--matches 100] [--seeds 1,2,3]
                             [--levels 1-7] [--jobs 4]

Each (level, seed) pair is one run of `tilebrawl --headless --matches N --seed S --bot-level L`;
the runs go --jobs at a time. The figures come from the runs' own `match:` lines:

  wins       the autopilot (the player's fighter) won
  timeouts   the clock ran out with two or more fighters standing
  hole/100   falls into the die layer that no blow caused, per 100 matches
  early      matches whose first death came within 5 s of the start
  landed     the bots' melee blows that hit someone
"""

import argparse
import collections
import concurrent.futures
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
EARLY_SECONDS = 5.0


def parse_levels(text):
    levels = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            levels.extend(range(int(a), int(b) + 1))
        else:
            levels.append(int(part))
    return levels


def run(exe, level, seed, matches):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([exe, "--headless", "--matches", str(matches), "--seed", str(seed), "--bot-level", str(level)],
                         capture_output=True, text=True, env=env, cwd=ROOT, check=False)
    rows = []
    for line in out.stdout.splitlines():
        if not line.startswith("match: "):
            continue
        fields = dict(kv.split("=", 1) for kv in line[len("match: "):].split())
        rows.append(fields)
    if out.returncode != 0 or len(rows) != matches:
        sys.exit(f"balance_sheet: level {level} seed {seed}: exit {out.returncode}, {len(rows)} of {matches} matches\n"
                 + out.stderr[-2000:])
    return level, rows


class Tally:
    def __init__(self):
        self.n = self.wins = self.timeouts = self.hole = self.early = self.swings = self.hits = 0
        self.seconds = 0.0

    def add(self, m):
        self.n += 1
        self.seconds += float(m["seconds"])
        if m["winner"] == "none":
            self.timeouts += int(m["left"]) > 1
        elif m["winner"] == m.get("player", "Red"):
            self.wins += 1
        self.hole += int(m.get("hole_deaths", 0))
        first = m.get("first_death", "none")
        self.early += first != "none" and float(first) < EARLY_SECONDS
        self.swings += int(m.get("bot_swings", 0))
        self.hits += int(m.get("bot_hits", 0))

    def row(self, name):
        n = max(self.n, 1)
        pct = lambda k: f"{100.0 * k / n:5.1f}"
        landed = f"{100.0 * self.hits / self.swings:5.1f}" if self.swings else "    -"
        return (f"{name:>8} {self.n:7d} {pct(self.wins)} {pct(self.timeouts)} {100.0 * self.hole / n:8.1f} "
                f"{pct(self.early)} {landed} {self.seconds / n:6.1f}")


HEADER = f"{'':>8} {'matches':>7} {'wins%':>5} {'t/o%':>5} {'hole/100':>8} {'early%':>6} {'land%':>5} {'mean_s':>6}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "src", "app", "tilebrawl"))
    ap.add_argument("--matches", type=int, default=100)
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--levels", default="1-7")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    seeds = [int(s) for s in args.seeds.split(",")]
    levels = parse_levels(args.levels)
    by_level = collections.defaultdict(Tally)
    by_arena = collections.defaultdict(Tally)
    total = Tally()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = [pool.submit(run, args.exe, level, seed, args.matches) for level in levels for seed in seeds]
        for job in concurrent.futures.as_completed(jobs):
            level, rows = job.result()
            for m in rows:
                by_level[level].add(m)
                by_arena[int(m["arena"])].add(m)
                total.add(m)
    print(f"per bot level ({len(seeds)} seeds x {args.matches} matches each)")
    print(HEADER)
    for level in sorted(by_level):
        print(by_level[level].row(f"level {level}"))
    print(total.row("all"))
    print("per arena (0 is the tutorial)")
    print(HEADER)
    for arena in sorted(by_arena):
        print(by_arena[arena].row(f"arena {arena}"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
