#include "app/viewer_scene.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/command_line.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/drawable.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {

namespace {

constexpr const char* kFighter = "skeletons/fighter.json";
constexpr const char* kHats = "skeletons/hat.json";
// The rate the game plays fighters at; the viewer's speeds are multiples of it.
constexpr float kFighterRate = 2.0f;

const std::vector<std::string> kBases = {
    "idle", "walk", "run", "jump_1", "jump_2", "jump_3", "jump_4", "attack_1", "attack_2", "attack_3", "attack_4",
    "air_kick_1", "air_kick_2", "air_kick_3", "power_1", "power_2", "power_3", "power_4", "power_5",
    "high_kick_1", "high_kick_2", "high_kick_3", "get_hit_1", "get_hit_2", "get_hit_3",
    "fall_1", "fall_2", "fall_3", "fall_5", "die"};
const std::vector<std::string> kPlain = {"skill_active", "skill_kame_1", "skill_kame_2", "skill_rasengan_1",
                                         "skill_rasengan_2", "throw"};

nlohmann::json ReadCatalogue(std::string_view path) {
  auto text = Resources::ReadText(path);
  if (!text) return nlohmann::json::array();
  auto j = nlohmann::json::parse(*text, nullptr, false);
  return j.is_array() ? j : nlohmann::json::array();
}

// A sky, the ground, and a soft shadow under the fighter.
class Backdrop final : public Drawable {
 public:
  void Draw(DrawContext& dc) override {
    Camera* cam = Camera::main();
    if (!cam) return;
    Rect view = cam->ViewRect();
    dc.DrawGradientRect({view.x, 0, view.w, view.yMax()}, Color::FromRgb(0x5B9BD5), Color::FromRgb(0xBFE3F2));
    dc.DrawRect({view.x, view.y, view.w, -view.y}, Color::FromRgb(0x6A9A4F));
    dc.DrawRect({view.x, -0.06f, view.w, 0.06f}, Color::FromRgb(0x86B865));
    Vector2 shadow[20];
    for (int i = 0; i < 20; ++i) {
      float a = 2 * Mathf::kPi * static_cast<float>(i) / 20;
      shadow[i] = {std::cos(a) * 0.55f, -0.02f + std::sin(a) * 0.08f};
    }
    dc.DrawPolygon(shadow, 20, {0, 0, 0, 0.18f});
  }
};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

// ---- the viewer ----------------------------------------------------------------------------

void SkeletonViewer::Awake() {
  // Bodies: the colours, then the sets, as the catalogues list them.
  for (const auto& c : ReadCatalogue("data/Color/colors.json"))
    if (c.contains("skinColor")) skins_.push_back(c["skinColor"].get<std::string>());
  for (const auto& s : ReadCatalogue("data/Skin/skins.json"))
    if (s.contains("name")) skins_.push_back(s["name"].get<std::string>());
  weapons_.push_back({"default", "", ""});
  for (const auto& w : ReadCatalogue("data/weapons.json")) {
    std::string skin = w.value("SkinName", "");
    if (!skin.empty()) weapons_.push_back({w.value("id", skin), skin, w.value("idleAnim", "")});
  }
  if (const SkeletonData* data = fighter_ ? fighter_->skeletonData() : nullptr) {
    // Without catalogues (or with skins they do not list), offer what the skeleton has.
    for (const auto& s : data->skins()) {
      const std::string& n = s->name();
      bool weaponSkin = std::any_of(weapons_.begin(), weapons_.end(), [&](const Weapon& w) { return w.skin == n; });
      if (n != "default" && !weaponSkin && std::find(skins_.begin(), skins_.end(), n) == skins_.end())
        skins_.push_back(n);
    }
    std::erase_if(skins_, [&](const std::string& n) { return !data->FindSkin(n); });
  }
  if (skins_.empty()) skins_.push_back("default");
  if (hatAnim_ && hatAnim_->skeletonData()) hatCount_ = static_cast<int>(hatAnim_->skeletonData()->animations().size());
  if (fighter_ && fighter_->valid()) {
    fighter_->state().SetEventListener([this](TrackEntry, const EventData& ev) {
      ++events_;
      lastEvent_ = ev.name;
      flash_ = 0.25f;
    });
    fighter_->state().SetCompleteListener([this](TrackEntry) { ++completions_; });
  }
  ListAnimations();
}

const std::string& SkeletonViewer::animation() const {
  static const std::string kNone;
  return anims_.empty() ? kNone : anims_[anim_];
}

std::vector<std::string> SkeletonViewer::AnimationsFor(size_t weapon) const {
  std::vector<std::string> out;
  const SkeletonData* data = fighter_ ? fighter_->skeletonData() : nullptr;
  if (!data) return out;
  const std::string& suffix = weapons_[weapon].suffix;
  for (const auto& b : kBases) {
    if (data->FindAnimation(b + suffix)) out.push_back(b + suffix);
    else if (data->FindAnimation(b)) out.push_back(b);
  }
  for (const auto& p : kPlain)
    if (data->FindAnimation(p)) out.push_back(p);
  return out;
}

void SkeletonViewer::ListAnimations() {
  // The move that plays now, without its weapon suffix, so a new weapon keeps the move.
  std::string base = animation();
  for (const auto& w : weapons_)
    if (!w.suffix.empty() && base.size() > w.suffix.size() &&
        base.compare(base.size() - w.suffix.size(), w.suffix.size(), w.suffix) == 0) {
      base.resize(base.size() - w.suffix.size());
      break;
    }
  anims_ = AnimationsFor(weapon_);
  anim_ = 0;
  const std::string composed = base + weapons_[weapon_].suffix;
  for (size_t i = 0; i < anims_.size(); ++i)
    if (anims_[i] == composed || anims_[i] == base) {
      anim_ = i;
      break;
    }
}

bool SkeletonViewer::Select(const ViewerSelection& s, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  // Everything is checked before anything changes.
  auto skin = std::find_if(skins_.begin(), skins_.end(), [&](const std::string& n) { return Lower(n) == Lower(s.skin); });
  if (skin == skins_.end()) return fail("no skin '" + s.skin + "'");
  size_t weapon = 0;
  if (!s.weapon.empty()) {
    auto w = std::find_if(weapons_.begin(), weapons_.end(),
                          [&](const Weapon& x) { return x.id == s.weapon || x.skin == s.weapon; });
    if (w == weapons_.end()) return fail("no weapon '" + s.weapon + "' (a weapon id or weapon skin name)");
    weapon = static_cast<size_t>(w - weapons_.begin());
  }
  if (s.hat >= hatCount_) return fail("no hat " + std::to_string(s.hat));
  std::vector<std::string> list = AnimationsFor(weapon);
  auto a = std::find(list.begin(), list.end(), s.anim + weapons_[weapon].suffix);
  if (a == list.end()) a = std::find(list.begin(), list.end(), s.anim);
  if (a == list.end()) {
    // Any other animation of the skeleton can still be watched.
    if (!fighter_->skeletonData() || !fighter_->skeletonData()->FindAnimation(s.anim))
      return fail("no animation '" + s.anim + "'");
    list.push_back(s.anim);
    a = list.end() - 1;
  }
  anim_ = static_cast<size_t>(a - list.begin());
  anims_ = std::move(list);
  skin_ = static_cast<size_t>(skin - skins_.begin());
  weapon_ = weapon;
  hat_ = s.hat;
  Dress();
  Play();
  return true;
}

void SkeletonViewer::Dress() {
  if (!fighter_) return;
  std::string_view parts[2] = {skins_[skin_], weapons_[weapon_].skin};
  fighter_->SetCombinedSkin("character-combined", std::span<const std::string_view>(parts, parts[1].empty() ? 1 : 2));
  fighter_->SetSlotsToSetupPose();
  if (hatAnim_) {
    hatAnim_->gameObject().SetActive(hat_ >= 0);
    if (hat_ >= 0) {
      char name[16];
      std::snprintf(name, sizeof name, "%02d", hat_);
      hatAnim_->SetAnimation(0, name, true);
    }
  }
}

void SkeletonViewer::Play() {
  if (!fighter_ || anims_.empty()) return;
  // Everything loops here, so a one-shot can be watched again and again.
  fighter_->SetAnimation(0, anims_[anim_], true);
  events_ = completions_ = 0;
}

void SkeletonViewer::StepSkin(int by) {
  const int n = static_cast<int>(skins_.size());
  skin_ = static_cast<size_t>(((static_cast<int>(skin_) + by) % n + n) % n);
  Dress();
}

void SkeletonViewer::StepWeapon(int by) {
  const int n = static_cast<int>(weapons_.size());
  weapon_ = static_cast<size_t>(((static_cast<int>(weapon_) + by) % n + n) % n);
  ListAnimations();
  Dress();
  Play();
}

void SkeletonViewer::StepAnimation(int by) {
  if (anims_.empty()) return;
  const int n = static_cast<int>(anims_.size());
  anim_ = static_cast<size_t>(((static_cast<int>(anim_) + by) % n + n) % n);
  Play();
}

void SkeletonViewer::StepHat(int by) {
  const int n = hatCount_ + 1;  // the extra step is "no hat"
  hat_ = ((hat_ + 1 + by) % n + n) % n - 1;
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
    hatAnim_->transform().SetLocalScale({-s.x, s.y, s.z});
  }
  if (Input::GetKeyDown(KeyCode::Space)) paused_ = !paused_;
  if (Input::GetKeyDown(KeyCode::Alpha1)) rate_ = 0.25f;
  if (Input::GetKeyDown(KeyCode::Alpha2)) rate_ = 1;
  if (Input::GetKeyDown(KeyCode::Alpha3)) rate_ = 2;
  if (Camera* cam = Camera::main()) {
    if (Input::GetKey(KeyCode::Z)) cam->orthographicSize = std::max(0.8f, cam->orthographicSize - 2 * Time::UnscaledDeltaTime());
    if (Input::GetKey(KeyCode::X)) cam->orthographicSize = std::min(14.0f, cam->orthographicSize + 2 * Time::UnscaledDeltaTime());
  }
  if (Input::GetKeyDown(KeyCode::Escape)) engine().RequestQuit();
  // Tab while paused: one frame forward.
  bool step = paused_ && Input::GetKeyDown(KeyCode::Tab);
  fighter_->SetTimeScale(paused_ && !step ? 0 : rate_ * kFighterRate);
  if (step) fighter_->SetTimeScale(kFighterRate / (60 * std::max(Time::DeltaTime(), 1e-4f)));
  hatAnim_->SetTimeScale(paused_ ? 0 : 1);
  flash_ = std::max(0.0f, flash_ - Time::DeltaTime());
}

