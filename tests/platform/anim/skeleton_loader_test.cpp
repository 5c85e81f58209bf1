// Loading skeleton JSON: what a good file gives, and one clear refusal for each kind of bad
// file.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/anim/skeleton_loader.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "support/temp_dir.h"
#include "tiny_skeleton.h"

namespace tb {
namespace {

// Tests loading at two levels: parsing text directly, and the process-wide cache that reads files.
// A good skeleton is checked through the indices that tie its bones, slots, skins and attachments
// together, and small documents put together by Doc and SkinWith are each refused for one problem.
// The cache tests write files to a temporary directory and point the resource root at it. Root and
// cache are shared by the whole process, so these tests clear the cache at both ends and put the
// old root back.
TEST(SkeletonLoader, ReadsBonesSlotsSkinsAndAnimations) {
  auto data = test::LoadTiny();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name(), "tiny");
  ASSERT_EQ(data->bones().size(), 3u);
  // Parents are stored as indices into the bone list, the same numbers that FindBone returns.
  EXPECT_EQ(data->bones()[2].parent, data->FindBone("arm"));
  EXPECT_FLOAT_EQ(data->bones()[1].x, 1);

  // Slots keep file order (the draw order); both limb slots share one outline group.
  ASSERT_EQ(data->slots().size(), 3u);
  EXPECT_EQ(data->slots()[0].name, "arm");
  EXPECT_EQ(data->slots()[0].group, data->slots()[1].group);
  EXPECT_GE(data->slots()[0].group, 0);
  // A group of -1 means the slot belongs to none, just as an attachment of -1 below means the slot
  // starts empty.
  EXPECT_EQ(data->slots()[2].group, -1);
  EXPECT_EQ(data->slots()[0].attachment, data->FindAttachmentName("limb"));
  EXPECT_EQ(data->slots()[2].attachment, -1);

  const Skin* red = data->FindSkin("Red");
  ASSERT_TRUE(red);
  // Attachments are looked up by slot index and name index together, so one name can stand for
  // different attachments in different slots.
  const Attachment* limb = red->GetAttachment(data->FindSlot("arm"), data->FindAttachmentName("limb"));
  ASSERT_TRUE(limb);
  EXPECT_EQ(limb->type, AttachmentType::Segment);
  EXPECT_EQ(limb->color, Color::FromRgb(0xff0000));
  EXPECT_TRUE(limb->hasOutline());

  const Attachment* blade = data->FindSkin("sword")->GetAttachment(data->FindSlot("weapon"),
                                                                   data->FindAttachmentName("blade"));
  ASSERT_TRUE(blade);
  EXPECT_EQ(blade->triangles.size(), 3u);  // one triangle

