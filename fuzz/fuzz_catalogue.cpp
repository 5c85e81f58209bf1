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
  tb::CatalogueLoader::LoadHats();
  tb::CatalogueLoader::LoadSkins();
  tb::CatalogueLoader::LoadWeapons();
  tb::CatalogueLoader::LoadItems();
  tb::CatalogueLoader::LoadSkills();
  tb::CatalogueLoader::LoadBots();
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
