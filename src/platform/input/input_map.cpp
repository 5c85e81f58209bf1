/*
 * Builds the default bindings, lets the actions in kActions be bound again, and turns their
 * differences from the defaults into JSON and back. The two moves live in the "Horizontal" axis
 * and the others in buttons; KeyList, PadOf and SetPad hide that difference from the rest.
 * Conflicts are looked for only among the kActions entries, so W can serve both Jump and the
 * "Vertical" axis. BindKey and BindPad change one binding at a time, while ApplyActionsJson works
 * out a complete set before writing it.
 */
#include "platform/input/input_map.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace tb {
namespace {

// The ids double as button names (except the moves) and as JSON keys. The order matters too: when
// two actions in a settings document claim the same key, the earlier entry here gets it.
constexpr RemapAction kActions[] = {
    {"MoveLeft", "Move left"}, {"MoveRight", "Move right"}, {"Jump", "Jump"},      {"Attack", "Attack"},
    {"Throw", "Throw"},        {"Skill1", "Skill 1"},       {"Skill2", "Skill 2"},
};

// The two moves are the ends of the "Horizontal" axis; the others are buttons of their own name.
bool IsMove(std::string_view action) { return action == "MoveLeft" || action == "MoveRight"; }

bool Remappable(std::string_view action) {
  return std::any_of(std::begin(kActions), std::end(kActions), [&](const RemapAction& a) { return a.id == action; });
}

KeyCode KeyFromName(std::string_view name) {
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
    if (KeyName(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

// Count, one past the last real button, means no match.
GamepadButton PadFromName(std::string_view name) {
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i)
    if (GamepadButtonName(static_cast<GamepadButton>(i)) == name) return static_cast<GamepadButton>(i);
  return GamepadButton::Count;
}

}  // namespace

InputMap InputMap::Default() {
  using K = KeyCode;
  using G = GamepadButton;
  InputMap m;
  m.axes.push_back({"Horizontal", {K::A, K::LeftArrow}, {K::D, K::RightArrow}, GamepadAxis::LeftX, G::DpadLeft,
                    G::DpadRight, 0.3f});
  m.axes.push_back({"Vertical", {K::S, K::DownArrow}, {K::W, K::UpArrow}, GamepadAxis::LeftY, G::DpadDown,
                    G::DpadUp, 0.3f});
  // W and Up also feed "Vertical", and South also feeds "Submit": each binding is evaluated on its
  // own, so sharing an input is fine here.
  m.buttons.push_back({"Jump", {K::Space, K::W, K::UpArrow}, {G::South}});
  m.buttons.push_back({"Attack", {K::J}, {G::West}});
  m.buttons.push_back({"Throw", {K::K}, {G::North}});
  m.buttons.push_back({"Skill1", {K::Alpha1}, {G::LeftShoulder}});
  m.buttons.push_back({"Skill2", {K::Alpha2}, {G::RightShoulder}});
  m.buttons.push_back({"Submit", {K::Return}, {G::South}});
  m.buttons.push_back({"Cancel", {K::Escape}, {G::East}});
  m.buttons.push_back({"Pause", {K::Escape}, {G::Start}});
  // Moving the focus over a screen's widgets.
  m.buttons.push_back({"UiNext", {K::Tab}, {}});
  m.buttons.push_back({"UiLeft", {K::LeftArrow, K::A}, {G::DpadLeft}});
  m.buttons.push_back({"UiRight", {K::RightArrow, K::D}, {G::DpadRight}});
  m.buttons.push_back({"UiUp", {K::UpArrow, K::W}, {G::DpadUp}});
  m.buttons.push_back({"UiDown", {K::DownArrow, K::S}, {G::DpadDown}});
  return m;
}

int InputMap::FindAxis(std::string_view name) const {
  for (size_t i = 0; i < axes.size(); ++i)
    if (axes[i].name == name) return static_cast<int>(i);
  return -1;
}

int InputMap::FindButton(std::string_view name) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---- rebinding the game's actions -----------------------------------------------------------

std::span<const RemapAction> InputMap::RemappableActions() { return kActions; }

bool InputMap::Reserved(KeyCode key) { return key == KeyCode::Escape || key == KeyCode::F11; }
bool InputMap::Reserved(GamepadButton button) { return button == GamepadButton::Start; }

// The pointer leads into this map's own vectors, so callers edit the binding in place; it stays
// valid only until axes or buttons grows or is replaced. Null means the action cannot be rebound
// or the map lacks its axis or button.
std::vector<KeyCode>* InputMap::KeyList(std::string_view action) {
  if (!Remappable(action)) return nullptr;
  if (IsMove(action)) {
    const int i = FindAxis("Horizontal");
    if (i < 0) return nullptr;
    return action == "MoveLeft" ? &axes[i].negative : &axes[i].positive;
  }
  const int i = FindButton(action);
  return i < 0 ? nullptr : &buttons[i].keys;
}

std::vector<KeyCode> InputMap::KeysOf(std::string_view action) const {
  // KeyList only looks things up, so the cast writes nothing, and the caller gets a copy.
  auto* list = const_cast<InputMap*>(this)->KeyList(action);
  return list ? *list : std::vector<KeyCode>{};
}

GamepadButton InputMap::PadOf(std::string_view action) const {
  if (!Remappable(action)) return GamepadButton::Count;
  if (IsMove(action)) {
    const int i = FindAxis("Horizontal");
    if (i < 0) return GamepadButton::Count;
    return action == "MoveLeft" ? axes[i].dpadNegative : axes[i].dpadPositive;
  }
  const int i = FindButton(action);
  return i < 0 || buttons[i].gamepadButtons.empty() ? GamepadButton::Count : buttons[i].gamepadButtons.front();
}

// With the defaults, putting J in Jump's slot 0 finds J at Attack, hands Attack the old Space and
// leaves Jump with J, W, Up. The result then names Attack and Space.
Rebinding InputMap::BindKey(std::string_view action, int slot, KeyCode key) {
  Rebinding result;
  std::vector<KeyCode>* mine = KeyList(action);
  if (!mine || slot < 0 || slot >= kKeySlots || Reserved(key)) return result;
  const bool inSlot = static_cast<size_t>(slot) < mine->size();
  const KeyCode old = inSlot ? (*mine)[slot] : KeyCode::None;
  // This also covers clearing a slot that is already empty, as both sides are None.
  if (key == old) return result;
  if (key == KeyCode::None) {
    if (!inSlot || mine->size() <= 1) return result;  // an action keeps at least one key
    // Later keys move down a slot: clearing slot 0 of Space, W, Up leaves W, Up.
    mine->erase(mine->begin() + slot);
    result.changed = true;
    return result;
  }
  // Whoever holds the key gives it up for this slot's old key (or loses it).
  for (const RemapAction& a : kActions) {
    std::vector<KeyCode>* theirs = KeyList(a.id);
    if (!theirs) continue;
    auto at = std::find(theirs->begin(), theirs->end(), key);
    if (at == theirs->end()) continue;
    if (theirs == mine) {
      // The key moves within the action: the two slots change places.
      if (inSlot) {
        *at = old;
        (*mine)[slot] = key;
      }
      // An empty slot has nothing to swap, so a key the action already has is not added twice.
      result.changed = inSlot;
      return result;
    }
    // The old key is handed over only if the other action lacks it, which keeps its list free of
    // duplicates.
    if (old != KeyCode::None && std::find(theirs->begin(), theirs->end(), old) == theirs->end()) {
      *at = old;
    } else if (theirs->size() > 1) {
      theirs->erase(at);
    } else {
      // Nothing has been written yet, so the refusal leaves both actions intact. With the
      // defaults, adding J to Throw's empty slot 1 ends here, because J is Attack's only key.
      return result;  // the other action would be left with no key at all
    }
    result.swappedWith = a.id;
    result.gaveKey = old;
    break;
  }
  // A slot past the end appends at the next free place: slot 2 of an action with one key becomes
  // slot 1.
  if (inSlot)
    (*mine)[slot] = key;
  else
    mine->push_back(key);
  result.changed = true;
  return result;
}

// Writes without looking for conflicts; callers settle those first. For a button action the whole
// list is replaced by at most one entry.
void InputMap::SetPad(std::string_view action, GamepadButton button) {
  if (IsMove(action)) {
    const int i = FindAxis("Horizontal");
    // A move on the d-pad always has a button.
    if (i < 0 || button >= GamepadButton::Count) return;
    (action == "MoveLeft" ? axes[i].dpadNegative : axes[i].dpadPositive) = button;
    return;
  }
  const int i = FindButton(action);
  if (i < 0) return;
  buttons[i].gamepadButtons.clear();
  if (button < GamepadButton::Count) buttons[i].gamepadButtons.push_back(button);
}

Rebinding InputMap::BindPad(std::string_view action, GamepadButton button) {
  Rebinding result;
  if (!Remappable(action) || button >= GamepadButton::Count || Reserved(button)) return result;
  // Read before anything is written, since this is what the other action receives: giving Jump
  // West passes South to Attack.
  const GamepadButton old = PadOf(action);
  if (old == button) return result;
  for (const RemapAction& a : kActions) {
    if (a.id == action || PadOf(a.id) != button) continue;
    SetPad(a.id, old);
    result.swappedWith = a.id;
    result.gavePad = old;
    break;
  }
  SetPad(action, button);
  result.changed = true;
  return result;
}

// Only the keys and pad buttons of the remappable actions are restored; stick, dead zone and the
// other bindings keep their values.
void InputMap::ResetActions() {
  const InputMap d = Default();
  for (const RemapAction& a : kActions) {
    if (auto* list = KeyList(a.id)) *list = d.KeysOf(a.id);
    SetPad(a.id, d.PadOf(a.id));
  }
}

nlohmann::json InputMap::ActionsJson() const {
  const InputMap d = Default();
  nlohmann::json doc = nlohmann::json::object();
  for (const RemapAction& a : kActions) {
    const auto keys = KeysOf(a.id);
    const GamepadButton pad = PadOf(a.id);
    // The comparison includes key order, so W, Space, Up for Jump counts as a change and is saved.
    if (keys == d.KeysOf(a.id) && pad == d.PadOf(a.id)) continue;
    nlohmann::json entry = nlohmann::json::object();
    entry["keys"] = nlohmann::json::array();
    for (KeyCode k : keys) entry["keys"].push_back(std::string(KeyName(k)));
    entry["pad"] = pad < GamepadButton::Count ? std::string(GamepadButtonName(pad)) : std::string();
    doc[std::string(a.id)] = std::move(entry);
  }
  return doc;
}

// Works in passes: collect what the document asks for, fill gaps from the defaults, check that
// each action has a key, then write. Example: a document that only gives Attack the key K leaves
// Throw empty, as its default K is taken, so the whole set falls back to the defaults.
void InputMap::ApplyActionsJson(const nlohmann::json& doc) {
  // Resetting first means that a document that is not an object still leaves a complete set.
  ResetActions();
  if (!doc.is_object()) return;
  const InputMap d = Default();
  // Shared by all actions across both passes, so one key or button ends up in one place only.
  std::vector<KeyCode> taken;
  std::vector<GamepadButton> padsTaken;
  // First what each listed action asks for, then the defaults of the rest where still free.
  std::vector<std::vector<KeyCode>> keys(std::size(kActions));
  std::vector<GamepadButton> pads(std::size(kActions), GamepadButton::Count);
  int dropped = 0;
  // Walks kActions, not the document, so precedence does not depend on the order of the JSON and
  // unknown entries are never looked at.
  for (size_t i = 0; i < std::size(kActions); ++i) {
    auto it = doc.find(std::string(kActions[i].id));
    if (it == doc.end() || !it->is_object()) continue;
    if (auto k = it->find("keys"); k != it->end() && k->is_array())
      for (const auto& name : *k) {
        const KeyCode key = name.is_string() ? KeyFromName(name.get<std::string>()) : KeyCode::None;
        if (key == KeyCode::None || Reserved(key)) continue;
        if (std::find(taken.begin(), taken.end(), key) != taken.end()) {
          ++dropped;
          continue;
        }
        // Checked before the key is marked as taken, so a surplus fourth key stays free for
        // another action.
        if (static_cast<int>(keys[i].size()) >= kKeySlots) continue;
        keys[i].push_back(key);
        taken.push_back(key);
      }
    if (auto p = it->find("pad"); p != it->end() && p->is_string()) {
      const GamepadButton b = PadFromName(p->get<std::string>());
      if (b < GamepadButton::Count && !Reserved(b) &&
          std::find(padsTaken.begin(), padsTaken.end(), b) == padsTaken.end()) {
        pads[i] = b;
        padsTaken.push_back(b);
      }
    }
  }
  for (size_t i = 0; i < std::size(kActions); ++i) {
    // One usable key is enough to keep the defaults out; they are not mixed into a list the
    // document supplied.
    if (!keys[i].empty()) continue;
    for (KeyCode k : d.KeysOf(kActions[i].id))
      if (std::find(taken.begin(), taken.end(), k) == taken.end()) {
        keys[i].push_back(k);
        taken.push_back(k);
      }
  }
  for (size_t i = 0; i < std::size(kActions); ++i) {
    if (pads[i] != GamepadButton::Count) continue;
    const GamepadButton b = d.PadOf(kActions[i].id);
    if (std::find(padsTaken.begin(), padsTaken.end(), b) == padsTaken.end()) {
      pads[i] = b;
      padsTaken.push_back(b);
    }
  }
  for (size_t i = 0; i < std::size(kActions); ++i) {
    // One action without a key discards the whole set, because the other bindings may hold the
    // keys it would need.
    if (!keys[i].empty()) continue;
    // Only a file edited by hand gets here: the screen never leaves an action without a key.
    Log::Error("Settings: the key bindings leave " + std::string(kActions[i].id) +
               " without a key; using the default bindings");
    ResetActions();
    return;
  }
  for (size_t i = 0; i < std::size(kActions); ++i) {
    if (auto* list = KeyList(kActions[i].id)) *list = keys[i];
    SetPad(kActions[i].id, pads[i]);
  }
  // Reached only when the document's bindings were kept; the fallback above returns with its own
  // error line.
  if (dropped > 0)
    Log::Error("Settings: " + std::to_string(dropped) +
               " key bindings in the settings file name a key another action already has; left out");
}

}  // namespace tb
