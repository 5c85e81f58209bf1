// The scene context: one object per kind, gone with its scene object, taken out only by
// its own, and loud when a required one is missing.

#include <gtest/gtest.h>

#include "common/scene_context.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tb {
namespace {

class Peer final : public Component {};
// A kind looked up by an interface the component implements.
class Face {
 public:
  virtual ~Face() = default;
};
class WithFace final : public Component, public Face {};

TEST(SceneContextTest, OneOfAKindGoneWithItsObject) {
  Engine engine;
  Peer& first = engine.CreateObject("first").AddComponent<Peer>();
  Peer& second = engine.CreateObject("second").AddComponent<Peer>();
  WithFace& faced = engine.CreateObject("faced").AddComponent<WithFace>();
  SceneContext::Set(&first);
  SceneContext::Set<Face>(&faced, faced);
  EXPECT_EQ(SceneContext::Find<Peer>(), &first);
  EXPECT_EQ(SceneContext::Find<Face>(), static_cast<Face*>(&faced));

  SceneContext::Set(&second);  // the newer one of a kind replaces the older
  SceneContext::Clear(&first);  // which can no longer take it out
  EXPECT_EQ(SceneContext::Find<Peer>(), &second);

  // A scene change destroys the scene's objects: nothing of it is found afterwards.
  engine.Destroy(second.gameObject());
  engine.Destroy(faced.gameObject());
  engine.Frame(0.02f);
  EXPECT_EQ(SceneContext::Find<Peer>(), nullptr);
  EXPECT_EQ(SceneContext::Find<Face>(), nullptr);
}

#ifdef NDEBUG  // a debug build stops at the assertion instead
TEST(SceneContextTest, AMissingRequiredPeerIsReportedOnce) {
  LogCapture log;
  EXPECT_EQ(SceneContext::Require<Peer>("Peer", "the test"), nullptr);
  EXPECT_EQ(SceneContext::Require<Peer>("Peer", "the test"), nullptr);
  EXPECT_EQ(log.CountContaining("the test: the scene has no Peer"), 1);
}
#endif

}  // namespace
}  // namespace tb
