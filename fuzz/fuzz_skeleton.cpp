// Skeleton files, then a pose of every animation the loader accepted.
#include "fuzz_support.h"
#include "platform/anim/animation.h"
#include "platform/anim/skeleton.h"
#include "platform/anim/skeleton_data.h"
#include "platform/anim/skeleton_loader.h"

// Parses the input as a skeleton and, when that succeeds, applies its skins and poses its
// animations to exercise the code behind the loader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  tb::SkeletonLoadResult r = tb::SkeletonLoader::Parse(tb::fuzz::Text(data, size), "skeletons/fuzz.json");
  // Exactly one of data and error text must be set.
  TB_FUZZ_CHECK((r.data != nullptr) != !r.error.empty());
  if (!r.data) return 0;
  tb::Skeleton skeleton(*r.data);
  for (const auto& skin : r.data->skins()) skeleton.SetSkin(skin.get());
  for (const auto& anim : r.data->animations()) {
    // Starts from the setup pose so that nothing the previous animation left behind carries over.
    skeleton.SetToSetupPose();
    for (float t : {0.0f, anim->duration() * 0.5f, anim->duration()}) {
      anim->Apply(skeleton.setupPose(), skeleton.pose(), t);
      skeleton.UpdateWorldTransform();
    }
  }
  return 0;
}
