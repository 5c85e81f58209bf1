#pragma once
// Small arenas made in the test from ASCII rows (see platform/tilemap/tiled_text.h), built by
// the same template the shipped arenas use.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/arena_catalog.h"
#include "match/map.h"
#include "platform/core/engine.h"
#include "platform/core/template.h"
#include "platform/tilemap/tiled_text.h"

namespace tb::test {

class ArenaTest : public ::testing::Test {
 protected:
  ~ArenaTest() override { SceneContext::Clear(Map::instance()); }

  // A template of the map; kept alive by the fixture.
  const Template& MakeArena(const std::vector<AsciiLayer>& layers, const std::vector<MapObject>& objects = {},
                            int originX = 0, std::string name = "Map/Test") {
    TiledLoadResult r = ParseTiledMap(TiledJson(layers, objects, originX).dump(), "maps/test.tmj");
    EXPECT_TRUE(r.map) << r.error;
    templates.push_back(ArenaCatalog::MakeTemplate(std::move(name), std::make_shared<const TiledMap>(std::move(*r.map))));
    return *templates.back();
  }
  Map& Build(const std::vector<AsciiLayer>& layers, const std::vector<MapObject>& objects = {}, int originX = 0) {
    GameObject& root = MakeArena(layers, objects, originX).Instantiate();
    return *root.GetComponent<Map>();
  }

  Engine engine;
  std::vector<std::unique_ptr<Template>> templates;
};

}  // namespace tb::test
