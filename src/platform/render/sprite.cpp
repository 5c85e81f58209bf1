/*
 * Keeps one process-wide table from names to textures and the sprites that view them, and fills it
 * from files or from pixels in memory. Load, Create and CreateRegion look the name up first and
 * build only when there is no usable entry; file paths and made-up names share the same keys. The
 * table owns what it builds, and callers get plain pointers that last until Clear.
 */
#include "platform/render/sprite.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/texture.h"

namespace tb {

// A rect without a positive width and height becomes the whole texture, and a scale of zero or
// less becomes 100, so size() never divides by zero. Only the texture's address is kept, so the
// texture must outlive the sprite.
Sprite::Sprite(std::string name, const Texture& texture, const SpriteDef& def)
    : name_(std::move(name)),
      texture_(&texture),
      rect_(def.rect.w > 0 && def.rect.h > 0 ? def.rect : RectInt{0, 0, texture.width(), texture.height()}),
      pivot_(def.pivot),
      pixelsPerUnit_(def.pixelsPerUnit > 0 ? def.pixelsPerUnit : 100),
      border_{def.borderLeft, def.borderBottom, def.borderRight, def.borderTop} {}

// A region with x 32 and w 16 in a texture 128 wide gives u0 = 0.25 and u1 = 0.375. A texture
// without width gives 0 and 1 instead of a division by zero.
float Sprite::u0() const { return texture_->width() ? float(rect_.x) / texture_->width() : 0; }
float Sprite::v0() const { return texture_->height() ? float(rect_.y) / texture_->height() : 0; }
float Sprite::u1() const { return texture_->width() ? float(rect_.x + rect_.w) / texture_->width() : 1; }
float Sprite::v1() const { return texture_->height() ? float(rect_.y + rect_.h) / texture_->height() : 1; }

namespace {

struct Entry {
  std::unique_ptr<Texture> texture;  // null for regions of another sprite's texture
  std::unique_ptr<Sprite> sprite;    // null: the file could not be loaded
};

// std::less<> lets find() take a string_view without building a string.
std::map<std::string, Entry, std::less<>>& Cache() {
  static std::map<std::string, Entry, std::less<>> cache;
  return cache;
}

// Reads the optional side file; bad content is reported and ignored.
SpriteDef ReadSideFile(std::string_view path) {
  SpriteDef def;
  std::string side(path);
  auto dot = side.find_last_of('.');
  if (dot != std::string::npos) side.resize(dot);
  side += ".sprite.json";
  if (!Resources::Exists(side)) return def;
  auto text = Resources::ReadText(side);
  if (!text) return def;
  // Values read before a throw stay: a bad third border number leaves the scale, the pivot and the
  // first two insets set.
  try {
    auto j = nlohmann::json::parse(*text);
    def.pixelsPerUnit = j.value("pixelsPerUnit", def.pixelsPerUnit);
    if (j.contains("pivot")) def.pivot = {j["pivot"].at(0).get<float>(), j["pivot"].at(1).get<float>()};
    if (j.contains("border")) {
      const auto& b = j["border"];
      def.borderLeft = b.at(0).get<float>();
      def.borderBottom = b.at(1).get<float>();
      def.borderRight = b.at(2).get<float>();
      def.borderTop = b.at(3).get<float>();
    }
  } catch (const std::exception& e) {
    Log::Error("Sprite: " + side + ": " + e.what());
  }
  return def;
}

}  // namespace

const Sprite* Sprites::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second.sprite.get();
  // Inserted before anything can fail, so a bad path leaves an entry with a null sprite and later
  // calls return from the lookup above.
  Entry& entry = cache[std::string(path)];
  auto file = Resources::Path(path);
  if (file.empty()) {
    Log::Error("Sprite not found: '" + std::string(path) + "' is not a path inside the assets folder");
    return nullptr;
  }
  if (auto size = PngSize(file.string())) {
    entry.texture = std::make_unique<Texture>(std::string(path), file.string(), size->first, size->second);
  } else {
    std::string error;
    auto bitmap = Bitmap::LoadFile(file.string(), &error);
    if (!bitmap) {
      Log::Error("Sprite not found: " + std::string(path) + " (" + error + ")");
      return nullptr;
    }
    entry.texture = std::make_unique<Texture>(std::string(path), std::move(*bitmap));
  }
  SpriteDef def = ReadSideFile(path);
  entry.sprite = std::make_unique<Sprite>(std::string(path), *entry.texture, def);
  return entry.sprite.get();
}

const Sprite* Sprites::Create(std::string_view name, Bitmap pixels, const SpriteDef& def) {
  auto& cache = Cache();
  // An entry left by a failed Load has no sprite, so its name still counts as free here.
  if (auto it = cache.find(name); it != cache.end() && it->second.sprite) return it->second.sprite.get();
  Entry& entry = cache[std::string(name)];
  entry.texture = std::make_unique<Texture>(std::string(name), std::move(pixels));
  entry.sprite = std::make_unique<Sprite>(std::string(name), *entry.texture, def);
  return entry.sprite.get();
}

const Sprite* Sprites::CreateRegion(std::string_view name, const Sprite& atlas, const SpriteDef& def) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end() && it->second.sprite) return it->second.sprite.get();
  Entry& entry = cache[std::string(name)];
  // The region borrows the atlas's texture, which must therefore live as long as this sprite.
  entry.sprite = std::make_unique<Sprite>(std::string(name), atlas.texture(), def);
  return entry.sprite.get();
}

const Sprite* Sprites::Find(std::string_view name) {
  auto& cache = Cache();
  auto it = cache.find(name);
  return it == cache.end() ? nullptr : it->second.sprite.get();
}

const Sprite& Sprites::White() {
  static const Sprite* white = nullptr;
  // After Clear the static pointer is stale, so the table is asked on each call and the picture
  // made again when it is gone.
  if (!white || !Find("#white")) white = Create("#white", Bitmap(4, 4, Color32{}));
  return *white;
}

void Sprites::Clear() { Cache().clear(); }

}  // namespace tb
