/*
 * Turns a Tiled JSON map and the tilesets it names into a TiledMap, or into one error line naming
 * the file at fault. ParseTiledMap checks the header first, then reads properties, tilesets and
 * layers in that order, because each tile layer is checked against the map's size and tilesets.
 * The helpers share a Reader that carries the error. Once loaded, the lookup methods map a tile
 * number to its tileset and tile, and the coordinate methods turn Tiled's downward rows and pixels
 * into upward tile units.
 */
#include "platform/tilemap/tiled_map.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/core/resources.h"

namespace tb {
namespace {

using json = nlohmann::json;

// Maps bigger than this are refused rather than allocated.
constexpr int kMaxMapSide = 1024;

// Collects the first problem met; every later step is skipped once one is recorded.
struct Reader {
  std::string file;
  std::string error;
  // Returns false so that a helper can fail with a single return statement. A later call keeps the
  // earlier message, so an outer, vaguer report never hides the precise one beneath it.
  bool Fail(const std::string& what) {
    if (error.empty()) error = file + ": " + what;
    return false;
  }
  bool ok() const { return error.empty(); }
};

// A missing optional key succeeds and leaves `out` untouched, so the caller must have put the
// default there. Whole floats are taken: 32.0 reads as 32, while 32.5 fails.
bool ReadInt(const json& j, const char* key, int& out, Reader& r, const std::string& where, bool required = true) {
  auto it = j.find(key);
  if (it == j.end()) return required ? r.Fail(where + "has no \"" + key + "\"") : true;
  if (!it->is_number_integer() && !(it->is_number_float() && std::floor(it->get<double>()) == it->get<double>()))
    return r.Fail(where + "\"" + key + "\" is not a whole number");
  // A double holds every 32-bit integer exactly, so the range test loses nothing. It has to
  // precede the cast, which is undefined for a value that does not fit.
  double v = it->get<double>();
  if (v < -2147483648.0 || v > 2147483647.0) return r.Fail(where + "\"" + key + "\" is out of range");
  out = static_cast<int>(v);
  return true;
}

// A missing key is never an error here; `out` keeps its default. Callers that need the key must
// look for it themselves, as ReadObject does for x and y.
bool ReadFloat(const json& j, const char* key, float& out, Reader& r, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number()) return r.Fail(where + "\"" + key + "\" is not a number");
  out = it->get<float>();
  return true;
}

// A value of another type reads as empty, just like a missing key, so callers cannot tell the two
// apart.
std::string ReadString(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ReadBool(const json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// `ref` relative to the folder of `fromFile`, as an asset path; refuses anything that would
// leave the assets folder.
bool ResolveAsset(const std::string& fromFile, const std::string& ref, std::string& out, Reader& r,
                  const std::string& where) {
  namespace fs = std::filesystem;
  if (ref.empty()) return r.Fail(where + "names an empty file");
  fs::path refPath(ref);
  if (refPath.is_absolute() || refPath.has_root_name())
    return r.Fail(where + "names '" + ref + "', an absolute path (paths must stay inside the assets folder)");
  // Normalising folds each ".." into the folder before it: from "maps/a.json", "../tiles/t.png"
  // becomes "tiles/t.png". A leading ".." is left only when the reference climbs past the top, as
  // "../../t.png" does, and the next test refuses that.
  fs::path p = (fs::path(fromFile).parent_path() / refPath).lexically_normal();
  if (p.empty() || *p.begin() == "..")
    return r.Fail(where + "names '" + ref + "', which lies outside the assets folder");
  // The generic form has forward slashes on every platform.
  out = p.generic_string();
  return true;
}

// Flattens each value to text, which the TiledProperties getters parse again on demand: true
// becomes "true", 5 becomes "5", and a list or object becomes its JSON text.
bool ReadProperties(const json& j, TiledProperties& out, Reader& r, const std::string& where) {
  auto it = j.find("properties");
  if (it == j.end()) return true;
  if (!it->is_array()) return r.Fail(where + "\"properties\" is not a list");
  for (const json& p : *it) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string())
      return r.Fail(where + "has a property without a name");
    std::string value;
    // A missing value is treated as null, and null is stored as empty text. The conditional yields
    // a temporary, which lives as long as the reference bound to it.
    const json& v = p.contains("value") ? p["value"] : json();
    if (v.is_string())
      value = v.get<std::string>();
    else if (v.is_boolean())
      value = v.get<bool>() ? "true" : "false";
    else if (v.is_number_integer())
      value = std::to_string(v.get<long long>());
    else if (v.is_number())
      value = v.dump();
    else if (!v.is_null())
      value = v.dump();
    out.Set(p["name"].get<std::string>(), std::move(value));
  }
  return true;
}

// Appends to `out` without clearing it, and may leave part of the data there when it returns
// false.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>& out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // `acc` takes six bits per character and `bits` counts those not yet written out. For "AQ", A is
  // 0 and Q is 16, giving 12 bits; shifting right by 4 writes the byte 1 and leaves 4 bits
  // pending. Older bits run off the top of `acc` harmlessly, since the mask keeps one byte.
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    // Padding can be skipped without counting it: fewer than eight bits left at the end never
    // become a byte.
    if (c == '=' || c == '\n' || c == '\r' || c == ' ') continue;
    int v = value(c);
    if (v < 0) return false;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
    }
  }
  return true;
}

