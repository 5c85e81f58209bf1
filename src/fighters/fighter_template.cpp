#include "fighters/fighter_template.h"

#include "fighters/char_ui.h"
#include "fighters/charge_glow.h"
#include "fighters/fighter_prefabs.h"
#include "fighters/ground_check.h"
#include "fighters/skill_effect.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb {
namespace FighterTemplate {
namespace {

// Canvas units; CharUI::kWidth is this at the plate's scale.
constexpr float kPlateWidth = 272;

Transform& Point(GameObject& parent, const char* name, Vector2 at) {
  GameObject& o = parent.engine().CreateObject(name, &parent.transform());
  o.transform().SetLocalPosition({at.x, at.y, 0});
  return o.transform();
}

}  // namespace

FighterParts BuildParts(GameObject& root) {
  Engine& engine = root.engine();
  FighterParts p;
  root.SetTag("Player");  // every fighter carries it: projectiles look for it
  root.SetLayer(PhysicsLayer::kFighter);

  auto& rb = root.AddComponent<Rigidbody2D>();
  rb.SetGravityScale(kGravityScale);
  rb.SetFreezeRotation(true);
  p.body = &rb;
  auto& box = root.AddComponent<BoxCollider2D>();
  box.SetSize({kBodyWidth, kBodyHeight});
  box.SetOffset({0, kBodyHeight / 2});
  box.SetFriction(0);  // no sticking to walls
  p.bodyCollider = &box;

  // The visual root: its x scale's sign is the facing (the art faces left at +1).
  GameObject& visual = engine.CreateObject("Visual", &root.transform());
  p.visual = &visual.transform();
  GameObject& skeleton = engine.CreateObject("Skeleton", &visual.transform());
  auto& anim = skeleton.AddComponent<SkeletonAnimation>();
  anim.skeletonPath = kSkeletonPath;
  anim.initialSkin = "Red";  // dressed by InitInfo; never drawn bare before that
  anim.SetTimeScale(2.0f);  // the fighters' normal playback rate
  p.skeleton = &anim;
  GameObject& hat = engine.CreateObject("Hat", &visual.transform());
  hat.transform().SetLocalPosition({0, 2.4f, -0.01f});
  auto& hatAnim = hat.AddComponent<SkeletonAnimation>();
  hatAnim.skeletonPath = kHatPath;
  p.hat = &hatAnim;

  // Points in front of the fighter are on its left while it faces left.
  // The blow's box (attackRange wide) centred here reaches a body whose centre stands
  // attackRange ahead, so what a bot judges in reach is what a swing hits.
  p.hitPoint = &Point(visual, "HitPoint", {-1.2f, 1.2f});
  p.swordPoint = &Point(visual, "SwordPoint", {-1.35f, 1.2f});
  p.beforePoint = &Point(visual, "BeforePoint", {-0.6f, 1.0f});
  p.kamePoint = &Point(visual, "KamePoint", {-0.9f, 1.45f});
  p.rasenganPoint = &Point(visual, "RasenganPoint", {0, 1.2f});
  p.attackRangeRoot = &Point(visual, "AttackRangeRoot", {0, 1.0f});

  // The feet probe that meets the die layer.
  GameObject& probe = engine.CreateObject("GroundCheck", &root.transform());
  probe.SetLayer(PhysicsLayer::kProbe);
  auto& feet = probe.AddComponent<CircleCollider2D>();
  feet.SetRadius(0.15f);
  feet.SetOffset({0, 0.1f});
  feet.SetTrigger(true);
  probe.AddComponent<GroundCheck>();
  p.groundProbe = &probe;

  // The skill's beam or blast, drawn over the fighters.
  GameObject& fx = engine.CreateObject("SkillEffect", &root.transform());
  auto& effect = fx.AddComponent<SkillEffect>();
  effect.SetSortingLayer("Effect");
  p.skillEffect = &effect;

  // The held heavy blow's meter and glow, and its release.
  GameObject& glow = engine.CreateObject("ChargeGlow", &root.transform());
  auto& charge = glow.AddComponent<ChargeGlow>();
  charge.SetSortingLayer("Effect");
  p.chargeGlow = &charge;

  // The plate: the name above, then the colour's mark and the flag beside the health bar, in a
  // small world-space canvas (125 canvas units to the world unit).
  GameObject& plate = engine.CreateObject("CharUI", &root.transform());
  plate.transform().SetLocalPosition({0, 2.75f, 0});
  plate.transform().SetLocalScale({0.008f, 0.008f, 1});
  auto& canvas = plate.AddComponent<Canvas>();
  canvas.renderMode = CanvasRenderMode::WorldSpace;
  // A world-space canvas is as big as its own rectangle (canvas units).
  auto& area = canvas.gameObject().AddComponent<RectTransform>();
  area.sizeDelta = {kPlateWidth, 80};
  area.pivot = {0.5f, 0};
  canvas.SetSortingLayer("UI");
  auto& ui = plate.AddComponent<CharUI>();
  Text& name = Ui::CreateText(plate.transform(), "Name", Ui::kTop, {0, 0}, {kPlateWidth, 40}, "", 34);
  name.outlineWidth = 3;
  Image& mark = Ui::CreateImage(plate.transform(), "Mark", Ui::kBottomLeft, {2, 2}, {40, 40});
  mark.gameObject().SetActive(false);  // shown once the fighter has its colour
  Image& flag = Ui::CreateImage(plate.transform(), "Flag", Ui::kBottomLeft, {46, 8}, {42, 28});
  Slider& hp = Ui::CreateSlider(plate.transform(), "Hp", Ui::kBottomRight, {-10, 14}, {170, 16}, false);
  hp.SetInteractable(false);
  ui.nameTxt = &name;
  ui.flagImg = &flag;
  ui.markImg = &mark;
  ui.hpSlider = &hp;
  p.plate = &ui;
  return p;
}

void Wire(Character& c, const FighterParts& p) {
  c.anim = p.skeleton;
  c.hatAnim = p.hat;
  c.childs = p.visual;
  c.hitPointTf = p.hitPoint;
  c.attackPointSwordTf = p.swordPoint;
  c.beforePointTf = p.beforePoint;
  c.attackPointKame = p.kamePoint;
  c.attackPointRasengan = p.rasenganPoint;
  c.attackRangeRoot = p.attackRangeRoot;
  c.mCollider2D = p.bodyCollider;
  c.playerUI = p.plate;
  c.characterLm = LayerMask::Of(PhysicsLayer::kFighter);
  c.groundLm = LayerMask::Of(PhysicsLayer::kGround) | LayerMask::Of(PhysicsLayer::kHazard);
  if (p.groundProbe)
    if (auto* probe = p.groundProbe->GetComponent<GroundCheck>()) probe->entity = &c;
  c.bulletPf = &FighterPrefabs::Bullet();
  c.skillEffect = p.skillEffect;
  if (p.chargeGlow) p.chargeGlow->owner = &c;
}

}  // namespace FighterTemplate
}  // namespace tb
