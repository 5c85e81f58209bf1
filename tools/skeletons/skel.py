"""Building skeleton files: bones, slots, skins of shapes, animations, and the JSON writer.

Everything here is plain data in, text out: the same definitions always give the same bytes
(keys sorted, numbers rounded to 4 decimals), so the committed files only change when a
definition does.
"""

import json
import math


# ---- colours -------------------------------------------------------------------------------

def hex_color(rgb, alpha=1.0):
    """'rrggbb' or 'rrggbbaa' (when alpha < 1) from 0xRRGGBB or 'rrggbb'."""
    if isinstance(rgb, str):
        rgb = int(rgb.lstrip('#'), 16)
    text = '%06x' % rgb
    if alpha < 1.0:
        text += '%02x' % max(0, min(255, int(round(alpha * 255))))
    return text


def shade(rgb, factor):
    """Scales a colour's channels (factor < 1 darkens, > 1 lightens toward white)."""
    if isinstance(rgb, str):
        rgb = int(rgb.lstrip('#'), 16)
    r, g, b = (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255
    if factor <= 1:
        r, g, b = (int(round(c * factor)) for c in (r, g, b))
    else:
        t = factor - 1
        r, g, b = (int(round(c + (255 - c) * t)) for c in (r, g, b))
    return (max(0, min(255, r)) << 16) | (max(0, min(255, g)) << 8) | max(0, min(255, b))


def mix(a, b, t):
    """Blends two 0xRRGGBB colours."""
    ca = [(a >> s) & 255 for s in (16, 8, 0)]
    cb = [(b >> s) & 255 for s in (16, 8, 0)]
    c = [int(round(x + (y - x) * t)) for x, y in zip(ca, cb)]
    return (c[0] << 16) | (c[1] << 8) | c[2]


# ---- attachments ---------------------------------------------------------------------------

def _style(color, alpha, outline, outline_width):
    d = {'color': hex_color(color, alpha)}
    if outline is not None and outline_width > 0:
        d['outline'] = hex_color(outline)
        d['outlineWidth'] = outline_width
    return d


def segment(p1, p2, width, color, alpha=1.0, outline=None, outline_width=0.0):
    d = {'type': 'segment', 'x1': p1[0], 'y1': p1[1], 'x2': p2[0], 'y2': p2[1], 'width': width}
    d.update(_style(color, alpha, outline, outline_width))
    return d


def circle(center, radius, color, alpha=1.0, outline=None, outline_width=0.0):
    d = {'type': 'circle', 'x': center[0], 'y': center[1], 'radius': radius}
    d.update(_style(color, alpha, outline, outline_width))
    return d


def polygon(points, color, alpha=1.0, outline=None, outline_width=0.0):
    flat = []
    for x, y in points:
        flat += [x, y]
    d = {'type': 'polygon', 'points': flat}
    d.update(_style(color, alpha, outline, outline_width))
    return d


def to_frame(shape, angle):
    """Re-expresses a shape drawn in an upright frame (x forward, y up) in the space of a bone
    whose direction in that frame is `angle` degrees."""
    c, s = math.cos(math.radians(-angle)), math.sin(math.radians(-angle))

    def rot(x, y):
        return (x * c - y * s, x * s + y * c)

    out = dict(shape)
    t = shape['type']
    if t == 'segment':
        out['x1'], out['y1'] = rot(shape['x1'], shape['y1'])
        out['x2'], out['y2'] = rot(shape['x2'], shape['y2'])
    elif t == 'circle':
        out['x'], out['y'] = rot(shape['x'], shape['y'])
    elif t == 'polygon':
        pts = shape['points']
        flat = []
        for i in range(0, len(pts), 2):
            flat += list(rot(pts[i], pts[i + 1]))
        out['points'] = flat
    return out


# ---- skeleton ------------------------------------------------------------------------------

class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = []        # dicts, parents first
        self.bone_index = {}
        self.slots = []
        self.events = []
        self.skins = {}        # skin -> slot -> attachment name -> shape
        self.animations = {}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0, scale=(1.0, 1.0)):
        assert name not in self.bone_index, name
        b = {'name': name}
        if parent is not None:
            assert parent in self.bone_index, parent
            b['parent'] = parent
        for key, value, default in (('x', x, 0), ('y', y, 0), ('rotation', rotation, 0),
                                    ('length', length, 0), ('scaleX', scale[0], 1),
                                    ('scaleY', scale[1], 1)):
            if value != default:
                b[key] = value
        self.bone_index[name] = len(self.bones)
        self.bones.append(b)
        return name

    def slot(self, name, bone, attachment=None, group=None, color=None):
        assert bone in self.bone_index, bone
        s = {'name': name, 'bone': bone}
        if attachment:
            s['attachment'] = attachment
        if group:
            s['group'] = group
        if color is not None:
            s['color'] = color
        self.slots.append(s)
        return name

    def slot_names(self):
        return [s['name'] for s in self.slots]

    def event(self, name):
        if name not in self.events:
            self.events.append(name)

    def attach(self, skin, slot, name, shape):
        assert slot in self.slot_names(), slot
        self.skins.setdefault(skin, {}).setdefault(slot, {})[name] = shape

    def animation(self, name, anim):
        assert name not in self.animations, name
        self.animations[name] = anim

    def to_json(self):
        doc = {
            'skeleton': {'name': self.name, 'format': 1},
            'bones': self.bones,
            'slots': self.slots,
            'events': self.events,
            'skins': self.skins,
            'animations': {k: self.animations[k].to_json() for k in sorted(self.animations)},
        }
        return write_json(doc)


