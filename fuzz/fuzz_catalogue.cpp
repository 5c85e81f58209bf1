// The data files of the game (wardrobe, weapons, pickups, skills, bots, flags, sounds, arena
// list): every input is put in place of each of them and read by each loader, and by the
// skeleton viewer's own reading of the wardrobe.
#include "app/viewer_scene.h"
#include "fuzz_support.h"
#include "match/arena_catalog.h"
#include "sound/audio_manager.h"
#include "progression/catalogue_loader.h"
#include "progression/color_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  std::string_view text = tb::fuzz::Text(data, size);
  for (const char* file : {"data/Color/colors.json", "data/Hat/hats.json", "data/Skin/skins.json", "data/weapons.json",
                           "data/items.json", "data/skills.json", "data/bots.json", "data/country_flags.json",
                           "data/sounds.json", "maps/arenas.json"})
    tb::fuzz::WriteAsset(file, text);
  tb::ColorData::All() = tb::CatalogueLoader::LoadColors();
  // Whatever the files say, the numbers the game adds up stay within their ranges.
  auto statOk = [](int v) { return v >= -1000 && v <= 1000; };
  for (const tb::HatData& h : tb::CatalogueLoader::LoadHats())
    TB_FUZZ_CHECK(statOk(h.atk) && statOk(h.hp) && h.ads >= 0 && h.ads <= 1000 && h.price >= -1);
  for (const tb::SkinData& k : tb::CatalogueLoader::LoadSkins()) TB_FUZZ_CHECK(statOk(k.atk) && statOk(k.hp));
  for (const auto& [key, w] : tb::CatalogueLoader::LoadWeapons().data) TB_FUZZ_CHECK(statOk(w.atk) && statOk(w.hp));
  for (const tb::ItemSprite& item : tb::CatalogueLoader::LoadItems()) TB_FUZZ_CHECK(item.coin >= 0 && item.coin <= 100000);
  tb::CatalogueLoader::LoadSkills();
  for (const auto& [level, d] : tb::CatalogueLoader::LoadBots().data)
    TB_FUZZ_CHECK(d.findPlayerRate >= 0 && d.findPlayerRate <= 100 && d.hpBonusRate >= -100 && d.hpBonusRate <= 1000);
  tb::CatalogueLoader::LoadCountryFlags();
  for (const tb::Sound& s : tb::AudioManager::LoadSoundTable()) {
    TB_FUZZ_CHECK(s.volume > 0 && s.volume <= 1);
    TB_FUZZ_CHECK(s.pitch >= 0.5f && s.pitch <= 2);
  }
  tb::ArenaCatalog::Load();
  tb::ArenaCatalog::Clear();
  tb::ViewerChoices::Load();
  tb::ColorData::All().clear();
  return 0;
}
