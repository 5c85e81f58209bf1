#pragma once
// A tiny skeleton for the runtime tests: an arm of two bones, three slots, a body skin pair
// and a weapon skin, and a few animations with known keys and events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/skeleton_loader.h"

namespace tb::test {

// root
//  └ arm (x 1)         slot "arm"   (segment 0,0 → 1,0)
//     └ hand (x 1)     slot "hand"  (circle), slot "weapon" (empty at setup)
inline const char* kTinySkeleton = R"json({
  "skeleton": {"name": "tiny"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1, "length": 1},
    {"name": "hand", "parent": "arm", "x": 1}
  ],
  "slots": [
    {"name": "arm", "bone": "arm", "attachment": "limb", "group": "limb"},
    {"name": "hand", "bone": "hand", "attachment": "fist", "group": "limb"},
    {"name": "weapon", "bone": "hand"}
  ],
  "events": ["shoot", "step"],
  "skins": {
    "default": {
      "hand": {"fist": {"type": "circle", "radius": 0.2, "color": "ffffff"}}
    },
    "Red": {
      "arm": {"limb": {"type": "segment", "x2": 1, "width": 0.3, "color": "ff0000", "outline": "000000", "outlineWidth": 0.05}}
    },
    "Blue": {
      "arm": {"limb": {"type": "segment", "x2": 1, "width": 0.3, "color": "0000ff"}},
      "hand": {"fist": {"type": "circle", "radius": 0.25, "color": "0000ff"}}
    },
    "sword": {
      "weapon": {"blade": {"type": "polygon", "points": [0, -0.1, 2, 0, 0, 0.1], "color": "cccccc"}}
    }
  },
  "animations": {
    "swing": {
      "bones": {"arm": {"rotate": [[0, 0], [1, 90]]}},
      "events": [[0.25, "shoot"], [0.5, "shoot"], [0.75, "step"]]
    },
    "walk": {
      "bones": {
        "arm": {"translate": [[0, 0, 0], [0.5, 2, 1, "stepped"], [1, 4, 0]]},
        "hand": {"scale": [[0, 1, 1], [1, 3, 0.5]]}
      },
      "events": [[0, "step"], [0.5, "step"]]
    },
    "ease": {
      "bones": {"arm": {"rotate": [[0, 0, [0.42, 0, 0.58, 1]], [1, 100]]}}
    },
    "draw": {
      "slots": {
        "weapon": {"attachment": [[0.2, "blade"], [0.6, null]]},
        "arm": {"color": [[0, "ffffffff"], [1, "00000000"]]}
      },
      "duration": 1
    },
    "hold": {"bones": {"arm": {"rotate": [[0, 45]]}}, "duration": 0.5}
  }
})json";

inline std::unique_ptr<SkeletonData> LoadTiny() {
  SkeletonLoadResult r = SkeletonLoader::Parse(kTinySkeleton, "tiny.json");
  EXPECT_TRUE(r.data) << r.error;
  return std::move(r.data);
}

}  // namespace tb::test
