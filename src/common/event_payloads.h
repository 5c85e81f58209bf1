#pragma once
// What each event of the bus carries. A poster must pass this type and a handler receives
// it; an event not listed here cannot be posted or listened to (it does not compile).
// Payload types of the modules above are only named here; posters and handlers include
// their headers.

#include <string>

#include "common/enums.h"

namespace tb {

class MatchFighter;
class WeaponStat;
struct ItemRewardData;
struct MatchOutcome;

// The payload of an event that carries nothing.
struct NoPayload {};

template <EventID Id>
struct EventPayload;  // undefined: the event is neither posted nor listened to

template <EventID Id>
using EventArg = typename EventPayload<Id>::Type;

#define TB_EVENT_PAYLOAD(id, type) \
  template <>                      \
  struct EventPayload<EventID::id> { using Type = type; }

TB_EVENT_PAYLOAD(CharacterDied, MatchFighter*);       // the fighter that died
TB_EVENT_PAYLOAD(CharacterOutScreen, MatchFighter*);  // the fighter whose flight is over
TB_EVENT_PAYLOAD(GetGun, NoPayload);
TB_EVENT_PAYLOAD(RemoveGun, NoPayload);
TB_EVENT_PAYLOAD(StartGame, NoPayload);
TB_EVENT_PAYLOAD(EndGameByEndTime, NoPayload);
TB_EVENT_PAYLOAD(EndGameByWin, NoPayload);
TB_EVENT_PAYLOAD(SkinPicked, std::string);       // the set's name; empty when a colour was picked
TB_EVENT_PAYLOAD(CoinChange, NoPayload);
TB_EVENT_PAYLOAD(HatPicked, int);                // the hat's id
TB_EVENT_PAYLOAD(ShowRewardPopup, ItemRewardData);
TB_EVENT_PAYLOAD(PlayerActionSkill, CharacterSkill);
TB_EVENT_PAYLOAD(PlayerRespawn, NoPayload);
TB_EVENT_PAYLOAD(WeaponPicked, const WeaponStat*);
TB_EVENT_PAYLOAD(MatchDecided, MatchOutcome);

#undef TB_EVENT_PAYLOAD

}  // namespace tb
