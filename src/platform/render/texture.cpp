/*
 * Holds a picture either as pixels in memory or as the name of a file still to decode; a non-empty
 * file_ marks the second state. The size is known in both, so sprites can be laid out before any
 * decoding. The first pixels() call, or an Update, ends the waiting state for good.
 */
#include "platform/render/texture.h"

#include <array>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"

namespace tb {
namespace {
uint32_t nextTextureId = 1;

// Bytes 0, 0, 1, 0 give 256. The casts come before the shifts so that a high first byte cannot
// overflow a signed int.
uint32_t ReadBigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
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
  // The decoded size must match the one given earlier, because sprites have already taken their
  // regions from it.
  if (bitmap && bitmap->width() == width_ && bitmap->height() == height_) {
    pixels_ = std::move(*bitmap);
  } else {
    Log::Error("Texture '" + name_ + "' could not be read: " + (bitmap ? "its size changed" : error));
    pixels_ = Bitmap(width_, height_, Color32{0, 0, 0, 0});
  }
  // Cleared after a failure too, so a bad file is tried and logged once.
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
  // Signature (8 bytes), then the IHDR chunk: length, "IHDR", width, height.
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  if (std::memcmp(head.data(), kSignature, 8) != 0 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const uint32_t w = ReadBigEndian32(head.data() + 16), h = ReadBigEndian32(head.data() + 20);
  // Bitmaps are limited far below this; a larger header is a damaged file.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
  return std::make_pair(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace tb
