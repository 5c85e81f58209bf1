/*
 * Owns the player behind a skeleton component and carries it from loading to drawing. Initializing
 * builds a new player, and enabling hands it to the AnimationSystem, which advances it until it is
 * disabled. Drawing rebuilds the mesh from the current pose and issues its triangle runs
 * interleaved with its sprites. registered_ records that the system holds a pointer to the player.
 */
#include "platform/anim/skeleton_host.h"

#include "platform/anim/animation_system.h"
#include "platform/anim/skeleton_loader.h"
#include "platform/anim/skeleton_mesh.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/render/draw_context.h"
#include "platform/render/sprite.h"

namespace tb {

SkeletonHost::~SkeletonHost() {
  // The engine disables components before it destroys them; this covers a host dropped
  // some other way while still registered.
  if (registered_ && engine_)
    if (auto* sys = engine_->GetSystem<AnimationSystem>()) sys->Unregister(*player_);
}

bool SkeletonHost::HostInitialize(Component& self, std::string_view path) {
  const SkeletonData* data = Skeletons::Load(path);
  if (!data) return false;
  skeletonPath.assign(path);
  HostInitialize(self, *data);
  return true;
}

void SkeletonHost::HostInitialize(Component& self, const SkeletonData& data) {
  // The system holds a raw pointer to the old player, so it must let go before the assignment
  // below destroys that player.
  HostDisable(self);
  player_ = std::make_unique<SkeletonPlayer>(data);
  player_->timeScale = timeScale_;
  player_->unscaledTime = UsesUnscaledTime();
  player_->state.SetOwnerName(self.name());
  if (self.isActiveAndEnabled()) HostEnable(self);
}

void SkeletonHost::HostAwake(Component& self) {
  // A skeleton set from code before Awake wins over the editor data.
  if (player_ || skeletonPath.empty()) return;
  if (!HostInitialize(self, skeletonPath)) return;
  if (!initialSkin.empty()) SetSkin(initialSkin);
  if (!initialAnimation.empty()) SetAnimation(0, initialAnimation, initialLoop);
  player_->ApplyPose();
}

void SkeletonHost::HostEnable(Component& self) {
  if (!player_ || registered_) return;
  player_->unscaledTime = UsesUnscaledTime();
  engine_ = &self.engine();
  AnimationSystem::Of(*engine_).Register(*player_);
  registered_ = true;
}

void SkeletonHost::HostDisable(Component& self) {
  if (!player_ || !registered_) return;
  if (auto* sys = self.engine().GetSystem<AnimationSystem>()) sys->Unregister(*player_);
  registered_ = false;
}

TrackEntry SkeletonHost::SetAnimation(int track, std::string_view name, bool loop) {
  if (!player_) return {};
  return player_->state.SetAnimation(track, name, loop);
}

TrackEntry SkeletonHost::GetCurrent(int track) const {
  if (!player_) return {};
  return player_->state.GetCurrent(track);
}

void SkeletonHost::ClearTrack(int track) {
  if (player_) player_->state.ClearTrack(track);
}

bool SkeletonHost::SetSkin(std::string_view name) { return player_ && player_->skeleton.SetSkin(name); }

bool SkeletonHost::SetCombinedSkin(std::string_view name, std::span<const std::string_view> parts) {
  return player_ && player_->skeleton.SetCombinedSkin(name, parts);
}

void SkeletonHost::SetToSetupPose() {
  if (!player_) return;
  player_->skeleton.SetToSetupPose();
  // Drawing and bone lookups read the bones' skeleton-space transforms, which would otherwise
  // still show the old pose.
  player_->skeleton.UpdateWorldTransform();
}

void SkeletonHost::SetSlotsToSetupPose() {
  if (player_) player_->skeleton.SetSlotsToSetupPose();
}

void SkeletonHost::SetTimeScale(float scale) {
  // Outlives the player: a rate set before a skeleton exists is copied over in HostInitialize.
  timeScale_ = scale;
  if (player_) player_->timeScale = scale;
}

int SkeletonHost::FindBone(std::string_view name) const { return player_ ? player_->skeleton.FindBone(name) : -1; }

void SkeletonHost::HostPrepare(DrawContext& context, const Matrix2D& toSpace) {
  if (!player_) return;
  mesh_.Build(player_->skeleton, toSpace, Color::White(), context.pixelsPerUnit());
  mesh_.ReserveRoom();
}

void SkeletonHost::HostDraw(DrawContext& context, const Matrix2D& toSpace, Color tint) {
  if (!player_ || tint.a <= 0) return;
  SkeletonMesh& mesh = mesh_;
  mesh.Build(player_->skeleton, toSpace, tint, context.pixelsPerUnit());
  const auto& verts = mesh.vertices();
  const auto& idx = mesh.indices();
  const auto& runs = mesh.runs();
  const auto& regions = mesh.regions();
  size_t region = 0;
  // Taking the view out of the current transform leaves the model part, which each sprite's own
  // transform is multiplied onto.
  const Matrix2D model = regions.empty() ? Matrix2D{} : context.view().Inverse() * context.transform();
  // Draws the sprites due before the triangles at `index`. `region` carries on between calls, so a
  // sprite is visited once: with sprites at 0 and 30 and runs starting at 0 and 30, the first call
  // draws one and the second call the other.
  auto drawRegionsBefore = [&](size_t index) {
    for (; region < regions.size() && regions[region].firstIndex <= index; ++region) {
      const auto& r = regions[region];
      const Sprite* sprite = Sprites::Load(r.attachment->spritePath);
      if (!sprite) continue;
      context.SetModel(model * r.transform);
      // A unit square centred on the origin; r.transform already holds the region's size, rotation
      // and place.
      context.DrawSpriteRect(*sprite, {-0.5f, -0.5f, 1, 1}, r.color);
      context.SetModel(model);
    }
  };
  // One mesh per run, so the opaque ones can be filled without blending.
  for (size_t i = 0; i < runs.size(); ++i) {
    drawRegionsBefore(runs[i].firstIndex);
    // A run ends where the next one starts, the last at the end of the buffers. Its indices count
    // from its own first vertex, so the vertex pointer is shifted too.
    const size_t vEnd = i + 1 < runs.size() ? runs[i + 1].firstVertex : verts.size();
    const size_t iEnd = i + 1 < runs.size() ? runs[i + 1].firstIndex : idx.size();
    context.DrawTriangles(verts.data() + runs[i].firstVertex, static_cast<int>(vEnd - runs[i].firstVertex),
                          idx.data() + runs[i].firstIndex, static_cast<int>(iEnd - runs[i].firstIndex));
  }
  // Sprites that come after the last triangle, or with no triangles at all, are still waiting
  // here.
  drawRegionsBefore(idx.size());
}

}  // namespace tb