# ---- animations ----------------------------------------------------------------------------

EASE_IN_OUT = [0.42, 0.0, 0.58, 1.0]
EASE_OUT = [0.0, 0.0, 0.58, 1.0]
EASE_IN = [0.42, 0.0, 1.0, 1.0]
SNAP = [0.1, 0.8, 0.3, 1.0]       # fast start: strikes
BACK_OUT = [0.3, 1.4, 0.6, 1.0]   # overshoot: pops


class Anim:
    """Keys per bone/slot timeline. Bone values are offsets from the setup pose."""

    def __init__(self, duration=None):
        self.bone_tl = {}   # bone -> kind -> list of keys
        self.slot_tl = {}   # slot -> kind -> list of keys
        self.events = []
        self.duration = duration

    def key(self, bone, kind, time, *values, curve=None):
        keys = self.bone_tl.setdefault(bone, {}).setdefault(kind, [])
        self._put(keys, time, list(values), curve)

    def rotate(self, bone, time, angle, curve=None):
        self.key(bone, 'rotate', time, angle, curve=curve)

    def translate(self, bone, time, x, y, curve=None):
        self.key(bone, 'translate', time, x, y, curve=curve)

    def scale(self, bone, time, x, y, curve=None):
        self.key(bone, 'scale', time, x, y, curve=curve)

    def attachment(self, slot, time, name):
        keys = self.slot_tl.setdefault(slot, {}).setdefault('attachment', [])
        self._put(keys, time, [name], None)

    def color(self, slot, time, rgb, alpha=1.0, curve=None):
        keys = self.slot_tl.setdefault(slot, {}).setdefault('color', [])
        self._put(keys, time, [hex_color(rgb, alpha) if alpha < 1 else hex_color(rgb) + 'ff'], curve)

    def event(self, time, name):
        self.events.append([time, name])

    @staticmethod
    def _put(keys, time, values, curve):
        time = round(time, 4)
        for k in keys:
            if k[0] == time:
                k[1:] = values + ([curve] if curve is not None else [])
                return
        keys.append([time] + values + ([curve] if curve is not None else []))
        keys.sort(key=lambda k: k[0])

    def to_json(self):
        d = {}
        if self.bone_tl:
            d['bones'] = self.bone_tl
        if self.slot_tl:
            d['slots'] = self.slot_tl
        if self.events:
            d['events'] = sorted(self.events, key=lambda e: e[0])
        if self.duration is not None:
            d['duration'] = self.duration
        return d


# ---- writer --------------------------------------------------------------------------------

def _clean(v):
    if isinstance(v, float):
        r = round(v, 4)
        if r == 0:
            return 0
        if r == int(r):
            return int(r)
        return r
    if isinstance(v, dict):
        return {k: _clean(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [_clean(x) for x in v]
    return v


def _dump(v, depth, indent_depth):
    if depth >= indent_depth or not isinstance(v, (dict, list)) or not v:
        return json.dumps(v, sort_keys=True, separators=(', ', ': '))
    pad = '  ' * (depth + 1)
    end = '  ' * depth
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ': ' + _dump(v[k], depth + 1, indent_depth) for k in sorted(v)]
        return '{\n' + ',\n'.join(items) + '\n' + end + '}'
    items = [pad + _dump(x, depth + 1, indent_depth) for x in v]
    return '[\n' + ',\n'.join(items) + '\n' + end + ']'


def write_json(doc):
    """Sorted keys; the outline of the file indented, each bone, slot, attachment and
    animation timeline on its own line."""
    doc = _clean(doc)
    top = ['skeleton', 'bones', 'slots', 'events', 'skins', 'animations']
    depth_of = {'skeleton': 1, 'bones': 1, 'slots': 1, 'events': 0, 'skins': 3, 'animations': 3}
    parts = []
    for key in top:
        if key in doc:
            parts.append('  ' + json.dumps(key) + ': ' + _dump(doc[key], 1, depth_of[key] + 1))
    return '{\n' + ',\n'.join(parts) + '\n}\n'