  EXPECT_FLOAT_EQ(data->FindAnimation("swing")->duration(), 1);  // its last key
  EXPECT_FLOAT_EQ(data->FindAnimation("hold")->duration(), 0.5f);  // explicit
  EXPECT_EQ(data->FindAnimation("nope"), nullptr);
  EXPECT_EQ(data->FindEvent("step"), 1);
}

// A minimal valid skeleton around the part under test.
std::string Doc(const std::string& bones, const std::string& slots = "[]", const std::string& rest = "") {
  // The comma before the extra members is added only when there are some, so callers pass them
  // without a leading one. Doc(kRoot) gives {"bones": [{"name": "root"}], "slots": []}.
  return "{\"bones\": " + bones + ", \"slots\": " + slots + (rest.empty() ? "" : ", " + rest) + "}";
}

const std::string kRoot = R"([{"name": "root"}])";
// This slot asks for attachment "a", so a document using it is valid only if a skin supplies that
// attachment. On its own it serves as the case where none does.
const std::string kSlot = R"([{"name": "s", "bone": "root", "attachment": "a"}])";
// Wraps one attachment as "a" for slot "s" in the default skin. The result is a bare "skins"
// member, made to be passed as Doc's last argument, and the three closing braces match the three
// opened here.
std::string SkinWith(const std::string& attachment) {
  return R"("skins": {"default": {"s": {"a": )" + attachment + "}}}";
}
// Lets the animation cases satisfy the slot's need for an attachment, so that the refusal comes
// from the animation. Their text is appended to it and therefore starts with its own comma.
const std::string kGoodSkin = SkinWith(R"({"type": "circle", "radius": 1})");

TEST(SkeletonLoader, RefusesBadFilesWithOneMessageNamingFileAndProblem) {
  // Each case pairs a document with a fragment of the expected message. The fragment is searched
  // for anywhere in the error, so it need not repeat the file name or the full wording.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\"bones\": [", "not valid JSON"},
      {Doc(R"([{"name": "root", "x": 1e400}])"), "not valid JSON: number overflow parsing '1e400'"},
      {"[1, 2]", "expected an object"},
      {R"({"slots": []})", "missing \"bones\""},
      {Doc("[]"), "at least one bone"},
      {Doc(R"([{"name": "root"}, {"name": "arm", "parent": "leg"}])"), "bone 'arm': parent 'leg' is not a bone defined before it"},
      {Doc(R"([{"name": "root"}, {"name": "root", "parent": "root"}])"), "bone 'root': defined twice"},
      {Doc(R"([{"name": "root"}, {"name": "other"}])"), "bone 'other': only the first bone may have no parent"},
      {Doc(R"([{"name": "root", "x": "far"}])"), "bone 'root'.x: expected a number"},
      {Doc(kRoot, R"([{"name": "s", "bone": "tail"}])"), "slot 's': unknown bone 'tail'"},
      {Doc(kRoot, R"([{"name": "s", "bone": "root", "color": "ff00"}])"), "colour 'ff00' is not RRGGBB or RRGGBBAA"},
      {Doc(kRoot, R"([{"name": "s", "bone": "root", "color": "gg0000"}])"), "is not hexadecimal"},
      {Doc(kRoot, kSlot), "no skin has an attachment 'a' for slot 's'"},
      {Doc(kRoot, kSlot, SkinWith(R"({"type": "blob"})")), "unknown attachment type 'blob'"},
      {Doc(kRoot, kSlot, SkinWith(R"({"type": "segment", "x2": 1, "width": 0})")), "width must be positive"},
      {Doc(kRoot, kSlot, SkinWith(R"({"type": "circle"})")), "missing \"radius\""},
      {Doc(kRoot, kSlot, SkinWith(R"({"type": "polygon", "points": [0, 0, 1, 1, 1, 0, 0, 1]})")), "crosses itself"},
      {Doc(kRoot, kSlot, SkinWith(R"({"type": "polygon", "points": [0, 0, 1, 1]})")), "at least three points"},
      {Doc(kRoot, kSlot, R"("skins": {"default": {"ghost": {}}})"), "unknown slot 'ghost'"},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"bones": {"leg": {"rotate": [[0, 1]]}}}})"),
       "animation 'a': timeline for unknown bone 'leg'"},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"bones": {"root": {"rotate": [[0, 1], [0.5, 2], [0.5, 3]]}}}})"),
       "rotate[2]: key times must increase"},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"bones": {"root": {"spin": [[0, 1]]}}}})"),
       "unknown bone timeline 'spin'"},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"bones": {"root": {"rotate": [[0, 1, [1.5, 0, 0, 1]], [1, 0]]}}}})"),
       "curve x values must lie in [0, 1]"},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"bones": {"root": {"translate": [[0, 1]]}}}})"),
       "a key is [time, value, curve]"},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"events": [[0.1, "shoot"]]}})"),
       "event 'shoot' is not declared in \"events\""},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"slots": {"s": {"attachment": [[0, "b"]]}}}})"),
       "no skin has an attachment 'b' for slot 's'"},
      {Doc(kRoot, kSlot, kGoodSkin + R"(, "animations": {"a": {"duration": 0.5, "bones": {"root": {"rotate": [[0, 0], [1, 9]]}}}})"),
       "ends before its last key"},
  };
  for (const auto& [json, expected] : cases) {
    SkeletonLoadResult r = SkeletonLoader::Parse(json, "skeletons/bad.json");
    EXPECT_FALSE(r.data) << json;
    // Searching backwards from position 0 can match only at the very start, so this requires the
    // message to begin with the path given to Parse.
    EXPECT_EQ(r.error.rfind("skeletons/bad.json: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(expected), std::string::npos) << "for " << json << "\n got: " << r.error;
    // A message without line breaks stays a single line when it is logged.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
  }
}

TEST(SkeletonLoader, CacheReportsAMissingOrBrokenAssetOnceAndGivesNull) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "skeletons");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before anything loads it.
  std::ofstream(dir / "skeletons" / "broken.json") << R"({"bones": [{"name": "root"}], "slots": [{"name": "s"}]})";
  auto oldRoot = Resources::Root();
  Resources::SetRoot(dir.path());
  // Results kept from earlier tests would hide what the new root holds, so the cache is emptied
  // before the first load.
  Skeletons::ClearCache();
  {
    LogCapture log;
    EXPECT_EQ(Skeletons::Load("skeletons/broken.json"), nullptr);
    EXPECT_EQ(Skeletons::Load("skeletons/broken.json"), nullptr);
    EXPECT_EQ(Skeletons::Load("skeletons/absent.json"), nullptr);
    // Three loads give two errors, one for each bad path: the second load of the broken file
    // returns null again without another message.
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.CountContaining("skeletons/broken.json: slot 's': missing \"bone\""), 1);
    EXPECT_EQ(log.CountContaining("skeletons/absent.json: cannot be read"), 1);
  }
  std::ofstream(dir / "skeletons" / "good.json") << test::kTinySkeleton;
  const SkeletonData* good = Skeletons::Load("skeletons/good.json");
  ASSERT_TRUE(good);
  EXPECT_EQ(Skeletons::Load("skeletons/good.json"), good);  // one copy for the process
  // The cache is emptied before the old root returns, so later tests cannot be given data loaded
  // from this directory. The pointer obtained above is not used after this.
  Skeletons::ClearCache();
  Resources::SetRoot(oldRoot);
}

