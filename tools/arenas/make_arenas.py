#!/usr/bin/env python3
"""Writes the arena content: tile pictures, sky pictures, the arena tileset and the arena
maps (Tiled JSON), plus maps/arenas.json listing them. Standard library only.

    python3 tools/arenas/make_arenas.py            # write everything under assets/
    python3 tools/arenas/make_arenas.py --check    # write nothing; fail if a layout breaks a rule
                                                   # or a committed file differs from what it writes

Each arena is drawn below as rows of characters, top row first, one character per cell:

    #  ground (grass on top where open to the sky, dirt below)   =  wooden platform (ground)
    W  wall                ~  lava            ^  trap (spikes)
    j  bot jump marker     f  jump-or-fall    b  turn back       (navigation layer, in air)
    L  R  left and right spawn limits (the "CharGenPoint" children)   A  advertisement weapon
    .  air

The generator adds the rest: full-height walls in the first and last column, two rows of the
die layer under the whole map, jump markers at both edges of every hole, a "Hole" trigger
area over every hole, the camera limits (every column; from a little below the lowest
floor, so the view is not half dirt, to the top of the map), and an "Underground" layer of
drawn earth outside those limits (over the die rows under the ground, and beyond the walls)
for the views that look past them behind the HUD. It refuses a layout whose spawn
columns (worked out exactly as the game does) are fewer than six, include a column with a
trap, lava or wall above its ground, lie within three columns of a hole, or leave no column
within -4..4 for the player; and one with a hole wider than the fighters' first jump clears.
The jump comes from the fighters' own numbers in the game's sources (see FighterJump).
"""

import json
import math
import os
import re
import struct
import sys
import zlib

import art

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
TILE_PX = art.TILE
DIE_ROWS = 2
# How much ground the camera shows below the lowest floor.
CAMERA_GROUND = 1.5
# Earth drawn beyond the side walls, outside the camera limits: the view looks past a side
# limit only behind the HUD's controls, and there it should find ground, not a cliff.
OUTSIDE_COLUMNS = 8
TILED_VERSION = "1.10.2"

# Tileset order: (file stem, tile name). Tile ids follow this order; gid = id + 1.
TILESET = [(stem, name) for stem, (name, _) in art.TILES.items()]
GID = {name: i + 1 for i, (_, name) in enumerate(TILESET)}

LAYOUTS = {
    "MapTut": {
        "title": "Training Field",
        "rows": [
            "........................................",
            "........................................",
            "........................................",
            "........................................",
            "........................................",
            "............A...........................",
            "........................................",
            "........................................",
            "..f....f................................",
            "..======..f..f..........................",
            "..........####..........................",
            ".........######.........................",
            "..L.....########...........R............",
            "#^#############################.###~~#^#",
            "###############################.###~~###",
            "###############################.########",
        ],
    },
    "Map1": {
        "title": "Meadow",
        "rows": [
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            ".......................A........................",
            "................................................",
            "................................................",
            "...........f....f..............f....f...........",
            "...........======..f........f..======...........",
            "...................##########...................",
            "..................############..................",
            "...........L.....##############....R............",
            "##^####..##############################..##~~###",
            "#######..##############################..##~~###",
            "#######..##############################..#######",
        ],
    },
    "Map2": {
        "title": "Twin Hills",
        "rows": [
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            "................................................",
            "........................A.......................",
            "..........L.f...f..............f...fR...........",
            "............#####..............#####............",
            ".........###########........###########.........",
            "#^~~#..##################################..#~~^#",
            "#####..##################################..#####",
            "#####..##################################..#####",
        ],
    },
    "Map3": {
        "title": "Three Islands",
        "rows": [
            "..............................................................",
            "..............................................................",
            "..............................................................",
            "..............................................................",
            "..........................A...................................",
            "..............................................................",
            "..............................................................",
            "..............................................................",
            "..f..f............L.......................R.............f..f..",
            "..====..f.f........................................f.f..====..",
            "........###........................................###........",
            ".......#####.......f.f......f............f........#####.......",
            "......#######......###......##############.......#######......",
            "#^############..########~~####################..############^#",
            "##############..########~~####################..##############",
            "##############..##############################..##############",
        ],
    },
    "Map4": {
        "title": "Lava Works",
        "rows": [
            "..................................................",
            "..................................................",
            "..................................................",
            "..................................................",
            "..................................................",
            "........................A.........................",
            "..................................................",
            "..................................................",
            "..................................................",
            "..................................................",
            ".....................f.....f......................",
            ".....................#######......................",
            "..........L.........#########........R............",
            "###^##..####~~~##################~~~#####..####^##",
            "######..####~~~##################~~~#####..#######",
            "######..#################################..#######",
        ],
    },
    "Map5": {
        "title": "Terraces",
        "rows": [
            "..................................................",
            "..................................................",
            "..................................................",
            "..................................................",
            "..................................................",
            ".........................A........................",
            "..................................................",
            "..................................................",
            "....................f..........f..................",
            "...............f....############....f.............",
            "..........f....######################....f........",
            ".........L################################....R...",
            "#^###..####################################~~~~#^#",
            "#####..####################################~~~~###",
            "#####..###########################################",
            "#####..###########################################",
        ],
    },
    "Map6": {
        "title": "The Bowl",
        "rows": [
            "....................................................",
            "....................................................",
            "....................................................",
            "....................................................",
            "..........................A.........................",
            "...........f.....f...............f.....f............",
            "...........=======...............=======............",
            "....................................................",
            "##b...............................................b#",
            "####^.............................................##",
            "######...........................................###",
            "#######..L...........................R..........####",
            "#########....................................#######",
            "##############~~~~#############~~~#######..#########",
            "##############~~~~#############~~~#######..#########",
            "#########################################..#########",
        ],
    },
}

