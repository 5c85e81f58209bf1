#include "app/required_data.h"

#include <optional>
#include <string_view>
#include <vector>

#include "match/arena_catalog.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/sdl_render_backend.h"
#include "platform/render/text_style.h"
#include "progression/catalogue_loader.h"

namespace tb {
namespace {

constexpr std::string_view kFighterSkeleton = "skeletons/fighter.json";

// Holds back what a check logs, so a refusal is one line; when the data loads, the lines
// (a broken arena left out, say) are passed on as they were.
class QuietCheck {
 public:
  std::string FirstError() const {
    for (const auto& line : capture_->lines())
      if (line.level == LogLevel::Error || line.level == LogLevel::Exception) return line.text;
    return {};
  }
  void PassOn() {
    std::vector<LogCapture::Line> lines = capture_->lines();
    capture_.reset();  // the console is back before the lines go out
    for (const auto& line : lines) Log::Write(line.level, line.text);
  }

 private:
  std::optional<LogCapture> capture_{std::in_place};
};

// "<file> does not load: <what>", without the file named twice.
std::string Named(std::string_view file, std::string detail) {
  const std::string prefix = std::string(file) + ": ";
  if (auto at = detail.find(prefix); at != std::string::npos) detail.erase(0, at + prefix.size());
  std::string line(file);
  line += " does not load";
  if (!detail.empty()) line += ": " + detail;
  return line;
}

}  // namespace

bool CheckRequiredData(std::string& why) {
  {
    QuietCheck quiet;
    if (!Skeletons::Load(kFighterSkeleton)) {
      why = Named(kFighterSkeleton, quiet.FirstError());
      return false;
    }
    quiet.PassOn();
  }
  {
    // Broken arenas are left out; the list is unusable when no arena is left to play.
    QuietCheck quiet;
    const auto problems = ArenaCatalog::Load();
    if (ArenaCatalog::arenas().empty()) {
      why = Named(ArenaCatalog::kListPath, problems.empty() ? "no arena to play" : problems.front());
      return false;
    }
    quiet.PassOn();
  }
  {
    // Only looked at here; the catalogue holder reads (and reports) the file again for use.
    QuietCheck quiet;
    if (CatalogueLoader::LoadItems().empty()) {
      const std::string error = quiet.FirstError();
      why = Named(CatalogueLoader::kItemsFile, error.empty() ? "it holds no pickup" : error);
      return false;
    }
  }
  for (std::string_view font : {Fonts::kRegular, Fonts::kBold}) {
    const auto file = Resources::Path(font);
    std::string error;
    if (file.empty() || !SdlRenderBackend::CanOpenFont(file.string(), &error)) {
      why = Named(font, error);
      return false;
    }
  }
  return true;
}

}  // namespace tb