// A prefetched file reaches the cache through Load exactly as a direct load would: the same
// data, the same single error line for a broken one.
TEST(SkeletonLoader, PrefetchedFilesLoadLikeDirectOnes) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "skeletons");
  std::ofstream(dir / "skeletons" / "good.json") << test::kTinySkeleton;
  std::ofstream(dir / "skeletons" / "broken.json") << "{";
  auto oldRoot = Resources::Root();
  Resources::SetRoot(dir.path());
  Skeletons::ClearCache();
  {
    LogCapture log;
    // The good file is listed twice on purpose: a repeated path must do no harm. Nothing is
    // checked until Load is called, since that is where prefetched results are handed over.
    Skeletons::Prefetch({"skeletons/good.json", "skeletons/broken.json", "skeletons/good.json"});
    const SkeletonData* good = Skeletons::Load("skeletons/good.json");
    ASSERT_TRUE(good);
    EXPECT_FALSE(good->bones().empty());
    Skeletons::Prefetch({"skeletons/good.json"});  // cached already: no second parse
    EXPECT_EQ(Skeletons::Load("skeletons/good.json"), good);
    EXPECT_EQ(Skeletons::Load("skeletons/broken.json"), nullptr);
    EXPECT_EQ(Skeletons::Load("skeletons/broken.json"), nullptr);
    // One prefetch and two loads of the broken file must leave one line between them, so the count
    // covers the whole block.
    EXPECT_EQ(log.CountContaining("skeletons/broken.json"), 1);
  }
  Skeletons::Prefetch({"skeletons/unused.json"});  // never loaded: clearing waits for it
  // Because of that wait, no read is still under way when the root changes and the temporary
  // directory goes out of scope.
  Skeletons::ClearCache();
  Resources::SetRoot(oldRoot);
}

}  // namespace
}  // namespace tb