# Sky pictures in the order MapManager draws from.
SKY_ORDER = ["sky_day", "sky_sunset", "sky_night", "sky_dawn"]


class LayoutError(Exception):
    pass


def source_number(rel, pattern):
    """A constant of the game's sources, so the layouts are checked against the real fighters."""
    path = os.path.join(ROOT, rel)
    try:
        with open(path) as f:
            m = re.search(pattern, f.read())
    except OSError as e:
        raise LayoutError(f"cannot read {rel}: {e}")
    if not m:
        raise LayoutError(f"{rel} no longer says {pattern!r}")
    return float(m.group(1))


NUMBER = r"(-?[0-9]+(?:\.[0-9]*)?)f?"


class FighterJump:
    """The fighters' first jump, stepped the way the physics moves them (src/match/map_jump.cpp)."""

    def __init__(self):
        motion = "src/match/fighter_motion.h"
        self.air_speed = source_number(motion, r"kSpeedMoveInAir = " + NUMBER + ";")
        self.jump_speed = source_number(motion, r"kJumpForce = " + NUMBER + ";")
        scale = source_number(motion, r"kGravityScale = " + NUMBER + ";")
        self.body_width = source_number(motion, r"kBodyWidth = " + NUMBER + ";")
        self.gravity = -source_number("src/platform/physics/physics_world.h", r"kDefaultGravityY = " + NUMBER + ";") * scale
        self.step = source_number("src/platform/core/engine.h", r"float fixedDeltaTime = " + NUMBER + ";")
        self.margin = source_number("src/match/map_jump.h", r"kMargin = " + NUMBER + ";")

    def peak(self):
        vy, y, top = self.jump_speed, 0.0, 0.0
        while vy > 0:
            vy -= self.gravity * self.step
            y += vy * self.step
            top = max(top, y)
        return top

    def reach(self, rise):
        vy, y, x = self.jump_speed, 0.0, 0.0
        for _ in range(100000):
            prev = y
            vy -= self.gravity * self.step
            y += vy * self.step
            if vy < 0 and y <= rise:
                if prev < rise:
                    return 0.0
                part = (prev - rise) / (prev - y) if prev > y else 1.0
                return x + self.air_speed * self.step * part
            x += self.air_speed * self.step
        return 0.0

    def widest_gap(self, rise):
        r = self.reach(rise)
        return max(0.0, r + self.body_width - self.margin) if r > 0 else 0.0


def floor2(v):
    """As the game prints a limit: cut, not rounded, to two decimals."""
    return f"{math.floor(v * 100) / 100:g}"


def catalog_number(name):
    return source_number("src/match/arena_catalog.h", name + r" = " + NUMBER + ";")


