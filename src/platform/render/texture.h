#pragma once
// Texture: a picture the renderer can draw. It keeps its pixels in memory, so it works in
// headless runs; a render backend uploads it to the GPU on first use (and again after
// Update). Textures are owned by whoever made them (Sprites owns the loaded ones); a
// backend never owns a Texture, only its GPU copy.

#include <cstdint>
#include <string>

#include "platform/render/bitmap.h"

namespace tb {

class Texture {
 public:
  Texture(std::string name, Bitmap pixels);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return pixels_.width(); }
  int height() const { return pixels_.height(); }
  const Bitmap& pixels() const { return pixels_; }
  // Unique for the process, small and dense: backends index their GPU copies by it.
  uint32_t id() const { return id_; }
  // Bumped by Update; a backend re-uploads when its copy is older.
  uint32_t version() const { return version_; }
  void Update(Bitmap pixels);

 private:
  std::string name_;
  Bitmap pixels_;
  uint32_t id_;
  uint32_t version_ = 1;
};

}  // namespace tb
