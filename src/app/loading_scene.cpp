/*
 * Builds the loading screen out of plain UI pieces and hands the moving ones to a Spash component.
 * The backdrop, title and tagline stay as they are made here; the slider and the dots text are
 * passed to Spash by pointer, along with the menu scene's name and the progress callback. The
 * long-lived services are ensured at the end of the build.
 */
#include "app/loading_scene.h"

#include <utility>

#include "app/menu_scene.h"
#include "app/service_startup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "services/spash.h"

namespace tb {

void BuildLoadingScene(Engine& engine, const std::function<float()>& startupProgress) {
  Canvas& canvas = Ui::CreateCanvas(engine, "Loading");
  Transform& root = canvas.transform();
  // The menu's sky, darker at the ground, so the menu comes up on the same picture.
  Image& sky = Ui::CreateImage(root, "Sky", Ui::kCenter, {0, 0}, {1280, 720}, Color::FromRgb(0x5B8FD0));
  sky.rectTransform().Stretch();
  Image& ground = Ui::CreateImage(root, "Ground", Ui::kBottom, {0, 0}, {1280, 170}, Color::FromRgb(0x3E6A3A));
  // On a 720-high canvas the top inset of 550 leaves a band 170 high, the height given at
  // creation, while the width follows the canvas.
  ground.rectTransform().Stretch(0, 0, 0, 550);
  // Insets of 156 and 550 leave 720 - 156 - 550 = 14, a strip along the ground's top edge; made
  // after the ground so it is drawn over it.
  Ui::CreateImage(root, "Grass", Ui::kBottom, {0, 170}, {1280, 14}, Color::FromRgb(0x6BAF4F)).rectTransform().Stretch(0, 156, 0, 550);

  Text& title = Ui::CreateOutlinedText(root, "Title", Ui::kCenter, {0, 110}, {1000, 150}, 130,
                                       Color::FromRgb(0xFFE27A));
  title.SetText("TILEBRAWL");
  title.outlineColor = Color::FromRgb(0x1C2846);
  Text& tag = Ui::CreateOutlinedText(root, "Tagline", Ui::kCenter, {0, 20}, {1000, 50}, 34,
                                     Color::White());
  tag.SetText("Brawl on every tile");

  Slider& bar = Ui::CreateSlider(root, "Slider", Ui::kCenter, {0, -120}, {720, 34}, false);
  Text& label = Ui::CreateOutlinedText(root, "LoadingLabel", Ui::kCenter, {-12, -175}, {240, 50}, 34);
  label.SetText("Loading");
  Text& dots = Ui::CreateOutlinedText(root, "LoadingTxt", Ui::kCenter, {88, -175}, {60, 50}, 34);
  // Left-aligned so the text keeps its left edge beside the label when its length changes.
  dots.alignment = TextAnchor::MiddleLeft;

  GameObject& host = engine.CreateObject("Spash");
  Spash& spash = host.AddComponent<Spash>();
  spash.slider = &bar;
  spash.loadingTxt = &dots;
  spash.menuScene = kMenuScene;
  spash.startupProgress = startupProgress;
  EnsureLongLivedServices(engine);
}

void RegisterLoadingScene(Engine& engine, std::function<float()> startupProgress) {
  // The scene's builder owns the callback, so it outlives this call and serves every build of the
  // scene.
  engine.scenes().Register(kLoadingScene, [p = std::move(startupProgress)](Engine& e) { BuildLoadingScene(e, p); });
}

}  // namespace tb