bool ReadTileData(const json& j, TiledLayer& layer, Reader& r, const std::string& where) {
  if (j.contains("chunks")) return r.Fail(where + "is stored in chunks (an infinite map); save the map with a fixed size");
  auto it = j.find("data");
  if (it == j.end()) return r.Fail(where + "has no \"data\"");
  // ReadLayers has already matched the layer's size to the map's, which is at most 1024 a side, so
  // this reserves at most 1,048,576 entries.
  const size_t cells = static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height);
  layer.gids.clear();
  layer.gids.reserve(cells);
  if (it->is_array()) {
    for (const json& v : *it) {
      if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<long long>() >= 0))
        return r.Fail(where + "has a tile that is not a tile number");
      long long g = v.get<long long>();
      if (g > 0xffffffffLL) return r.Fail(where + "has a tile number out of range");
      layer.gids.push_back(static_cast<uint32_t>(g));
    }
  } else if (it->is_string()) {
    std::string compression = ReadString(j, "compression");
    if (!compression.empty())
      return r.Fail(where + "uses " + compression + "-compressed data; save the layer format as CSV or uncompressed Base64");
    if (ReadString(j, "encoding") != "base64") return r.Fail(where + "has text data without base64 encoding");
    std::vector<uint8_t> bytes;
    if (!DecodeBase64(it->get<std::string>(), bytes)) return r.Fail(where + "has broken base64 data");
    if (bytes.size() % 4 != 0) return r.Fail(where + "has base64 data that is not whole tile numbers");
    // Tile numbers are stored with the low byte first, and building them by shifts gives the same
    // result on any host. Bytes 01 00 00 80 become 0x80000001. The casts come before the shifts
    // because a byte would otherwise be promoted to signed int.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
      layer.gids.push_back(static_cast<uint32_t>(bytes[i]) | static_cast<uint32_t>(bytes[i + 1]) << 8 |
                           static_cast<uint32_t>(bytes[i + 2]) << 16 | static_cast<uint32_t>(bytes[i + 3]) << 24);
  } else {
    return r.Fail(where + "\"data\" is neither a list nor text");
  }
  // Both forms of data meet here, so a layer that passes has exactly one entry per cell: a 3x2
  // layer holds six.
  if (layer.gids.size() != cells)
    return r.Fail(where + "has " + std::to_string(layer.gids.size()) + " cells, expected " +
                  std::to_string(layer.width) + "x" + std::to_string(layer.height));
  return true;
}

