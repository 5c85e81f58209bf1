/*
 * Drives the sprite store with PNG files written into a temporary folder that serves as the
 * resource root. The tests save or build bitmaps, ask Sprites for them by relative path or by
 * name, and read size, pixels and uv range back through the returned pointer. The store and the
 * root are static state shared by the whole process, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A path asked for twice returns the cached sprite, so an entry left by an earlier test would
    // hide the file this one writes.
    Sprites::Clear();
    Resources::SetRoot(dir.path());
    std::filesystem::create_directories(dir / "sprites");
  }
  void TearDown() override {
    Sprites::Clear();
    // This runs before the dir member is destroyed, so the root has moved away by the time the
    // folder goes.
    Resources::SetRoot(test::AssetDir());
  }
  test::TempDir dir;
};

TEST_F(SpriteTest, LoadsOnceAndReadsTheSideFile) {
  Bitmap bmp(8, 4, {255, 0, 0, 255});
  bmp.Set(7, 3, {0, 0, 255, 255});
  ASSERT_TRUE(bmp.SavePng((dir / "sprites/box.png").string()));
  std::ofstream(dir / "sprites/box.sprite.json") << R"({"pixelsPerUnit": 4, "pivot": [0, 1], "border": [1, 2, 3, 1]})";

  const Sprite* s = Sprites::Load("sprites/box.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sprites::Load("sprites/box.png"), s);
  EXPECT_EQ(s->width(), 8);
  EXPECT_EQ(s->height(), 4);
  // Size is in units: 8 x 4 pixels at 4 pixels per unit make 2 x 1.
  EXPECT_EQ(s->size(), (Vector2{2, 1}));
  EXPECT_EQ(s->pivot(), (Vector2{0, 1}));
  EXPECT_FLOAT_EQ(s->borderBottom(), 2);
  EXPECT_EQ(s->texture().pixels().At(7, 3), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(s->texture().pixels().At(0, 0), (Color32{255, 0, 0, 255}));
}

TEST_F(SpriteTest, MissingPicturesGiveNullAndOneErrorLine) {
  LogCapture log;
  for (const char* path : {"sprites/nope.png", "sprites/nope.png", "../outside.png"}) EXPECT_EQ(Sprites::Load(path), nullptr);
  // Three loads but two distinct paths: a repeated miss adds no second error line.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(log.CountContaining("sprites/nope.png"), 1);
}

// A PNG is read to its header at load; its pixels when first asked for (a draw).
TEST_F(SpriteTest, PngPixelsAreDecodedOnFirstUseAndADamagedBodyDrawsTransparent) {
  Bitmap bmp(6, 3, {10, 20, 30, 255});
  ASSERT_TRUE(bmp.SavePng((dir / "sprites/ok.png").string()));
  const Sprite* ok = Sprites::Load("sprites/ok.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->texture().loaded());
  EXPECT_EQ(ok->width(), 6);
  EXPECT_EQ(ok->texture().pixels().At(5, 2), (Color32{10, 20, 30, 255}));
  EXPECT_TRUE(ok->texture().loaded());

  // The same header with its image data cut off.
  std::ifstream in(dir / "sprites/ok.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes keep the whole header and 7
  // bytes of the next chunk.
  std::ofstream(dir / "sprites/cut.png", std::ios::binary) << bytes.substr(0, 40);
  LogCapture log;
  const Sprite* cut = Sprites::Load("sprites/cut.png");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->height(), 3);
  EXPECT_EQ(cut->texture().pixels().At(5, 2), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(cut->texture().pixels().width(), 6);
  // The pixels were asked for twice above, yet the damage is logged once.
  EXPECT_EQ(log.CountContaining("sprites/cut.png"), 1);

  // Not a PNG at all: refused at load, as before.
  std::ofstream(dir / "sprites/junk.png") << "not a picture";
  EXPECT_EQ(Sprites::Load("sprites/junk.png"), nullptr);
}

TEST_F(SpriteTest, RegionsShareTheAtlasTexture) {
  const Sprite* atlas = Sprites::Create("atlas", Bitmap(64, 32));
  SpriteDef def;
  def.rect = {32, 0, 16, 16};
  const Sprite* cell = Sprites::CreateRegion("atlas/cell", *atlas, def);
  EXPECT_EQ(&cell->texture(), &atlas->texture());
  // The rectangle is divided by the atlas size: 32/64 = 0.5, (32+16)/64 = 0.75 and 16/32 = 0.5.
  EXPECT_FLOAT_EQ(cell->u0(), 0.5f);
  EXPECT_FLOAT_EQ(cell->u1(), 0.75f);
  EXPECT_FLOAT_EQ(cell->v1(), 0.5f);
  EXPECT_EQ(Sprites::Find("atlas/cell"), cell);
}

}  // namespace
}  // namespace tb