void SkeletonViewer::LateUpdate() {
  Vector3 tip;
  if (hatAnim_ && fighter_->TryGetBoneWorldPosition("hat_tip", tip)) hatAnim_->transform().SetPosition({tip.x, tip.y, 0});
  ShowInfo();
}

void SkeletonViewer::ShowInfo() {
  if (!info_) return;
  const TrackEntry e = fighter_->GetCurrent();
  char line[512];
  // Times on screen at the game's rate, not the file's.
  std::snprintf(line, sizeof line, "%s  |  %s  |  %s  %.2f / %.2f s  |  hat %s  |  x%.2g%s  |  events %d  loops %d%s%s",
                skins_[skin_].c_str(), weapons_[weapon_].skin.empty() ? "bare hands" : weapons_[weapon_].skin.c_str(),
                animation().c_str(), e.animationTime() / kFighterRate,
                e.animation() ? e.animation()->duration() / kFighterRate : 0.0f,
                hat_ < 0 ? "none" : std::to_string(hat_).c_str(), rate_, paused_ ? " (paused)" : "", events_,
                completions_, flash_ > 0 ? "  " : "", flash_ > 0 ? lastEvent_.c_str() : "");
  info_->SetText(line);
}

// ---- building and running ------------------------------------------------------------------

SkeletonViewer& BuildViewerScene(Engine& engine, const ViewerSelection& start) {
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

  GameObject& viewerObject = engine.CreateObject("viewer");
  viewerObject.SetActive(false);
  auto& viewer = viewerObject.AddComponent<SkeletonViewer>();
  viewer.fighter_ = &fighter;
  viewer.hatAnim_ = &hat;
  viewer.info_ = &info;
  viewerObject.SetActive(true);  // Awake now, with its parts in place
  std::string why;
  if (!viewer.Select(start, &why)) {
    Log::Error("Viewer: " + why);
    viewer.Select({});
  }
  return viewer;
}