// Several reads below ignore their result; a failure in one of them stays recorded in `r`, and the
// final ok() turns it into a false return.
bool ReadObject(const json& j, TiledObject& o, Reader& r, const std::string& where) {
  if (!j.is_object()) return r.Fail(where + "has an object that is not a JSON object");
  ReadInt(j, "id", o.id, r, where, false);
  o.name = ReadString(j, "name");
  o.type = ReadString(j, "type");
  // The type may be stored under "class" instead; a non-empty "type" wins.
  if (o.type.empty()) o.type = ReadString(j, "class");
  std::string at = where + "object '" + o.name + "' ";
  // Checked by hand because ReadFloat would let a missing coordinate pass as the default.
  if (!j.contains("x") || !j.contains("y")) return r.Fail(at + "has no position");
  ReadFloat(j, "x", o.x, r, at);
  ReadFloat(j, "y", o.y, r, at);
  ReadFloat(j, "width", o.width, r, at);
  ReadFloat(j, "height", o.height, r, at);
  ReadFloat(j, "rotation", o.rotation, r, at);
  o.point = ReadBool(j, "point", false);
  o.visible = ReadBool(j, "visible", true);
  if (j.contains("gid")) {
    int gid = 0;
    if (!ReadInt(j, "gid", gid, r, at)) return false;
    o.gid = static_cast<uint32_t>(gid);
  }
  return ReadProperties(j, o.properties, r, at) && r.ok();
}

// Groups are read by recursion; a damaged file must not nest them deep enough to exhaust the
// stack. Tiled's own maps rarely go past three.
constexpr int kMaxGroupDepth = 32;

// Flattens groups: their layers join map.layers depth first, in file order, and the group itself
// gets no entry. The map's size and tilesets must be filled in before the call.
bool ReadLayers(const json& list, TiledMap& map, Reader& r, int depth = 0) {
  if (!list.is_array()) return r.Fail("\"layers\" is not a list");
  // The top list has depth 0, so 32 nested groups are read and a 33rd is refused.
  if (depth > kMaxGroupDepth) return r.Fail("groups nest more than " + std::to_string(kMaxGroupDepth) + " deep");
  for (const json& j : list) {
    if (!j.is_object()) return r.Fail("a layer is not a JSON object");
    std::string type = ReadString(j, "type");
    std::string name = ReadString(j, "name");
    std::string where = "layer '" + name + "' ";
    if (type == "group") {
      if (!j.contains("layers")) continue;
      if (!ReadLayers(j["layers"], map, r, depth + 1)) return false;
      continue;
    }
    if (type == "imagelayer") continue;  // backdrops are the game's own sky
    TiledLayer layer;
    layer.name = name;
    ReadInt(j, "id", layer.id, r, where, false);
    layer.visible = ReadBool(j, "visible", true);
    ReadFloat(j, "opacity", layer.opacity, r, where);
    if (!ReadProperties(j, layer.properties, r, where)) return false;
    if (type == "tilelayer") {
      layer.kind = TiledLayer::Kind::Tiles;
      if (!ReadInt(j, "width", layer.width, r, where) || !ReadInt(j, "height", layer.height, r, where)) return false;
      if (layer.width != map.width || layer.height != map.height)
        return r.Fail(where + "is " + std::to_string(layer.width) + "x" + std::to_string(layer.height) +
                      ", the map " + std::to_string(map.width) + "x" + std::to_string(map.height));
      if (!ReadTileData(j, layer, r, where)) return false;
      // Tile number 0 means an empty cell. Any other number must lead to a tile now, so a bad one
      // is reported with its layer's name. The mask applies to the test only; the stored number
      // keeps its other bits.
      for (uint32_t g : layer.gids)
        if ((g & kTiledGidMask) != 0 && !map.TileOf(g))
          return r.Fail(where + "uses tile number " + std::to_string(g & kTiledGidMask) + ", which no tileset holds");
    } else if (type == "objectgroup") {
      layer.kind = TiledLayer::Kind::Objects;
      auto it = j.find("objects");
      if (it != j.end()) {
        if (!it->is_array()) return r.Fail(where + "\"objects\" is not a list");
        for (const json& oj : *it) {
          TiledObject o;
          if (!ReadObject(oj, o, r, where)) return false;
          layer.objects.push_back(std::move(o));
        }
      }
    } else {
      // A layer with no type at all ends up here too, with an empty name in the message.
      return r.Fail(where + "has unknown type '" + type + "'");
    }
    // Catches a bad id or opacity, whose reads above ignore their result, before the layer is
    // added.
    if (!r.ok()) return false;
    map.layers.push_back(std::move(layer));
  }
  return r.ok();
}

