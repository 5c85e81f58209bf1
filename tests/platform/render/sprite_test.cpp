/*
 * Exercises the static Sprites store against PNG files written into a temporary folder that is
 * made the resource root for each test. The tests follow a picture from Load, which reads the
 * header and the optional side file, to texture().pixels(), which decodes the body when first
 * asked. Failures come in two kinds: a bad header makes Load return null, while a bad body still
 * gives a sprite, drawn with the placeholder. Expected log counts show that a failure is reported
 * once for each path.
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
  // The store and the root are static and outlive a test, so sprites cached by an earlier one are
  // dropped before the root moves to this test's folder.
  void SetUp() override {
    Sprites::Clear();
    Resources::SetRoot(dir.path());
    std::filesystem::create_directories(dir / "sprites");
  }
  // Runs before the dir member is destroyed, so the root is back on the shared assets by the time
  // the folder goes.
  void TearDown() override {
    Sprites::Clear();
    Resources::SetRoot(test::AssetDir());
  }
  test::TempDir dir;
};

TEST_F(SpriteTest, LoadsOnceAndReadsTheSideFile) {
  Bitmap bmp(8, 4, {255, 0, 0, 255});
  // One odd pixel in the last column and row shows up a flipped or shifted decode, which a plain
  // red picture would hide.
  bmp.Set(7, 3, {0, 0, 255, 255});
  ASSERT_TRUE(bmp.SavePng((dir / "sprites/box.png").string()));
  std::ofstream(dir / "sprites/box.sprite.json") << R"({"pixelsPerUnit": 4, "pivot": [0, 1], "border": [1, 2, 3, 1]})";

  const Sprite* s = Sprites::Load("sprites/box.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Sprites::Load("sprites/box.png"), s);
  EXPECT_EQ(s->width(), 8);
  EXPECT_EQ(s->height(), 4);
  // Size is in units: 8x4 pixels at 4 pixels per unit give 2x1.
  EXPECT_EQ(s->size(), (Vector2{2, 1}));
  EXPECT_EQ(s->pivot(), (Vector2{0, 1}));
  EXPECT_FLOAT_EQ(s->borderBottom(), 2);
  EXPECT_EQ(s->texture().pixels().At(7, 3), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(s->texture().pixels().At(0, 0), (Color32{255, 0, 0, 255}));
}

TEST_F(SpriteTest, MissingPicturesGiveNullAndOneErrorLine) {
  LogCapture log;
  // Three failing loads but two error lines: the repeated path is reported the first time only,
  // and the path that climbs out of the root adds the other.
  for (const char* path : {"sprites/nope.png", "sprites/nope.png", "../outside.png"}) EXPECT_EQ(Sprites::Load(path), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(log.CountContaining("sprites/nope.png"), 1);
}

// A PNG is read to its header at load; its pixels when first asked for (a draw).
TEST_F(SpriteTest, PngPixelsAreDecodedOnFirstUseAndADamagedBodyDrawsAPlaceholder) {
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
  // A PNG's signature takes 8 bytes and its header chunk 25, so 40 bytes keep the declared 6x3
  // size whole and cut into what follows.
  std::ofstream(dir / "sprites/cut.png", std::ios::binary) << bytes.substr(0, 40);
  LogCapture log;
  const Sprite* cut = Sprites::Load("sprites/cut.png");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->height(), 3);
  const Bitmap& shown = cut->texture().pixels();
  EXPECT_EQ(shown.width(), Bitmap::Placeholder().width());
  EXPECT_EQ(shown.At(2, 0), (Color32{255, 0, 255, 255})) << "a placeholder is seen, not transparent";
  EXPECT_EQ(cut->height(), 3) << "the sprite keeps its declared size";
  EXPECT_EQ(log.CountContaining("sprites/cut.png"), 1);

  // Not a PNG at all: refused at load, as before.
  std::ofstream(dir / "sprites/junk.png") << "not a picture";
  EXPECT_EQ(Sprites::Load("sprites/junk.png"), nullptr);
}

// A damaged header may declare any size: the game reads nothing larger than kMaxFileSide,
// neither lazily (the placeholder would have been that large) nor by decoding at once.
TEST_F(SpriteTest, AHeaderDeclaringAHugePictureIsRefusedBeforeAnyDecoding) {
  Bitmap bmp(4, 4, {10, 20, 30, 255});
  ASSERT_TRUE(bmp.SavePng((dir / "sprites/ok.png").string()));
  std::ifstream in(dir / "sprites/ok.png", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // Rewrites the big-endian width at bytes 16 to 19 and height at 20 to 23, so 2048 becomes 00 00
  // 08 00. The chunk's checksum is left as it was.
  auto withSize = [&](uint32_t w, uint32_t h) {
    std::string b = bytes;
    for (int i = 0; i < 4; ++i) {
      b[16 + i] = static_cast<char>(w >> (24 - 8 * i));
      b[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return b;
  };
  struct Case {
    const char* name;
    uint32_t w, h;
  } cases[] = {{"wide", 16384, 4}, {"tall", 4, 16384}, {"both", 16384, 16384}, {"just_over", 2049, 2049}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "sprites/" + std::string(c.name) + ".png";
    std::ofstream(dir / file, std::ios::binary) << withSize(c.w, c.h);
    LogCapture log;
    EXPECT_FALSE(PngSize((dir / file).string()).has_value());
    std::string why;
    EXPECT_FALSE(Bitmap::LoadFile((dir / file).string(), &why).has_value());
    EXPECT_NE(why.find("more than the 2048x2048"), std::string::npos) << why;
    EXPECT_EQ(Sprites::Load(file), nullptr);
    // The capture also covers the two direct calls above, so all three refusals together may name
    // the file only once.
    EXPECT_EQ(log.CountContaining(file), 1);
  }
  // At the bound the header is believed (and this body then fails to decode: placeholder).
  std::ofstream(dir / "sprites/bound.png", std::ios::binary) << withSize(2048, 2048);
  LogCapture log;
  const Sprite* bound = Sprites::Load("sprites/bound.png");
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->width(), 2048);
  EXPECT_EQ(bound->texture().pixels().width(), Bitmap::Placeholder().width());
}

TEST_F(SpriteTest, RegionsShareTheAtlasTexture) {
  const Sprite* atlas = Sprites::Create("atlas", Bitmap(64, 32));
  SpriteDef def;
  def.rect = {32, 0, 16, 16};
  const Sprite* cell = Sprites::CreateRegion("atlas/cell", *atlas, def);
  // The region borrows the atlas's texture, and its coordinates are fractions of the 64x32 atlas:
  // u runs from 32/64 to 48/64, and v ends at 16/32.
  EXPECT_EQ(&cell->texture(), &atlas->texture());
  EXPECT_FLOAT_EQ(cell->u0(), 0.5f);
  EXPECT_FLOAT_EQ(cell->u1(), 0.75f);
  EXPECT_FLOAT_EQ(cell->v1(), 0.5f);
  EXPECT_EQ(Sprites::Find("atlas/cell"), cell);
}

}  // namespace
}  // namespace tb
