#include "platform/render/texture.h"

#include <cstdint>

#include "platform/core/log.h"

namespace tb {
namespace {
uint32_t nextTextureId = 1;
}  // namespace

Texture::Texture(std::string name, Bitmap pixels)
    : name_(std::move(name)),
      pixels_(std::move(pixels)),
      width_(pixels_.width()),
      height_(pixels_.height()),
      id_(nextTextureId++) {}

Texture::Texture(std::string name, std::string file, int width, int height)
    : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height), id_(nextTextureId++) {}

const Bitmap& Texture::pixels() const {
  if (file_.empty()) return pixels_;
  std::string error;
  auto bitmap = Bitmap::LoadFile(file_, &error);
  if (bitmap && bitmap->width() == width_ && bitmap->height() == height_) {
    pixels_ = std::move(*bitmap);
  } else {
    Log::Error("Texture '" + name_ + "' could not be read: " + (bitmap ? "its size changed" : error) +
               "; drawn as a placeholder");
    // Small whatever the header said: a damaged file must not cost what it claims.
    pixels_ = Bitmap::Placeholder();
  }
  file_.clear();
  return pixels_;
}

void Texture::Update(Bitmap pixels) {
  pixels_ = std::move(pixels);
  width_ = pixels_.width();
  height_ = pixels_.height();
  // Without this, pixels() would decode the old file over the new picture.
  file_.clear();
  ++version_;
}

std::optional<std::pair<int, int>> PngSize(const std::string& file) {
  uint32_t w = 0, h = 0;
  if (!Bitmap::ReadPngHeader(file, w, h)) return std::nullopt;
  // Nothing the game draws comes near the bound; a larger header is a damaged file.
  if (w == 0 || h == 0 || w > Bitmap::kMaxFileSide || h > Bitmap::kMaxFileSide) return std::nullopt;
  return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace tb