// Reads the tileset body (the part shared by embedded and external tilesets); `file` is the
// asset path images are relative to.
bool ReadTilesetBody(const json& j, TiledTileset& ts, const std::string& file, Reader& r) {
  std::string where = "tileset '" + ReadString(j, "name") + "' ";
  ts.name = ReadString(j, "name");
  if (!ReadInt(j, "tilewidth", ts.tileWidth, r, where) || !ReadInt(j, "tileheight", ts.tileHeight, r, where))
    return false;
  if (ts.tileWidth <= 0 || ts.tileHeight <= 0) return r.Fail(where + "has tiles without size");
  ReadInt(j, "tilecount", ts.tileCount, r, where, false);
  int columns = 0, margin = 0, spacing = 0, imageWidth = 0, imageHeight = 0;
  ReadInt(j, "columns", columns, r, where, false);
  ReadInt(j, "margin", margin, r, where, false);
  ReadInt(j, "spacing", spacing, r, where, false);
  ReadInt(j, "imagewidth", imageWidth, r, where, false);
  ReadInt(j, "imageheight", imageHeight, r, where, false);
  if (!r.ok()) return false;
  // With this limit and the one on tile ids below, `ts.tiles` can never grow past 65536 entries.
  if (ts.tileCount < 0 || ts.tileCount > 65536) return r.Fail(where + "has a tile count out of range");
  std::string image = ReadString(j, "image");
  if (!image.empty() && !ResolveAsset(file, image, ts.image, r, where)) return false;

  // Listed ids may leave gaps or go beyond the tile count, so the highest id decides the size. A
  // count of 3 with listed ids 0, 1 and 7 gives eight entries. With no count and no list this
  // stays -1 and the vector is empty.
  int maxId = ts.tileCount - 1;
  const json* tiles = nullptr;
  if (auto it = j.find("tiles"); it != j.end()) {
    if (!it->is_array()) return r.Fail(where + "\"tiles\" is not a list");
    tiles = &*it;
    for (const json& t : *tiles) {
      int id = 0;
      // This first pass checks every id before anything is sized. ReadInt's own message, when it
      // has one, is the one kept.
      if (!t.is_object() || !ReadInt(t, "id", id, r, where + "tile ")) return r.Fail(where + "has a tile without an id");
      if (id < 0 || id > 65535) return r.Fail(where + "has a tile id out of range");
      maxId = std::max(maxId, id);
    }
  }
  // From here on an entry's index equals its tile id, which TiledTileset::Find depends on. Ids the
  // file does not list still get an entry.
  ts.tiles.resize(static_cast<size_t>(maxId + 1));
  for (int id = 0; id <= maxId; ++id) {
    TiledTile& t = ts.tiles[id];
    t.id = id;
    // Cuts the shared image into a grid. With 4 columns, 16x16 tiles, margin 1 and spacing 2, id 5
    // is column 1, row 1, so its region starts at 1 + 1 * 18 = 19 both ways. Without columns there
    // is no grid, and the division must not run.
    if (!ts.image.empty() && columns > 0)
      t.region = {margin + (id % columns) * (ts.tileWidth + spacing), margin + (id / columns) * (ts.tileHeight + spacing),
                  ts.tileWidth, ts.tileHeight};
  }
  if (tiles) {
    for (const json& tj : *tiles) {
      // Needs no check because the first pass proved the id present and in range; get<int> also
      // converts a whole float such as 7.0.
      int id = tj["id"].get<int>();
      TiledTile& t = ts.tiles[id];
      std::string at = where + "tile " + std::to_string(id) + " ";
      if (!ReadProperties(tj, t.properties, r, at)) return false;
      // The name comes from a custom property called "name", not from a field of the tile.
      t.name = t.properties.GetString("name");
      std::string timg = ReadString(tj, "image");
      if (!timg.empty()) {
        if (!ResolveAsset(file, timg, t.image, r, at)) return false;
        int w = 0, h = 0;
        ReadInt(tj, "imagewidth", w, r, at, false);
        ReadInt(tj, "imageheight", h, r, at, false);
        // A tile with its own image uses the whole picture, unless width and height are both given
        // below; then it is a part of the picture, with x and y counting as 0 when missing.
        t.region = {0, 0, w, h};
        int x = 0, y = 0;
        if (tj.contains("width") && tj.contains("height")) {
          ReadInt(tj, "x", x, r, at, false);
          ReadInt(tj, "y", y, r, at, false);
          ReadInt(tj, "width", w, r, at, false);
          ReadInt(tj, "height", h, r, at, false);
          t.region = {x, y, w, h};
        }
      }
    }
  }
  // A missing or zero count takes the number of entries, so it has to wait until the vector has
  // its final size.
  if (ts.tileCount == 0) ts.tileCount = static_cast<int>(ts.tiles.size());
  return r.ok();
}

