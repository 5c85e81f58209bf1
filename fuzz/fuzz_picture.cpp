// PNG pictures under the assets folder: the header read at load, the body decoded on first
// draw. Whatever a file claims, what is kept in memory stays within the bound a picture may
// have. Only PNG inputs are tried (the game ships nothing else; other formats are SDL_image's
// own readers).
#include <cstring>

#include "fuzz_support.h"
#include "platform/render/bitmap.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return 0;
  tb::fuzz::Sandbox();
  tb::fuzz::WriteAsset("sprites/fuzz.png", tb::fuzz::Text(data, size));
  tb::Sprites::Clear();
  constexpr int kMax = tb::Bitmap::kMaxFileSide;
  if (const tb::Sprite* sprite = tb::Sprites::Load("sprites/fuzz.png")) {
    TB_FUZZ_CHECK(sprite->width() > 0 && sprite->width() <= kMax);
    TB_FUZZ_CHECK(sprite->height() > 0 && sprite->height() <= kMax);
    const tb::Bitmap& pixels = sprite->texture().pixels();
    TB_FUZZ_CHECK(pixels.width() <= kMax && pixels.height() <= kMax && !pixels.empty());
  }
  std::string error;
  if (auto bitmap = tb::Bitmap::LoadFile((tb::fuzz::Sandbox() / "sprites/fuzz.png").string(), &error))
    TB_FUZZ_CHECK(bitmap->width() <= kMax && bitmap->height() <= kMax);
  else
    TB_FUZZ_CHECK(!error.empty());
  tb::Sprites::Clear();
  return 0;
}
