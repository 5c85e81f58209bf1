#pragma once
// DataAI: how strong a bot of one level is, in percent (chances and bonuses, added to the
// remote base values). DataAIBots: one entry per level ("data/bots.json").

#include <map>

#include "common/enums.h"

namespace tb {

struct DataAI {
  float findPlayerRate = 0;
  float attackPlayerRate = 0;  // kept for the data; the attack-player flag follows findPlayer
  float attackBotRate = 0;
  float avoidTrapLavaRate = 0;
  float avoidDieLayerRate = 0;
  float hpBonusRate = 0;
  float atkBonusRate = 0;
  float haveSkillRate = 0;
  float haveWeaponRate = 0;
  float findWeaponRate = 0;
  float findHpItemRateBase = 0;  // the per-level health-fetching chance, despite its name
};

struct DataAIBots {
  std::map<BotAIType, DataAI> data;
};

}  // namespace tb