// An empty result means the reason is already recorded in `r`. The throwing form of parse is used
// because its exception carries the message.
std::optional<json> ParseJson(std::string_view text, Reader& r) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // Syntax errors and numbers too large for a double (1e400) both land here.
    r.Fail(std::string("not valid JSON (") + e.what() + ")");
    return std::nullopt;
  }
}

// An external tileset gets its own Reader, so a message names both files: "maps/a.json: its
// tileset is broken: tiles/t.json: ...". Problems in an embedded one go straight to the map's
// Reader.
bool ReadTilesets(const json& j, TiledMap& map, Reader& mapReader) {
  auto it = j.find("tilesets");
  if (it == j.end()) return true;
  if (!it->is_array()) return mapReader.Fail("\"tilesets\" is not a list");
  for (const json& tj : *it) {
    if (!tj.is_object()) return mapReader.Fail("a tileset is not a JSON object");
    TiledTileset ts;
    int firstGid = 0;
    if (!ReadInt(tj, "firstgid", firstGid, mapReader, "a tileset ")) return false;
    if (firstGid <= 0) return mapReader.Fail("a tileset has firstgid " + std::to_string(firstGid));
    ts.firstGid = static_cast<uint32_t>(firstGid);
    std::string source = ReadString(tj, "source");
    // Image paths are relative to the file that holds the tileset body: the map when embedded, the
    // tileset's own file when external.
    if (source.empty()) {
      if (!ReadTilesetBody(tj, ts, map.path, mapReader)) return false;
    } else {
      if (!ResolveAsset(map.path, source, ts.source, mapReader, "a tileset ")) return false;
      std::string why;
      auto text = Resources::ReadText(ts.source, &why);
      if (!text) return mapReader.Fail("tileset '" + ts.source + "' cannot be read (" + why + ")");
      Reader tsReader{ts.source, {}};
      auto tsJson = ParseJson(*text, tsReader);
      if (!tsJson || !tsJson->is_object()) {
        // A parse failure has already left its message; only valid JSON that is not an object
        // still needs one.
        if (tsReader.ok()) tsReader.Fail("is not a tileset");
        return mapReader.Fail("its tileset is broken: " + tsReader.error);
      }
      if (!ReadTilesetBody(*tsJson, ts, ts.source, tsReader)) return mapReader.Fail("its tileset is broken: " + tsReader.error);
    }
    map.tilesets.push_back(std::move(ts));
  }
  // TilesetOf takes the last tileset that starts at or before a number, which is right only in
  // ascending order. The file's order is not relied on.
  std::sort(map.tilesets.begin(), map.tilesets.end(),
            [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
  return true;
}

}  // namespace

// ---- properties ------------------------------------------------------------------------

bool TiledProperties::Has(std::string_view name) const { return values_.find(name) != values_.end(); }

std::string TiledProperties::GetString(std::string_view name, std::string_view fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? std::string(fallback) : it->second;
}

// The whole text must be a number that fits an int. "12" gives 12, while "12px", "3.0", empty text
// and an overflowing number give the fallback.
int TiledProperties::GetInt(std::string_view name, int fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  int v = 0;
  const std::string& s = it->second;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  return res.ec == std::errc() && res.ptr == s.data() + s.size() ? v : fallback;
}

// Takes whole numbers as well, so a property stored as "5" reads as 5.0. As in GetInt, trailing
// characters or a value out of range give the fallback.
float TiledProperties::GetFloat(std::string_view name, float fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  float v = 0;
  const std::string& s = it->second;
  auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  return res.ec == std::errc() && res.ptr == s.data() + s.size() ? v : fallback;
}

// Only the exact words that ReadProperties writes for booleans count; "1" or "True" gives the
// fallback.
bool TiledProperties::GetBool(std::string_view name, bool fallback) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  if (it->second == "true") return true;
  if (it->second == "false") return false;
  return fallback;
}

