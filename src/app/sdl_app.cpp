#include "app/sdl_app.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>
#include <functional>

#include "app/loading_scene.h"
#include "app/required_data.h"
#include "app/service_startup.h"
#include "app/ui_demo_scene.h"
#include "common/config.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacing.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "platform/render/headless_render_backend.h"
#include "platform/render/render_system.h"
#include "platform/render/screen.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/sdl_window.h"
#include "platform/render/text_style.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/settings.h"
#include "platform/tween/tween_system.h"
#include "platform/ui/ui_system.h"

namespace tb {
namespace {

constexpr float kHeadlessDelta = 1.0f / 60.0f;

// Taken when the program is loaded, before main: the start-up trace says how long after it
// each scene came up.
const auto kProcessStart = std::chrono::steady_clock::now();

// Files every run reads; a folder without them is not the game's assets folder, and a game
// started on it would run empty. Whether they load is checked once the window is up
// (CheckRequiredData).
constexpr const char* kAssetLandmarks[] = {"maps/arenas.json", "data/items.json", "skeletons/fighter.json",
                                           "fonts/Lato-Regular.ttf"};

// An installed game's assets, where the install put them relative to its binary
// (../share/tilebrawl), so the game runs from any folder and any prefix; empty when the
// binary has none there (it runs from the build tree).
std::filesystem::path InstalledAssets() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  const std::filesystem::path root = (exe.parent_path() / TILEBRAWL_INSTALLED_ASSETS).lexically_normal();
  return std::filesystem::is_regular_file(root / kAssetLandmarks[0], ec) ? root : std::filesystem::path{};
}

// The assets folder and where the choice came from, for messages.
std::pair<std::filesystem::path, const char*> AssetRoot(const CommandLine& cl) {
  if (!cl.assetDir.empty()) return {cl.assetDir, "--assets"};
  if (const char* env = std::getenv("TILEBRAWL_ASSETS"); env && *env) return {env, "TILEBRAWL_ASSETS"};
  if (std::filesystem::path installed = InstalledAssets(); !installed.empty()) return {installed, "the installed game"};
  return {TILEBRAWL_ASSET_DIR, "the built-in assets path"};
}

bool CheckAssetRoot(const std::filesystem::path& root, const char* from, std::string& why) {
  std::error_code ec;
  std::string named = "the assets folder " + root.string() + " (from " + from + ")";
  if (!std::filesystem::is_directory(root, ec)) {
    why = named + (std::filesystem::exists(root, ec) ? " is not a folder" : " does not exist");
    return false;
  }
  for (const char* landmark : kAssetLandmarks) {
    if (!std::filesystem::is_regular_file(root / landmark, ec)) {
      why = named + " has no " + landmark + "; is it the game's assets folder?";
      return false;
    }
  }
  return true;
}

// The one place that decides the wait between two frames of a window. Without vsync
// (software drawing) it waits for the next slot of `pace.frameSeconds` (60 Hz; a frame cap
// sets it); a screen left alone waits longer, and an input event cuts that wait short.
void WaitForNextFrame(const FrameWaitInput& pace) {
  const double wait = FramePacing::FrameWait(pace);
  if (wait <= 0) return;
  if (FramePacing::Idle(pace))
    SdlWindow::WaitForEvent(wait);
  else
    std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// The player's window and pacing settings: size or full screen, vsync or a frame cap, each
// applied when it changed (a window the player resized keeps its size through a change of
// volume). The command line's --size and --fullscreen hold for the run they start. Returns
// how long a frame of the loop takes at least: with a working vsync a little under the
// display's period, as a backstop for drivers that say they wait and do not; else the cap
// (60 without vsync).
std::chrono::microseconds ApplyDisplaySettings(const PlayerSettings& p, const PlayerSettings* before,
                                               SdlWindow& window, SdlRenderBackend* renderer, const CommandLine& cl) {
  const bool first = before == nullptr;
  const bool resized = first || p.windowWidth != before->windowWidth || p.windowHeight != before->windowHeight;
  if (resized && !(first && cl.sizeGiven)) window.SetWindowedSize(p.windowWidth, p.windowHeight);
  const bool switched = first || p.fullScreen != before->fullScreen;
  if (switched && !(first && cl.fullscreen) && p.fullScreen != Screen::fullScreen())
    Screen::SetFullScreen(p.fullScreen);
  const bool vsync = p.frameCap == 0 && renderer && renderer->SetVSync(true);
  if (!vsync && renderer && (first || before->frameCap == 0)) renderer->SetVSync(false);
  const int perSecond = vsync ? window.refreshRate() : p.frameCap > 0 ? p.frameCap : 60;
  const auto period = std::chrono::microseconds(1000000 / std::max(1, perSecond));
  return vsync ? period * 9 / 10 : period;
}

}  // namespace

// The window the run opens with: the saved size and mode, so no frame is drawn at another
// one first. The settings are read quietly here: the profile reads them again a few frames
// later and reports a damaged file then. A run on a profile of its own (a replay, matches in
// a temporary folder) has no saved window. --size and --fullscreen win for the run.
WindowDef StartWindow(const CommandLine& cl) {
  WindowDef def;
  def.width = cl.width;
  def.height = cl.height;
  def.fullScreen = cl.fullscreen;
  if (!cl.replay.empty() || (cl.matches > 0 && cl.dataDir.empty())) return def;
  const std::filesystem::path folder = DataFolder::Resolve(cl.dataDir);
  if (folder.empty()) return def;
  std::error_code ec;
  const std::filesystem::path file = folder / Settings::kFileName;
  if (!std::filesystem::is_regular_file(file, ec)) return def;
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (!doc.is_object()) return def;
  const PlayerSettings saved = PlayerSettings::FromJson(doc);
  if (!cl.sizeGiven) {
    def.width = saved.windowWidth;
    def.height = saved.windowHeight;
  }
  if (!cl.fullscreen) def.fullScreen = saved.fullScreen;
  return def;
}

int RunApp(const CommandLine& cl, const SceneRegistrar& registerScenes, std::string_view firstScene,
           const FrameDriver& driveFrame) {
  auto [assetRoot, assetsFrom] = AssetRoot(cl);
  std::string assetError;
  if (!CheckAssetRoot(assetRoot, assetsFrom, assetError)) {
    std::fprintf(stderr, "tilebrawl: %s\n", assetError.c_str());
    return 1;
  }
  Resources::SetRoot(assetRoot);
  // The time zone is read now, not by the first local time an event asks for mid-match.
  tzset();
  // Every playing scene needs the fighter, the largest file the game parses, and a match's
  // screens the chest: parse them on workers while the window opens and the first scene is built.
  Skeletons::Prefetch({"skeletons/fighter.json", "skeletons/hat.json", "skeletons/chest.json"});
  const bool offscreen = !cl.screenshot.empty();
  const bool windowed = !cl.headless && !offscreen;

  // A window first: the engine's systems draw into it and read its events.
  std::unique_ptr<SdlWindow> window;
  bool startFullScreen = cl.fullscreen;
  if (windowed) {
    std::string error;
    const WindowDef def = StartWindow(cl);
    startFullScreen = def.fullScreen;
    window = SdlWindow::Create(def, &error);
    if (!window) {
      std::fprintf(stderr, "tilebrawl: cannot open a window (%s); try --headless or --screenshot\n", error.c_str());
      return 1;
    }
  }

  EngineDef def;
  def.headless = !windowed;  // fixed frame time and a simulated clock off screen
  def.seed = cl.seedGiven ? cl.seed : (windowed ? static_cast<uint64_t>(std::time(nullptr)) : 1);
  // A replay sets the wall clock to the recorded one frame by frame.
  if (!cl.replay.empty()) def.clock = std::make_unique<ManualClock>();
  Engine engine(std::move(def));
  // Start-of-run settings read the engine's clock: simulated in headless runs.
  Config::Reset(engine.clock());

  std::unique_ptr<InputSource> source;
  if (windowed) {
    auto sdl = std::make_unique<SdlInputSource>();
    sdl->window = window->sdl();
    if (cl.padKeys && !sdl->AttachKeypadGamepad())
      Log::Error("tilebrawl: no virtual gamepad for --pad-keys");
    sdl->onQuit = [&engine] { engine.RequestQuit(); };
    sdl->onToggleFullScreen = [] {
      // Remembered like the settings screen's switch.
      if (SettingsStore* store = SettingsStore::Current())
        store->Change([](PlayerSettings& p) { p.fullScreen = !Screen::fullScreen(); });
      else
        Screen::SetFullScreen(!Screen::fullScreen());
    };
    source = std::move(sdl);
    Screen::SetFullScreenHandler([w = window.get()](bool on) { return w->SetFullScreen(on); });
    Screen::SetFullScreen(startFullScreen);
  }
  engine.AddSystem<InputSystem>(std::move(source));
  engine.AddSystem<UiSystem>();
  engine.AddSystem<TweenSystem>();
  engine.AddSystem<AudioSystem>(windowed ? AudioSystem::OpenDeviceOrHeadless()
                                         : std::make_unique<HeadlessAudioBackend>());

  std::unique_ptr<RenderBackend> backend;
  SdlRenderBackend* windowRenderer = nullptr;
  std::string error;
  if (windowed) {
    auto sdl = SdlRenderBackend::ForWindow(window->sdl(), false, &error);
    windowRenderer = sdl.get();
    backend = std::move(sdl);
  } else if (offscreen) {
    backend = SdlRenderBackend::Offscreen(cl.width, cl.height, &error);
  } else {
    backend = std::make_unique<HeadlessRenderBackend>(cl.width, cl.height);
  }
  if (!backend) {
    std::fprintf(stderr, "tilebrawl: cannot draw (%s)\n", error.c_str());
    return 1;
  }
  Screen::SetSize(backend->outputSize().x, backend->outputSize().y);
  RenderSystem& render = engine.AddSystem<RenderSystem>(std::move(backend));
  render.SetDrawing(windowed || offscreen);  // a headless run shows nothing

  // A replay runs its own frames; everything else the frame the loop measured.
  auto frame = [&](float delta) {
    if (driveFrame)
      driveFrame(engine, delta);
    else
      engine.Frame(delta);
  };
  engine.scenes().Register("ui-demo", BuildUiDemoScene);
  std::string scene = cl.scene.empty() ? std::string(firstScene) : cl.scene;

  // A normal start draws its loading screen first and reads the game's data between the
  // frames that follow, one step a frame, the bar following; a scene asked for by name is
  // built on data read beforehand, as tools and tests expect.
  std::vector<std::function<bool()>> startup;
  size_t startupDone = 0;
  int startupStatus = 0;
  startup.push_back([&] {
    // Damaged data is refused before any scene plays on it (the fighter skeleton has been
    // parsing on its worker meanwhile).
    std::string dataError;
    if (CheckRequiredData(dataError)) return true;
    std::fprintf(stderr, "tilebrawl: %s\n", dataError.c_str());
    startupStatus = 1;
    return false;
  });
  startup.push_back([&] {
    if (registerScenes && !registerScenes(engine)) {
      startupStatus = 2;
      return false;
    }
    if (!engine.scenes().Has(scene)) {
      std::fprintf(stderr, "tilebrawl: unknown scene '%s'\n", scene.c_str());
      startupStatus = 2;
      return false;
    }
    return true;
  });
  // The hat is read by every fighter preview; reading it here keeps the menu's first frame short.
  startup.push_back([] {
    Skeletons::Load("skeletons/hat.json");  // a broken hat is reported by its users
    return true;
  });
  startup.push_back([&engine] {
    EnsureLongLivedServices(engine);
    // The long-lived services start the country lookup here, once the profile is open.
    return true;
  });
  auto startupStep = [&] {
    if (startupDone >= startup.size() || startupStatus) return;
    if (!startup[startupDone++]()) {
      if (!startupStatus) startupStatus = 1;
      engine.RequestQuit();
    }
  };
  RegisterLoadingScene(engine, [&] { return static_cast<float>(startupDone) / static_cast<float>(startup.size()); });
  const bool staged = scene == kLoadingScene;
  if (staged) {
    engine.scenes().LoadScene(scene);
    engine.Frame(0);  // the loading screen, before anything heavy is read
  } else {
    while (startupDone < startup.size() && !startupStatus) startupStep();
    if (startupStatus) return startupStatus;
    engine.scenes().LoadScene(scene);
  }

  if (offscreen) {
    const int frames = std::max(1, cl.frames);
    Bitmap picture;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
      if (i == frames - 1) render.CaptureNextFrame(&picture);
      frame(kHeadlessDelta);
      startupStep();
    }
    if (startupStatus) return startupStatus;
    std::string why;
    if (!render.lastCaptureOk() || !picture.SavePng(cl.screenshot, &why)) {
      std::fprintf(stderr, "tilebrawl: could not write %s (%s)\n", cl.screenshot.c_str(), why.c_str());
      return 1;
    }
    Log::Info("tilebrawl: wrote " + cl.screenshot + " after " + std::to_string(frames) + " frames");
    return 0;
  }
  if (!windowed) {
    // Matches in a row run until the series has them all (it stops the engine).
    int frames = cl.frames >= 0 ? cl.frames : cl.matches > 0 || !cl.replay.empty() ? std::numeric_limits<int>::max() : 60;
    int ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
      frame(kHeadlessDelta);
      startupStep();
    }
    if (startupStatus) return startupStatus;
    Log::Info("tilebrawl: ran " + std::to_string(ran) + " frames");
    return 0;
  }

  Log::Debug(std::string("tilebrawl: drawing with ") + render.backend().name());
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto lastInput = last;
  const InputSystem* input = engine.GetSystem<InputSystem>();
  // Without vsync (software drawing) the loop still waits for the next slot of its cap.
  auto slot = std::chrono::microseconds(16667);
  // The settings come with the profile, a few frames into the loading screen.
  SettingsStore* displayStore = nullptr;
  int displayListener = 0;
  auto followDisplaySettings = [&] {
    SettingsStore* store = SettingsStore::Current();
    if (!store || store == displayStore) return;
    displayStore = store;
    displayListener = store->Listen([&, last = std::optional<PlayerSettings>()](const PlayerSettings& p) mutable {
      slot = ApplyDisplaySettings(p, last ? &*last : nullptr, *window, windowRenderer, cl);
      last = p;
    });
  };
  int shownScene = -1;
  for (int n = 0; !engine.quitRequested() && (cl.frames < 0 || n < cl.frames); ++n) {
    auto now = Clock::now();
    float delta = std::chrono::duration<float>(now - last).count();
    last = now;
    frame(delta);
    if (input && input->polledCount() > 0) lastInput = now;
    startupStep();
    followDisplaySettings();
    if (const SceneInfo& active = engine.scenes().activeScene(); active.id != shownScene) {
      shownScene = active.id;
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kProcessStart).count();
      Log::Debug("tilebrawl: scene " + active.name + " drawn " + std::to_string(ms) + " ms after start");
    }
    const auto done = Clock::now();
    FrameWaitInput pace;
    pace.frameSeconds = std::chrono::duration<double>(slot).count();
    pace.spentSeconds = std::chrono::duration<double>(done - now).count();
    pace.sinceInputSeconds = std::chrono::duration<double>(done - lastInput).count();
    FramePacing::IdlePace(pace);
    WaitForNextFrame(pace);
  }
  if (displayStore && displayStore == SettingsStore::Current()) {
    displayStore->Unlisten(displayListener);
    // A window the player dragged to a size of their own opens at it next time.
    if (!cl.sizeGiven && !Screen::fullScreen()) {
      int w = 0, h = 0;
      window->GetSize(w, h);
      displayStore->Change([w, h](PlayerSettings& p) {
        p.windowWidth = w;
        p.windowHeight = h;
      });
    }
  }
  Screen::SetFullScreenHandler(nullptr);
  return startupStatus;
}

}  // namespace tb
