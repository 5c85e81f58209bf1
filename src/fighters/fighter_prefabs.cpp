/*
 * Builds the recipes for the objects a fighter sends out in a match: two projectiles and two
 * short-lived effects. Each function hands its template a callback that adds the components to a
 * bare root and links them to one another. What differs per use, such as target, damage or owner,
 * is left to the code that takes the object from the pool.
 */
#include "fighters/fighter_prefabs.h"

#include "fighters/bullet.h"
#include "fighters/bullet_weapon.h"
#include "fighters/hit_effect.h"
#include "fighters/hp_effect_view.h"
#include "fighters/shot_trail.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"

namespace tb::FighterPrefabs {

const Template& Bullet() {
  // A function static is built on the first call and keeps its address afterwards, which matters
  // because fighters store a pointer to this template as bulletPf.
  static const Template t("Fighters/Bullet", [](GameObject& root) {
    root.SetLayer(PhysicsLayer::kBullet);
    auto& rb = root.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    rb.SetFreezeRotation(true);
    // Asks the physics for continuous collision, so a fast, small body does not skip past a thin
    // target between two steps.
    rb.SetBullet(true);
    auto& shape = root.AddComponent<CircleCollider2D>();
    shape.SetRadius(0.15f);
    // A trigger reports what it touches without pushing it.
    shape.SetTrigger(true);
    auto& anim = root.AddComponent<SkeletonAnimation>();
    anim.skeletonPath = "skeletons/bullet.json";
    // The namespace is spelled out because plain Bullet here names the enclosing function.
    auto& bullet = root.AddComponent<tb::Bullet>();
    bullet.anim = &anim;
    bullet.speed = 22;
    auto& trail = root.AddComponent<ShotTrail>();
    trail.SetSortingLayer("Effect");
    trail.bullet = &bullet;
  });
  return t;
}

const Template& ThrownWeapon() {
  static const Template t("Fighters/ThrownWeapon", [](GameObject& root) {
    root.SetLayer(PhysicsLayer::kThrownWeapon);
    auto& rb = root.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0);
    rb.SetFreezeRotation(true);
    rb.SetBullet(true);
    // Unlike the gun's bullet this box is not a trigger, so it meets other bodies as a solid.
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize({0.7f, 0.4f});
    box.SetFriction(0);
    auto& sr = root.AddComponent<SpriteRenderer>();
    sr.SetSortingLayer("Effect");
    auto& weapon = root.AddComponent<BulletWeapon>();
    // The weapon gets the renderer because one template serves every thrown type, and no picture
    // is chosen here.
    weapon.spriteRenderer = &sr;
    weapon.speed = 16;
  });
  return t;
}

const Template& HitSpark() {
  static const Template t("Fighters/HitSpark", [](GameObject& root) {
    auto& fx = root.AddComponent<HitEffect>();
    fx.SetSortingLayer("Effect");
  });
  return t;
}

const Template& HpNumber() {
  static const Template t("Fighters/HpNumber", [](GameObject& root) {
    // Shrinks canvas units to world size: the 160 by 60 area below becomes 1.6 by 0.6 world units.
    root.transform().SetLocalScale({0.01f, 0.01f, 1});
    auto& canvas = root.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    // A world-space canvas is as big as its own rectangle (canvas units).
    auto& area = canvas.gameObject().AddComponent<RectTransform>();
    area.sizeDelta = {160, 60};
    area.pivot = {0.5f, 0.5f};
    canvas.SetSortingLayer("UI");
    canvas.SetSortingOrder(5);
    // Starts empty and as large as the canvas; the view below receives the pointer through which
    // the number is filled in.
    Text& text = Ui::CreateText(root.transform(), "Number", Ui::kCenter, {0, 0}, {160, 60}, "", 40);
    text.outlineWidth = 3;
    text.changing = true;
    auto& view = root.AddComponent<HpEffectView>();
    view.hpText = &text;
  });
  return t;
}

}  // namespace tb::FighterPrefabs
