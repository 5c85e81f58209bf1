#pragma once
// Texture: a picture the renderer can draw. It keeps its pixels in memory, so it works in
// headless runs; a render backend uploads it to the GPU on first use (and again after
// Update). Textures are owned by whoever made them (Sprites owns the loaded ones); a
// backend never owns a Texture, only its GPU copy.
//
// A texture made from a PNG file knows its size from the file's header and decodes the
// pixels on first use: most catalogue pictures (hats, flags, skin icons) are never drawn in
// a given scene, and decoding them all held back the first frame.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/bitmap.h"

namespace tb {

class Texture {
 public:
  Texture(std::string name, Bitmap pixels);
  // Pixels read from `file` on first use; `width` x `height` as its header says. A file that
  // then fails to decode gives one error line and a small placeholder (Bitmap::Placeholder);
  // the texture keeps its size, so sprite regions still map onto it.
  Texture(std::string name, std::string file, int width, int height);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const Bitmap& pixels() const;
  // Decoded already (always true for textures made from pixels).
  bool loaded() const { return file_.empty(); }
  // Unique for the process, small and dense: backends index their GPU copies by it.
  uint32_t id() const { return id_; }
  // Bumped by Update; a backend re-uploads when its copy is older.
  uint32_t version() const { return version_; }
  void Update(Bitmap pixels);

 private:
  std::string name_;
  mutable std::string file_;  // still to decode; empty once the pixels are in memory
  mutable Bitmap pixels_;
  int width_ = 0, height_ = 0;
  uint32_t id_;
  uint32_t version_ = 1;
};

// Width and height from a PNG file's header, without decoding it; none when the file is not
// a PNG, cannot be read, or declares a side above Bitmap::kMaxFileSide.
std::optional<std::pair<int, int>> PngSize(const std::string& file);

}  // namespace tb
