/*
 * Turns names from the command line into indices over what the loaded skeletons really offer, then
 * shows that choice and steps through the rest. ViewerChoices::Load gathers the lists, Resolve
 * checks a selection against them and yields a Pick, and the viewer keeps both as its state. A
 * step moves one index of the Pick with wrap-around, then reapplies it through Dress for the
 * looks, Play for the motion, or both. Each Update sets the time scales from the pause and speed
 * keys; LateUpdate then puts the hat on the head and refreshes the caption. BuildViewerScene must
 * fill in the component's pointers, choices and pick before it calls Dress and Play.
 */
#include "app/viewer_scene.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {

namespace {

constexpr const char* kFighter = "skeletons/fighter.json";
constexpr const char* kHats = "skeletons/hat.json";
// The rate the game plays fighters at; the viewer's speeds are multiples of it.
constexpr float kFighterRate = 2.0f;

// Moves that may exist once per weapon: AnimationsFor looks for name plus weapon suffix first,
// then the bare name. The order here is the order the arrow keys step through.
const std::vector<std::string> kBases = {
    "idle", "walk", "run", "jump_1", "jump_2", "jump_3", "jump_4", "attack_1", "attack_2", "attack_3", "attack_4",
    "air_kick_1", "air_kick_2", "air_kick_3", "power_1", "power_2", "power_3", "power_4", "power_5",
    "high_kick_1", "high_kick_2", "high_kick_3", "get_hit_1", "get_hit_2", "get_hit_3",
    "fall_1", "fall_2", "fall_3", "fall_5", "die"};
// Looked up by exactly these names, with no weapon suffix, and offered after the moves above.
const std::vector<std::string> kPlain = {"skill_active", "skill_kame_1", "skill_kame_2", "skill_rasengan_1",
                                         "skill_rasengan_2", "throw"};

// The entries of a catalogue list; an empty list when the file is missing or not a list.
// Moved out, never copied: a copy recurses once per level of nesting.
nlohmann::json ReadCatalogue(std::string_view path) {
  auto text = Resources::ReadText(path);
  if (!text) return nlohmann::json::array();
  // Exceptions are off: bad JSON gives a discarded value, which is no array, so the next check
  // covers it too.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_array()) return nlohmann::json::array();
  return j;
}

// A text field of a catalogue entry; nullopt when absent. A field of another type, or an
// entry that is no record, is reported once and read as absent.
std::optional<std::string> CatalogueText(const nlohmann::json& entry, const char* key, std::string_view path,
                                         size_t index) {
  // Counts entries from 1. A lambda, so the text is built only when there is something to report.
  auto where = [&] { return "Viewer: " + std::string(path) + " entry " + std::to_string(index + 1); };
  if (!entry.is_object()) {
    Log::Error(where() + " is not a record; skipped");
    return std::nullopt;
  }
  auto it = entry.find(key);
  if (it == entry.end()) return std::nullopt;
  if (!it->is_string()) {
    Log::Error(where() + ": \"" + key + "\" is not a text; skipped");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// A sky, the ground, and a soft shadow under the fighter.
class Backdrop final : public Drawable {
 public:
  void Draw(DrawContext& dc) override {
    Camera* cam = Camera::main();
    if (!cam) return;
    Rect view = cam->ViewRect();
    // The ground line is y = 0. For a view from y = -0.5 to 2.9 the sky is 2.9 high and the ground
    // below it 0.5.
    dc.DrawGradientRect({view.x, 0, view.w, view.yMax()}, Color::FromRgb(0x5B9BD5), Color::FromRgb(0xBFE3F2));
    dc.DrawRect({view.x, view.y, view.w, -view.y}, Color::FromRgb(0x6A9A4F));
    dc.DrawRect({view.x, -0.06f, view.w, 0.06f}, Color::FromRgb(0x86B865));
    Vector2 shadow[20];
    for (int i = 0; i < 20; ++i) {
      float a = 2 * Mathf::kPi * static_cast<float>(i) / 20;
      // An ellipse of radii 0.55 and 0.08 centred just under the ground line: i = 0 gives (0.55,
      // -0.02), i = 5 gives (0, 0.06).
      shadow[i] = {std::cos(a) * 0.55f, -0.02f + std::sin(a) * 0.08f};
    }
    dc.DrawPolygon(shadow, 20, {0, 0, 0, 0.18f});
  }
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// ---- what can be shown ---------------------------------------------------------------------

ViewerChoices ViewerChoices::Load() {
  ViewerChoices c;
  c.fighter = Skeletons::Load(kFighter);
  // Each animation of the hat skeleton counts as one hat; Dress picks one by its two-digit number.
  if (const SkeletonData* hats = Skeletons::Load(kHats)) c.hatCount = static_cast<int>(hats->animations().size());
  // Bodies: the colours, then the sets, as the catalogues list them.
  auto texts = [](std::string_view path, const char* key, auto&& use) {
    // Initialised with "=": braces could wrap the array in a second, one-element array.
    const nlohmann::json list = ReadCatalogue(path);
    for (size_t i = 0; i < list.size(); ++i)
      if (auto text = CatalogueText(list[i], key, path, i)) use(list[i], *text, i);
  };
  texts("data/Color/colors.json", "skinColor", [&](const auto&, const std::string& n, size_t) { c.skins.push_back(n); });
  texts("data/Skin/skins.json", "name", [&](const auto&, const std::string& n, size_t) { c.skins.push_back(n); });
  // Bare hands stay at index 0, the default of Pick::weapon. The empty skin marks them and keeps
  // them through the filter below, so the weapon list is never empty.
  c.weapons.push_back({"default", "", ""});
  constexpr std::string_view kWeapons = "data/weapons.json";
  texts(kWeapons, "SkinName", [&](const nlohmann::json& w, const std::string& skin, size_t i) {
    // An empty skin name would pass for bare hands, so such an entry is left out.
    if (skin.empty()) return;
    auto id = CatalogueText(w, "id", kWeapons, i);
    auto idle = CatalogueText(w, "idleAnim", kWeapons, i);
    // Without an id the weapon goes by its skin name. "idleAnim" serves as the suffix for every
    // move, not just idle: a value of "_x" makes "walk_x". Without it the weapon uses the plain
    // moves.
    c.weapons.push_back({id.value_or(skin), skin, idle.value_or("")});
  });
  if (c.fighter) {
    // Body skins the catalogues do not list are offered too; names the skeleton lacks are not.
    for (const auto& s : c.fighter->skins()) {
      const std::string& n = s->name();
      bool weaponSkin = std::any_of(c.weapons.begin(), c.weapons.end(), [&](const Weapon& w) { return w.skin == n; });
      if (n != "default" && !weaponSkin && std::find(c.skins.begin(), c.skins.end(), n) == c.skins.end())
        c.skins.push_back(n);
    }
    std::erase_if(c.skins, [&](const std::string& n) { return !c.fighter->FindSkin(n); });
    std::erase_if(c.weapons, [&](const Weapon& w) { return !w.skin.empty() && !c.fighter->FindSkin(w.skin); });
  }
  return c;
}

// `weapon` must be a valid index into weapons. The fallback is per move, so a weapon with only
// some versions gets a mix: with suffix "_x", "idle_x" where it exists but plain "run" where
// "run_x" does not.
std::vector<std::string> ViewerChoices::AnimationsFor(size_t weapon) const {
  std::vector<std::string> out;
  if (!fighter) return out;
  const std::string& suffix = weapons[weapon].suffix;
  for (const auto& b : kBases) {
    if (fighter->FindAnimation(b + suffix)) out.push_back(b + suffix);
    else if (fighter->FindAnimation(b)) out.push_back(b);
  }
  for (const auto& p : kPlain)
    if (fighter->FindAnimation(p)) out.push_back(p);
  return out;
}

// Works on a local Pick and writes `out` only at the very end, so a failure leaves the caller's
// Pick as it was. `error` may be null.
bool ViewerChoices::Resolve(const ViewerSelection& s, Pick& out, std::string* error) const {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!fighter) return fail(std::string("no fighter skeleton (") + kFighter + ")");
  // Skins match in any letter case ("blue" finds "Blue"); weapon and animation names must match
  // exactly.
  auto skin = std::find_if(skins.begin(), skins.end(), [&](const std::string& n) { return Lower(n) == Lower(s.skin); });
  if (skin == skins.end()) return fail("no skin '" + s.skin + "'");
  Pick p;
  p.skin = static_cast<size_t>(skin - skins.begin());
  if (!s.weapon.empty()) {
    auto w = std::find_if(weapons.begin(), weapons.end(),
                          [&](const Weapon& x) { return x.id == s.weapon || x.skin == s.weapon; });
    if (w == weapons.end()) return fail("no weapon '" + s.weapon + "' (a weapon id or weapon skin name)");
    p.weapon = static_cast<size_t>(w - weapons.begin());
  }
  // With 3 hats, -1 to 2 are accepted.
  if (s.hat < -1 || s.hat >= hatCount) return fail("no hat " + std::to_string(s.hat));
  p.hat = s.hat;
  p.animations = AnimationsFor(p.weapon);
  // The weapon's version wins over the plain name. The second search finds skills, moves without a
  // version, and names given with their suffix already on.
  auto a = std::find(p.animations.begin(), p.animations.end(), s.anim + weapons[p.weapon].suffix);
  if (a == p.animations.end()) a = std::find(p.animations.begin(), p.animations.end(), s.anim);
  if (a == p.animations.end()) {
    // Any other animation of the skeleton can still be watched.
    if (!fighter->FindAnimation(s.anim)) return fail("no animation '" + s.anim + "'");
    // Added to this Pick alone; StepWeapon rebuilds the list and drops it.
    p.animations.push_back(s.anim);
    // push_back may move the storage, so the iterator is taken afresh.
    a = p.animations.end() - 1;
  }
  p.anim = static_cast<size_t>(a - p.animations.begin());
  out = std::move(p);
  return true;
}

// ---- the viewer ----------------------------------------------------------------------------

const std::string& SkeletonViewer::animation() const {
  // The result is a reference, so the empty case needs a string that outlives the call.
  static const std::string kNone;
  return pick_.animations.empty() ? kNone : pick_.animations[pick_.anim];
}

bool SkeletonViewer::Select(const ViewerSelection& s, std::string* error) {
  ViewerChoices::Pick p;
  if (!choices_.Resolve(s, p, error)) return false;
  pick_ = std::move(p);
  Dress();
  Play();
  return true;
}

void SkeletonViewer::Dress() {
  std::string_view parts[2] = {skin(), weapon().skin};
  // One combined skin from body and weapon; for bare hands the span is cut to the body alone, so
  // no empty name is passed.
  fighter_->SetCombinedSkin("character-combined", std::span<const std::string_view>(parts, parts[1].empty() ? 1 : 2));
  // Comes after the skin change, so the slots are reset with the new combined skin in place.
  fighter_->SetSlotsToSetupPose();
  hatAnim_->gameObject().SetActive(pick_.hat >= 0);
  if (pick_.hat >= 0) {
    char name[16];
    // Hat 3 plays the animation "03".
    std::snprintf(name, sizeof name, "%02d", pick_.hat);
    hatAnim_->SetAnimation(0, name, true);
  }
}

void SkeletonViewer::Play() {
  if (pick_.animations.empty()) return;
  // Everything loops here, so a one-shot can be watched again and again.
  fighter_->SetAnimation(0, animation(), true);
  // Zeroed after SetAnimation, so anything the listeners count during that call is dropped as
  // well.
  events_ = completions_ = 0;
}

namespace {
// The remainder of a negative number is negative in C++, hence the second "+ n) % n": index 0, by
// -1, count 5 gives -1, then 4. `count` must not be 0; StepAnimation returns early on an empty
// list for this reason.
size_t Wrap(size_t index, int by, size_t count) {
  const int n = static_cast<int>(count);
  return static_cast<size_t>(((static_cast<int>(index) + by) % n + n) % n);
}
}  // namespace

// Does not call Play, so the event and loop counts carry on.
void SkeletonViewer::StepSkin(int by) {
  pick_.skin = Wrap(pick_.skin, by, choices_.skins.size());
  Dress();
}

void SkeletonViewer::StepWeapon(int by) {
  // The same move in the new weapon's version.
  std::string base = animation();
  // Taken before pick_.weapon changes, while weapon() is still the old one. `base` is a copy
  // because the list it came from is replaced below.
  const std::string& old = weapon().suffix;
  // From suffix "_x" to "_y", "walk_x" is cut to "walk" and then sought as "walk_y" or "walk". A
  // name without the old suffix is kept whole.
  if (!old.empty() && base.size() > old.size() && base.compare(base.size() - old.size(), old.size(), old) == 0)
    base.resize(base.size() - old.size());
  pick_.weapon = Wrap(pick_.weapon, by, choices_.weapons.size());
  pick_.animations = choices_.AnimationsFor(pick_.weapon);
  // Stays at the first animation when the new weapon offers neither name.
  pick_.anim = 0;
  const std::string composed = base + weapon().suffix;
  for (size_t i = 0; i < pick_.animations.size(); ++i)
    if (pick_.animations[i] == composed || pick_.animations[i] == base) {
      pick_.anim = i;
      break;
    }
  Dress();
  Play();
}

void SkeletonViewer::StepAnimation(int by) {
  if (pick_.animations.empty()) return;
  pick_.anim = Wrap(pick_.anim, by, pick_.animations.size());
  Play();
}

void SkeletonViewer::StepHat(int by) {
  // One step more than there are hats: "no hat".
  pick_.hat = static_cast<int>(Wrap(static_cast<size_t>(pick_.hat + 1), by, static_cast<size_t>(choices_.hatCount + 1))) - 1;
  Dress();
}

void SkeletonViewer::Update() {
  if (Input::GetKeyDown(KeyCode::RightArrow)) StepAnimation(1);
  if (Input::GetKeyDown(KeyCode::LeftArrow)) StepAnimation(-1);
  if (Input::GetKeyDown(KeyCode::DownArrow)) StepSkin(1);
  if (Input::GetKeyDown(KeyCode::UpArrow)) StepSkin(-1);
  if (Input::GetKeyDown(KeyCode::E)) StepWeapon(1);
  if (Input::GetKeyDown(KeyCode::Q)) StepWeapon(-1);
  if (Input::GetKeyDown(KeyCode::H)) StepHat(1);
  if (Input::GetKeyDown(KeyCode::G)) StepHat(-1);
  if (Input::GetKeyDown(KeyCode::F)) {
    Vector3 s = fighter_->transform().localScale();
    fighter_->transform().SetLocalScale({-s.x, s.y, s.z});
    // Takes the fighter's mirrored scale rather than flipping its own, so the two cannot end up
    // facing apart.
    hatAnim_->transform().SetLocalScale({-s.x, s.y, s.z});
  }
  if (Input::GetKeyDown(KeyCode::Space)) paused_ = !paused_;
  if (Input::GetKeyDown(KeyCode::Alpha1)) rate_ = 0.25f;
  if (Input::GetKeyDown(KeyCode::Alpha2)) rate_ = 1;
  if (Input::GetKeyDown(KeyCode::Alpha3)) rate_ = 2;
  if (Camera* cam = Camera::main()) {
    // Unscaled time, so the game's time scale does not affect zooming. Holding a key for half a
    // second changes the size by 1, within 0.8 to 14.
    const float zoom = 2 * Time::UnscaledDeltaTime();
    if (Input::GetKey(KeyCode::Z)) cam->orthographicSize = std::max(0.8f, cam->orthographicSize - zoom);
    if (Input::GetKey(KeyCode::X)) cam->orthographicSize = std::min(14.0f, cam->orthographicSize + zoom);
  }
  if (Input::GetKeyDown(KeyCode::Escape)) engine().RequestQuit();
  // Tab while paused: one frame forward.
  const bool step = paused_ && Input::GetKeyDown(KeyCode::Tab);
  // Set anew every frame, which is what ends a single step: the next Update puts the scale back to
  // 0.
  fighter_->SetTimeScale(paused_ && !step ? 0 : rate_ * kFighterRate);
  // Divides by the frame time so that a step covers 1/60 s at the game's rate, whatever the real
  // frame took or speed is chosen: a 0.01 s frame gives a scale of 3.33, which is 1/30 s of the
  // file. The floor prevents division by zero.
  if (step) fighter_->SetTimeScale(kFighterRate / (60 * std::max(Time::DeltaTime(), 1e-4f)));
  hatAnim_->SetTimeScale(paused_ ? 0 : 1);
  flash_ = std::max(0.0f, flash_ - Time::DeltaTime());
}

void SkeletonViewer::LateUpdate() {
  Vector3 tip;
  // If the bone is not found, the hat stays where it was.
  if (fighter_->TryGetBoneWorldPosition("hat_tip", tip)) hatAnim_->transform().SetPosition({tip.x, tip.y, 0});
  ShowInfo();
}

void SkeletonViewer::ShowInfo() {
  if (!info_) return;
  // The entry may hold no animation; the duration then shows as 0. File times are halved for
  // display, so 1.0 s in the file reads 0.50.
  const TrackEntry e = fighter_->GetCurrent();
  char hat[16] = "none";
  if (pick_.hat >= 0) std::snprintf(hat, sizeof hat, "%02d", pick_.hat);
  char line[512];
  // Times on screen at the game's rate, not the file's.
  std::snprintf(line, sizeof line, "%s  |  %s  |  %s  %.2f / %.2f s  |  hat %s  |  x%.2g%s  |  events %d  loops %d%s%s",
                skin().c_str(), weapon().skin.empty() ? "bare hands" : weapon().skin.c_str(), animation().c_str(),
                e.animationTime() / kFighterRate, e.animation() ? e.animation()->duration() / kFighterRate : 0.0f, hat,
                rate_, paused_ ? " (paused)" : "", events_, completions_, flash_ > 0 ? "  " : "",
                flash_ > 0 ? lastEvent_.c_str() : "");
  info_->SetText(line);
}

// ---- building ------------------------------------------------------------------------------

SkeletonViewer* BuildViewerScene(Engine& engine, const ViewerSelection& start) {
  ViewerChoices choices = ViewerChoices::Load();
  ViewerChoices::Pick pick;
  std::string why;
  if (!Skeletons::Load(kHats)) why = std::string("no hat skeleton (") + kHats + ")";
  else if (!choices.Resolve(start, pick, &why)) {}
  // An empty `why` means every check passed. Nothing has been created yet, so a refusal leaves the
  // scene untouched.
  if (!why.empty()) {
    Log::Error("Viewer: " + why);
    return nullptr;
  }

  GameObject& camObject = engine.CreateObject("Main Camera");
  camObject.SetTag("MainCamera");
  camObject.transform().SetPosition({0, 1.2f, 0});
  Camera& cam = camObject.AddComponent<Camera>();
  cam.orthographicSize = 1.7f;

  GameObject& backdrop = engine.CreateObject("backdrop");
  backdrop.AddComponent<Backdrop>().SetSortingLayer("Background");

  GameObject& fighterObject = engine.CreateObject("fighter");
  auto& fighter = fighterObject.AddComponent<SkeletonAnimation>();
  fighter.SetSortingLayer("Character");
  fighter.Initialize(kFighter);
  GameObject& hatObject = engine.CreateObject("hat");
  auto& hat = hatObject.AddComponent<SkeletonAnimation>();
  hat.SetSortingLayer("Character");
  // Same layer as the fighter, one order higher, so the hat is drawn over the head.
  hat.SetSortingOrder(1);
  hat.Initialize(kHats);

  Canvas& canvas = Ui::CreateCanvas(engine, "captions");
  Text& info = Ui::CreateText(canvas.transform(), "info", Ui::kTop, {0, -14}, {1240, 44}, "", 26, Color::White());
  info.outlineWidth = 2;
  info.outlineColor = Color::FromRgb(0x1B2A40);
  Text& help = Ui::CreateText(canvas.transform(), "help", Ui::kBottom, {0, 12}, {1240, 36},
                              "Left/Right animation   Up/Down skin   Q/E weapon   G/H hat   F face   Space pause   "
                              "Tab step   1/2/3 speed   Z/X zoom   Esc quit",
                              20, Color::FromRgb(0xF2F6FC));
  help.outlineWidth = 1.5f;
  help.outlineColor = Color::FromRgb(0x1B2A40);

  auto& viewer = engine.CreateObject("viewer").AddComponent<SkeletonViewer>();
  viewer.fighter_ = &fighter;
  viewer.hatAnim_ = &hat;
  viewer.info_ = &info;
  viewer.choices_ = std::move(choices);
  viewer.pick_ = std::move(pick);
  // Both listeners hold the viewer by reference, so it must live as long as the fighter can still
  // call them.
  fighter.state().SetEventListener([&viewer](TrackEntry, const EventData& ev) {
    ++viewer.events_;
    viewer.lastEvent_ = ev.name;
    viewer.flash_ = 0.25f;
  });
  fighter.state().SetCompleteListener([&viewer](TrackEntry) { ++viewer.completions_; });
  // Only now are the pointers, choices and pick in place that Dress and Play use without checking.
  viewer.Dress();
  viewer.Play();
  return &viewer;
}

void RegisterViewerScene(Engine& engine, const CommandLine& cl) {
  ViewerSelection start;
  // An empty skin or animation keeps the default ("Blue", "idle"). The weapon is copied even when
  // empty, since that means bare hands.
  if (!cl.skin.empty()) start.skin = cl.skin;
  start.weapon = cl.weapon;
  if (!cl.anim.empty()) start.anim = cl.anim;
  start.hat = cl.hat;
  if (cl.scene == "viewer") {
    // Checked now, before the first frame, so a picture of the wrong thing is never written.
    ViewerChoices::Pick pick;
    std::string why;
    if (!ViewerChoices::Load().Resolve(start, pick, &why)) {
      Log::Error("Viewer: " + why);
      engine.RequestQuit();
    }
  }
  // `start` is captured by value because the callback runs after this function has returned. The
  // scene is registered even when the check above failed.
  engine.scenes().Register("viewer", [start](Engine& e) {
    // Also catches what the early check does not look at, such as a missing hat skeleton.
    if (!BuildViewerScene(e, start)) e.RequestQuit();
  });
}

}  // namespace tb
