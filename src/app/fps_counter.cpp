#include "app/fps_counter.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {
namespace {
constexpr double kWindowSeconds = 0.5;
constexpr int kSorting = 1000;  // over every screen
}  // namespace

void FpsCounter::SetShown(bool shown) {
  shown_ = shown;
  if (GameObject* o = object_.Get()) o->SetActive(shown);
  frames_ = 0;
  since_ = Time::UnscaledTime();
}

void FpsCounter::OnFrameEnd() {
  if (!shown_) return;
  if (!object_.Get()) {
    // Made on first need and kept across scenes.
    Canvas& canvas = Ui::CreateCanvas(engine_, "FpsCounter", kSorting);
    engine_.DontDestroyOnLoad(canvas.gameObject());
    // Bottom middle: between the HUD's controls and under every screen's buttons.
    text_ = &Ui::CreateOutlinedText(canvas.transform(), "Fps", Ui::kBottom, {0, 4}, {160, 28}, 20,
                                    Color::FromRgb(0xA3E635));
    text_->raycastTarget = false;
    text_->SetText("-- FPS");
    object_ = &canvas.gameObject();
  }
  ++frames_;
  const double now = Time::UnscaledTime();
  if (now - since_ < kWindowSeconds) return;
  fps_ = static_cast<int>(std::lround(frames_ / (now - since_)));
  frames_ = 0;
  since_ = now;
  if (text_) text_->SetText(std::to_string(fps_) + " FPS");
}

}  // namespace tb
