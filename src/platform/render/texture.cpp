#include "platform/render/texture.h"

namespace tb {
namespace {
uint32_t nextTextureId = 1;
}

Texture::Texture(std::string name, Bitmap pixels)
    : name_(std::move(name)), pixels_(std::move(pixels)), id_(nextTextureId++) {}

void Texture::Update(Bitmap pixels) {
  pixels_ = std::move(pixels);
  ++version_;
}

}  // namespace tb