// ---- map -------------------------------------------------------------------------------

const TiledTile* TiledTileset::Find(int id) const {
  // The id is local to the tileset, counted from 0, and doubles as the index. The returned pointer
  // is into `tiles` and lasts only while that vector is unchanged.
  if (id < 0 || id >= static_cast<int>(tiles.size())) return nullptr;
  return &tiles[id];
}

// When several layers share a name, the first in file order is returned.
const TiledLayer* TiledMap::FindLayer(std::string_view name) const {
  for (const auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

// With tilesets starting at 1 and 101, number 150 passes both tests and the later one wins, giving
// local id 49.
const TiledTileset* TiledMap::TilesetOf(uint32_t gid) const {
  gid &= kTiledGidMask;
  if (gid == 0) return nullptr;
  const TiledTileset* found = nullptr;
  for (const auto& ts : tilesets)
    if (ts.firstGid <= gid) found = &ts;
  // Numbers past the end of the chosen tileset belong to none. The subtraction cannot wrap, since
  // firstGid is at most gid. The larger of the two sizes is used because tile ids may go beyond
  // the stated count.
  if (!found || gid - found->firstGid >= static_cast<uint32_t>(std::max(found->tileCount, static_cast<int>(found->tiles.size()))))
    return nullptr;
  return found;
}

const TiledTile* TiledMap::TileOf(uint32_t gid) const {
  const TiledTileset* ts = TilesetOf(gid);
  return ts ? ts->Find(static_cast<int>((gid & kTiledGidMask) - ts->firstGid)) : nullptr;
}

// Tiled counts rows down from the top, while cells here count up from the bottom. In a map 10 high
// with origin 0, row 0 becomes y 9 and row 9 becomes y 0.
Vector2Int TiledMap::CellOf(int column, int row) const { return {column + originX, height - 1 - row + originY}; }

// Converts pixels to tile units. There is no -1 as in CellOf, because this is a point and not a
// cell: with 16-pixel tiles and height 10, y 16 gives 9, the top edge of the cell in row 1, whose
// own y is 8.
Vector2 TiledMap::ObjectPosition(const TiledObject& o) const {
  return {o.x / static_cast<float>(tileWidth) + static_cast<float>(originX),
          static_cast<float>(height) - o.y / static_cast<float>(tileHeight) + static_cast<float>(originY)};
}

Rect TiledMap::ObjectRect(const TiledObject& o) const {
  Vector2 topLeft = ObjectPosition(o);
  float w = o.width / static_cast<float>(tileWidth);
  float h = o.height / static_cast<float>(tileHeight);
  // The rectangle starts at its lower edge, so the height is taken off the top. With top left (2,
  // 9) and a size of 1x2 tiles it is {2, 7, 1, 2}.
  return {topLeft.x, topLeft.y - h, w, h};
}

// `result.map` is assigned only after every step has passed, so a failed load never hands out a
// half-read map.
TiledLoadResult ParseTiledMap(std::string_view text, std::string_view assetPath) {
  TiledLoadResult result;
  Reader r{std::string(assetPath), {}};
  auto parsed = ParseJson(text, r);
  if (!parsed) {
    result.error = r.error;
    return result;
  }
  const json& j = *parsed;
  TiledMap map;
  map.path = std::string(assetPath);
  auto fail = [&](const std::string& why) {
    r.Fail(why);
    result.error = r.error;
    return result;
  };
  if (!j.is_object()) return fail("is not a map (no JSON object)");
  // A missing type is tolerated; one that is present must be "map".
  if (j.contains("type") && ReadString(j, "type") != "map") return fail("is not a map (type '" + ReadString(j, "type") + "')");
  std::string orientation = ReadString(j, "orientation");
  if (orientation != "orthogonal") return fail("has orientation '" + orientation + "'; only orthogonal maps are read");
  if (ReadBool(j, "infinite", false)) return fail("is an infinite map; save it with a fixed size");
  if (!ReadInt(j, "width", map.width, r, "the map ") || !ReadInt(j, "height", map.height, r, "the map ") ||
      !ReadInt(j, "tilewidth", map.tileWidth, r, "the map ") || !ReadInt(j, "tileheight", map.tileHeight, r, "the map ")) {
    result.error = r.error;
    return result;
  }
  // Has to come before the layers are read, since their storage is sized from these numbers.
  if (map.width <= 0 || map.height <= 0 || map.width > kMaxMapSide || map.height > kMaxMapSide)
    return fail("has size " + std::to_string(map.width) + "x" + std::to_string(map.height) + "; expected 1 to " +
                std::to_string(kMaxMapSide) + " tiles a side");
  if (map.tileWidth <= 0 || map.tileHeight <= 0) return fail("has tiles without size");
  if (!ReadProperties(j, map.properties, r, "the map ")) {
    result.error = r.error;
    return result;
  }
  // The origin is an ordinary map property, so it can be read only after ReadProperties. CellOf
  // and ObjectPosition add it to their results, which shifts the whole map by that many tiles.
  map.originX = map.properties.GetInt("originX", 0);
  map.originY = map.properties.GetInt("originY", 0);
  if (!ReadTilesets(j, map, r)) {
    result.error = r.error;
    return result;
  }
  if (!j.contains("layers")) return fail("has no layers");
  if (!ReadLayers(j["layers"], map, r)) {
    result.error = r.error;
    return result;
  }
  result.map = std::move(map);
  return result;
}

// The asset path does double duty: it locates the text, and ParseTiledMap resolves the map's
// relative references from its folder.
TiledLoadResult LoadTiledMap(std::string_view assetPath) {
  std::string why;
  auto text = Resources::ReadText(assetPath, &why);
  if (!text) {
    TiledLoadResult r;
    r.error = std::string(assetPath) + ": cannot be read (" + why + ")";
    return r;
  }
  return ParseTiledMap(*text, assetPath);
}

}  // namespace tb