namespace {

ViewerSelection FromCommandLine(const CommandLine& cl) {
  ViewerSelection s;
  if (!cl.skin.empty()) s.skin = cl.skin;
  s.weapon = cl.weapon;
  if (!cl.anim.empty()) s.anim = cl.anim;
  s.hat = cl.hat;
  return s;
}

int Screenshot(Engine& engine, const CommandLine& cl) {
  std::string error;
  auto backend = SdlRenderBackend::Offscreen(cl.width, cl.height, &error);
  if (!backend) {
    std::fprintf(stderr, "tilebrawl: no offscreen renderer: %s\n", error.c_str());
    return 1;
  }
  Screen::SetSize(cl.width, cl.height);
  RenderSystem& render = engine.AddSystem<RenderSystem>(std::move(backend));
  SkeletonViewer& viewer = BuildViewerScene(engine, {});
  if (!viewer.Select(FromCommandLine(cl), &error)) {
    std::fprintf(stderr, "tilebrawl: viewer: %s\n", error.c_str());
    return 2;
  }
  const int frames = cl.frames < 0 ? 1 : std::max(1, cl.frames);
  engine.RunFrames(frames - 1);
  Bitmap picture;
  render.CaptureNextFrame(&picture);
  engine.RunFrames(1);
  if (!render.lastCaptureOk() || !picture.SavePng(cl.screenshot, &error)) {
    std::fprintf(stderr, "tilebrawl: cannot write %s: %s\n", cl.screenshot.c_str(), error.c_str());
    return 1;
  }
  Log::Info("Viewer: wrote " + cl.screenshot + " (" + viewer.skin() + ", " +
            (viewer.weapon().skin.empty() ? "bare hands" : viewer.weapon().skin) + ", " + viewer.animation() + ")");
  return 0;
}

// No window, no pixels: the scene runs its frames (checks and scripted runs).
int Headless(Engine& engine, const CommandLine& cl) {
  engine.AddSystem<InputSystem>();
  engine.AddSystem<RenderSystem>(std::make_unique<HeadlessRenderBackend>(cl.width, cl.height));
  SkeletonViewer& viewer = BuildViewerScene(engine, {});
  std::string error;
  if (!viewer.Select(FromCommandLine(cl), &error)) {
    std::fprintf(stderr, "tilebrawl: viewer: %s\n", error.c_str());
    return 2;
  }
  engine.RunFrames(cl.frames < 0 ? 60 : cl.frames);
  return 0;
}

int Windowed(Engine& engine, const CommandLine& cl) {
  WindowDef def;
  def.title = "Tilebrawl - skeleton viewer";
  def.width = cl.width;
  def.height = cl.height;
  def.fullScreen = cl.fullscreen;
  std::string error;
  auto window = SdlWindow::Create(def, &error);
  if (!window) {
    std::fprintf(stderr, "tilebrawl: no window: %s (try --screenshot FILE)\n", error.c_str());
    return 1;
  }
  auto backend = SdlRenderBackend::ForWindow(window->sdl(), false, &error);
  if (!backend) {
    std::fprintf(stderr, "tilebrawl: no renderer: %s\n", error.c_str());
    return 1;
  }
  auto source = std::make_unique<SdlInputSource>();
  source->window = window->sdl();
  source->onQuit = [&engine] { engine.RequestQuit(); };
  source->onToggleFullScreen = [&window] { window->SetFullScreen(!window->fullScreen()); };
  engine.AddSystem<InputSystem>(std::move(source));
  engine.AddSystem<RenderSystem>(std::move(backend));
  SkeletonViewer& viewer = BuildViewerScene(engine, {});
  if (!viewer.Select(FromCommandLine(cl), &error)) Log::Error("Viewer: " + error);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  while (!engine.quitRequested() && (cl.frames < 0 || frames < cl.frames)) {
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Frame(std::clamp(dt, 0.0f, 0.1f));
    ++frames;
    // The renderer waits for the display when it can; this keeps a software one near 60 fps.
    auto spent = Clock::now() - now;
    if (spent < std::chrono::milliseconds(15)) std::this_thread::sleep_for(std::chrono::milliseconds(15) - spent);
  }
  return 0;
}

}  // namespace

int RunViewer(const CommandLine& cl) {
  EngineDef def;
  def.headless = !cl.screenshot.empty() || cl.headless;
  def.seed = cl.seedGiven ? cl.seed : 1;
  Engine engine(std::move(def));
  Resources::SetRoot(cl.assetDir.empty() ? std::string(TILEBRAWL_ASSET_DIR) : cl.assetDir);
  if (!Skeletons::Load(kFighter) || !Skeletons::Load(kHats)) {
    std::fprintf(stderr, "tilebrawl: the viewer needs %s and %s\n", kFighter, kHats);
    return 1;
  }
  if (!cl.screenshot.empty()) return Screenshot(engine, cl);
  if (cl.headless) return Headless(engine, cl);
  return Windowed(engine, cl);
}

}  // namespace tb