def parse(name, layout):
    rows = layout["rows"]
    width = len(rows[0])
    for i, r in enumerate(rows):
        if len(r) != width:
            raise LayoutError(f"{name}: row {i} is {len(r)} wide, row 0 is {width}")
    height = len(rows) + DIE_ROWS
    origin_x = -(width // 2)

    def cell_of(col, row):  # row counted from the top of the ASCII, which sits above the die rows
        return col + origin_x, height - 1 - row

    layers = {k: {} for k in ("Die", "Underground", "Ground", "Lava", "Trap", "Wall", "Jump")}
    points = {}
    for row, text in enumerate(rows):
        for col, ch in enumerate(text):
            x, y = cell_of(col, row)
            if ch == "#":
                layers["Ground"][(x, y)] = "ground"
            elif ch == "=":
                layers["Ground"][(x, y)] = "platform"
            elif ch == "W":
                layers["Wall"][(x, y)] = "wall"
            elif ch == "~":
                layers["Lava"][(x, y)] = "lava"
            elif ch == "^":
                layers["Trap"][(x, y)] = "trap"
            elif ch in "jfb":
                layers["Jump"][(x, y)] = {"j": "jump", "f": "jump_fall", "b": "back"}[ch]
            elif ch in "LRA":
                if ch in points:
                    raise LayoutError(f"{name}: two '{ch}' marks")
                points[ch] = (x, y)
            elif ch != ".":
                raise LayoutError(f"{name}: unknown mark '{ch}' at row {row}, column {col}")
    for ch in "LRA":
        if ch not in points:
            raise LayoutError(f"{name}: no '{ch}' mark")

    solid = lambda c: c in layers["Ground"] or c in layers["Wall"] or c in layers["Lava"] or c in layers["Trap"]
    x0, x1 = origin_x, origin_x + width - 1
    # Grass where the ground is open to the sky.
    for (x, y), tile in list(layers["Ground"].items()):
        if tile == "ground" and not solid((x, y + 1)):
            layers["Ground"][(x, y)] = "ground_top"
    # Lava under lava is the deep kind, without the bright surface.
    for (x, y) in list(layers["Lava"]):
        if (x, y + 1) in layers["Lava"]:
            layers["Lava"][(x, y)] = "lava_deep"
    # Walls up the sides, from the ground to the top of the map.
    for x in (x0, x1):
        for y in range(DIE_ROWS, height):
            if not solid((x, y)):
                layers["Wall"][(x, y)] = "wall"
    # The die layer under everything.
    for x in range(x0, x1 + 1):
        for y in range(DIE_ROWS):
            layers["Die"][(x, y)] = "die"
    # Holes: columns with nothing solid on the ground's bottom row, so whatever falls there
    # falls through (a platform above does not close a hole). Each run gets jump markers on
    # both lips and a "Hole" area across its mouth.
    base = min(y for _, y in layers["Ground"])
    hole_cols = [x for x in range(x0, x1 + 1) if not solid((x, base))]
    # Earth drawn (no collider) over the die rows under the ground, so a view lowered to keep
    # a fighter above the HUD's controls still shows earth there (holes stay open to the
    # bottom), and beyond the walls at the height of the ground they stand on.
    for x in range(x0, x1 + 1):
        if x not in hole_cols:
            for y in range(DIE_ROWS):
                layers["Underground"][(x, y)] = "ground"
    for edge, outside in ((x0, range(x0 - OUTSIDE_COLUMNS, x0)), (x1, range(x1 + 1, x1 + 1 + OUTSIDE_COLUMNS))):
        top = max(y for (gx, y) in layers["Ground"] if gx == edge)
        for x in outside:
            for y in range(top + 1):
                layers["Underground"][(x, y)] = "ground_top" if y == top else "ground"
    runs = []
    for x in hole_cols:
        if runs and runs[-1][1] == x - 1:
            runs[-1][1] = x
        else:
            runs.append([x, x])

    def surface(x):  # top of the stack standing on the bottom row
        if not solid((x, base)):
            return None
        y = base
        while solid((x, y + 1)):
            y += 1
        return y

    holes = []
    runs_with_lips = []
    for a, b in runs:
        lips = [surface(a - 1), surface(b + 1)]
        if None in lips:
            raise LayoutError(f"{name}: the hole at columns {a}..{b} has no ground on one side")
        for lip_x, lip_y in ((a - 1, lips[0]), (b + 1, lips[1])):
            layers["Jump"].setdefault((lip_x, lip_y + 1), "jump")
        holes.append((a, max(lips) + 1, b - a + 1))
        runs_with_lips.append((a, b, lips[0] + 1, lips[1] + 1))
    if not holes:
        raise LayoutError(f"{name}: no hole")
    # The camera: every column, from a little below the lowest floor to the top of the map
    # (or higher, if that leaves no room for a fighter and its plate on the highest ground).
    floor = min(surface(x) for x in range(x0, x1 + 1) if surface(x) is not None) + 1
    highest = max(y + 1 for (x, y) in layers["Ground"] if not solid((x, y + 1)))
    camera = ((x0, floor - CAMERA_GROUND), (x1 + 1, max(height, highest + catalog_number("kFighterHeadroom"))))
    return {
        "name": name, "title": layout["title"], "width": width + 2 * OUTSIDE_COLUMNS, "height": height,
        "origin_x": origin_x - OUTSIDE_COLUMNS,
        "layers": layers, "points": points, "holes": holes, "hole_runs": runs_with_lips, "x0": x0, "x1": x1,
        "camera": camera, "surface": surface, "spawn_spacing": spawn_spacing(),
    }


def spawn_spacing():
    """Spawn columns this far apart or more: a fighter's reach is attackRange, so nobody starts
    in reach of anyone."""
    return int(source_number("src/fighters/character.h", r"float attackRange = " + NUMBER + ";")) + 1


def spawn_columns(a):
    """The spawn columns exactly as the arena's Map component works them out."""
    ground = a["layers"]["Ground"]
    lava_cols = {x for (x, _) in a["layers"]["Lava"]}
    left = a["points"]["L"][0] + 0.5
    right = a["points"]["R"][0] + 0.5
    xs = [x for x, _ in ground]
    ys = [y for _, y in ground]
    recorded = [(x, y) for y in range(min(ys), max(ys) + 1) for x in range(min(xs), max(xs) + 1)
                if (x, y) in ground and x not in lava_cols]
    accepted, max_pos = [], {}
    lo, hi = None, None
    spacing = a["spawn_spacing"]
    for x, y in recorded:
        lo = x if lo is None else min(lo, x)
        hi = x if hi is None else max(hi, x)
        if any(c != x and abs(c - x) < spacing for c in accepted):
            continue
        if x not in accepted:
            accepted.append(x)
        if left < x < right and (x not in max_pos or y > max_pos[x]):
            max_pos[x] = y
    max_pos.pop(lo, None)
    max_pos.pop(hi, None)
    return max_pos


def check(a, jump):
    cols = spawn_columns(a)
    problems = []
    # Every hole between two stretches of ground must be cleared by a first jump at full
    # speed, from the lower side too; and no fighter starts near one.
    for lo, hi, left_top, right_top in a["hole_runs"]:
        rise = abs(right_top - left_top)
        widest = jump.widest_gap(rise)
        if hi - lo + 1 > widest:
            problems.append(f"the hole at columns {lo}..{hi} is {hi - lo + 1} wide; a first jump clears at most "
                            f"{floor2(widest)} there (the far side {rise} higher)")
    # Nor may the ground step up higher than a first jump lifts the feet (the outermost
    # columns are the side walls).
    highest_step = jump.peak() - jump.margin
    for x in range(a["x0"] + 1, a["x1"] - 1):
        s0, s1 = a["surface"](x), a["surface"](x + 1)
        if s0 is not None and s1 is not None and abs(s1 - s0) > highest_step:
            problems.append(f"the ground steps {abs(s1 - s0)} between columns {x} and {x + 1}; "
                            f"a first jump lifts the feet {floor2(jump.peak())}")
    keep = int(catalog_number("kSpawnHoleDistance"))
    for x in sorted(cols):
        for lo, hi, _, _ in a["hole_runs"]:
            d = lo - x if x < lo else x - hi if x > hi else 0
            if d < keep:
                problems.append(f"spawn column {x} is {d} from the hole at columns {lo}..{hi}; keep spawns {keep} or more away")
                break
    if len(cols) < 6:
        problems.append(f"only {len(cols)} spawn columns (4 fighters and 2 respawns need 6)")
    if not any(-4 <= x <= 4 for x in cols):
        problems.append("no spawn column within -4..4 for the player")
    blocking = {**a["layers"]["Trap"], **a["layers"]["Lava"], **a["layers"]["Wall"], **a["layers"]["Ground"]}
    for x, y in sorted(cols.items()):
        for dy in range(1, 4):
            c = (x, y + dy)
            if c in a["layers"]["Trap"] or c in a["layers"]["Lava"] or c in a["layers"]["Wall"]:
                problems.append(f"spawn column {x} has {blocking[c]} above its ground")
                break
            if c in a["layers"]["Ground"]:
                problems.append(f"spawn column {x} has no room above its ground")
                break
    # Hazards no one can touch are mistakes: every trap, and the top of every lava column,
    # must be open to the air.
    solid = {**a["layers"]["Ground"], **a["layers"]["Wall"], **a["layers"]["Lava"], **a["layers"]["Trap"]}
    for (x, y) in a["layers"]["Trap"]:
        if (x, y + 1) in solid:
            problems.append(f"the trap at {x},{y} is buried")
    for x in {x for x, _ in a["layers"]["Lava"]}:
        top = max(y for lx, y in a["layers"]["Lava"] if lx == x)
        if (x, top + 1) in solid:
            problems.append(f"the lava in column {x} is buried")
    if problems:
        raise LayoutError(a["name"] + ": " + "; ".join(problems))
    return cols


# ---- writing ---------------------------------------------------------------------------

def write_png(path, pixels):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(art.png_bytes(len(pixels[0]), len(pixels), pixels))


def prop(name, value):
    kind = "bool" if isinstance(value, bool) else "int" if isinstance(value, int) else "string"
    return {"name": name, "type": kind, "value": value}


def tileset_json():
    tiles = []
    for i, (stem, name) in enumerate(TILESET):
        tiles.append({"id": i, "image": f"../sprites/tiles/{stem}.png", "imageheight": TILE_PX,
                      "imagewidth": TILE_PX, "properties": [prop("name", name)]})
    return {"columns": 0, "grid": {"height": 1, "orientation": "orthogonal", "width": 1}, "margin": 0,
            "name": "arena_tiles", "spacing": 0, "tilecount": len(TILESET), "tiledversion": TILED_VERSION,
            "tileheight": TILE_PX, "tiles": tiles, "tilewidth": TILE_PX, "type": "tileset", "version": "1.10"}


def map_json(a):
    w, h, ox = a["width"], a["height"], a["origin_x"]
    layer_id = 1
    object_id = 1
    layers = []

    def tile_layer(name, cells, visible=True, props=()):
        nonlocal layer_id
        data = [0] * (w * h)
        for (x, y), tile in cells.items():
            col, row = x - ox, h - 1 - y
            data[row * w + col] = GID[tile]
        layer = {"data": data, "height": h, "id": layer_id, "name": name, "opacity": 1, "type": "tilelayer",
                 "visible": visible, "width": w, "x": 0, "y": 0}
        if props:
            layer["properties"] = list(props)
        layer_id += 1
        return layer

    def point(name, x, y):
        nonlocal object_id
        o = {"height": 0, "id": object_id, "name": name, "point": True, "rotation": 0, "type": "",
             "visible": True, "width": 0, "x": (x - ox) * TILE_PX, "y": (h - y) * TILE_PX}
        object_id += 1
        return o

    def rect(name, kind, x, y, rw, rh):
        nonlocal object_id
        o = {"height": rh * TILE_PX, "id": object_id, "name": name, "rotation": 0, "type": kind,
             "visible": True, "width": rw * TILE_PX, "x": (x - ox) * TILE_PX, "y": (h - y - rh) * TILE_PX}
        object_id += 1
        return o

    def object_layer(name, objects, props=()):
        nonlocal layer_id
        layer = {"draworder": "index", "id": layer_id, "name": name, "objects": objects, "opacity": 1,
                 "type": "objectgroup", "visible": True, "x": 0, "y": 0}
        if props:
            layer["properties"] = list(props)
        layer_id += 1
        return layer

    L = a["layers"]
    layers.append(tile_layer("Die", L["Die"], visible=False))
    layers.append(tile_layer("Underground", L["Underground"]))
    layers.append(tile_layer("Ground", L["Ground"]))
    layers.append(tile_layer("Lava", L["Lava"]))
    layers.append(tile_layer("Trap", L["Trap"]))
    layers.append(tile_layer("Wall", L["Wall"]))
    layers.append(tile_layer("Jump", L["Jump"]))
    p = a["points"]
    (cx0, cy0), (cx1, cy1) = a["camera"]
    layers.append(object_layer("Points", [point("minTf", cx0, cy0), point("maxTf", cx1, cy1),
                                          point("adRewardTf", p["A"][0] + 0.5, p["A"][1])]))
    layers.append(object_layer("CharGenPoint", [point("Left", p["L"][0] + 0.5, p["L"][1]),
                                                point("Right", p["R"][0] + 0.5, p["R"][1])]))
    layers.append(object_layer("HoleAreas", [rect("hole", "Hole", x, y, n, 1) for x, y, n in a["holes"]],
                               props=[prop("collider", True), prop("physicsLayer", "Marker")]))
    return {
        "compressionlevel": -1, "height": h, "infinite": False, "layers": layers, "nextlayerid": layer_id,
        "nextobjectid": object_id, "orientation": "orthogonal",
        "properties": [prop("originX", ox), prop("originY", 0), prop("spawnSpacing", a["spawn_spacing"]),
                       prop("title", a["title"])],
        "renderorder": "right-down", "tiledversion": TILED_VERSION, "tileheight": TILE_PX,
        "tilesets": [{"firstgid": 1, "source": "arena_tiles.tsj"}], "tilewidth": TILE_PX, "type": "map",
        "version": "1.10", "width": w,
    }


def json_text(data):
    """JSON as Tiled writes it, except tile data: one map row per line, so diffs stay readable."""
    rows = {}

    def mark(node):
        if isinstance(node, dict):
            for k, v in node.items():
                if k == "data" and isinstance(v, list):
                    key = f"@@data{len(rows)}@@"
                    w = node["width"]
                    rows[key] = ",\n  ".join(",".join(str(g) for g in v[i:i + w]) for i in range(0, len(v), w))
                    node[k] = key
                else:
                    mark(v)
        elif isinstance(node, list):
            for v in node:
                mark(v)

    mark(data)
    text = json.dumps(data, indent=1)
    for key, body in rows.items():
        text = text.replace(f'"{key}"', "[\n  " + body + "]")
    return (text + "\n").encode()


def png_pixels(data):
    """The decoded image data of a PNG (another zlib may pack the same pixels differently)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat = 8, b""
    while pos + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            header = data[pos + 8:pos + 8 + n]
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    try:
        return header, zlib.decompress(idat)
    except (zlib.error, NameError):
        return None


def same(path, data):
    try:
        with open(path, "rb") as f:
            old = f.read()
    except OSError:
        return False
    if old == data:
        return True
    return path.endswith(".png") and png_pixels(old) is not None and png_pixels(old) == png_pixels(data)


def outputs(arenas):
    """Every file the generator writes, path to bytes."""
    out = {}
    for stem, (_, draw) in art.TILES.items():
        pixels = draw()
        out[os.path.join(ASSETS, "sprites", "tiles", stem + ".png")] = art.png_bytes(len(pixels[0]), len(pixels), pixels)
    for stem in SKY_ORDER:
        pixels = art.SKIES[stem]()
        out[os.path.join(ASSETS, "sprites", "sky", stem + ".png")] = art.png_bytes(len(pixels[0]), len(pixels), pixels)
    out[os.path.join(ASSETS, "maps", "arena_tiles.tsj")] = json_text(tileset_json())
    for a in arenas:
        out[os.path.join(ASSETS, "maps", a["name"] + ".tmj")] = json_text(map_json(a))
    out[os.path.join(ASSETS, "maps", "arenas.json")] = json_text({
        "tutorial": "maps/MapTut.tmj",
        "arenas": [f"maps/{a['name']}.tmj" for a in arenas if a["name"] != "MapTut"],
        "skies": [f"sprites/sky/{s}.png" for s in SKY_ORDER],
    })
    return out


def main(argv):
    only_check = "--check" in argv
    jump = FighterJump()
    print(f"first jump: {jump.peak():.2f} high; clears {jump.widest_gap(0):.2f} level, "
          f"{jump.widest_gap(1):.2f} one up, {jump.widest_gap(2):.2f} two up")
    arenas, problems = [], []
    for name, layout in LAYOUTS.items():
        try:
            a = parse(name, layout)
            cols = check(a, jump)
        except LayoutError as e:
            problems.append(str(e))
            continue
        arenas.append(a)
        print(f"{name:7} {a['title']:15} {a['width']}x{a['height']}  spawn columns {sorted(cols)}")
    if problems:
        raise LayoutError("\n  ".join(problems))
    files = outputs(arenas)
    if only_check:
        stale = [os.path.relpath(p, ROOT) for p, data in files.items() if not same(p, data)]
        if stale:
            raise LayoutError("out of date (rerun tools/arenas/make_arenas.py): " + ", ".join(stale))
        return 0
    for path, data in files.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except LayoutError as e:
        print("make_arenas: " + str(e), file=sys.stderr)
        sys.exit(1)
