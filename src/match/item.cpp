/*
 * Builds the pickup objects and runs each one from its drop to its return to the pool. One builder
 * makes every kind; Init then gives the instance its kind, picture, coin value and gravity, so it
 * has to run after each take from the pool. As the collider is a trigger, contact does not stop a
 * fall: Update looks for ground underneath and halts the body itself. Touching a "Die" object, or
 * a direct call to DestroyItem, takes the pickup out of the match.
 */
#include "match/item.h"

#include <map>
#include <memory>
#include <string>

#include "common/object_pool.h"
#include "match/game_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "progression/game_data.h"
#include "progression/item_util.h"

namespace tb {
namespace {

void BuildPickup(GameObject& root) {
  root.SetTag("Item");
  root.SetLayer(PhysicsLayer::kPickup);
  root.transform().SetLocalScale({Item::kScale, Item::kScale, 1});
  auto& rb = root.AddComponent<Rigidbody2D>();
  rb.SetFreezeRotation(true);
  rb.SetGravityScale(0.1f);
  auto& box = root.AddComponent<BoxCollider2D>();
  box.SetSize({0.8f, 0.8f});
  box.SetTrigger(true);
  GameObject& picture = root.engine().CreateObject("Picture", &root.transform());
  auto& sr = picture.AddComponent<SpriteRenderer>();
  sr.SetSortingLayer("Item");

  // The advertisement hint above the pickup, in a small world-space canvas.
  GameObject& hint = root.engine().CreateObject("AdHint", &root.transform());
  hint.transform().SetLocalPosition({0, 0.9f, 0});
  // At this scale the 240 by 60 canvas covers 2.4 by 0.6 world units.
  hint.transform().SetLocalScale({0.01f, 0.01f, 1});
  auto& canvas = hint.AddComponent<Canvas>();
  canvas.renderMode = CanvasRenderMode::WorldSpace;
  // A world-space canvas is as big as its own rectangle (canvas units).
  auto& area = canvas.gameObject().AddComponent<RectTransform>();
  area.sizeDelta = {240, 60};
  area.pivot = {0.5f, 0.5f};
  canvas.SetSortingLayer("UI");
  Text& text = Ui::CreateText(hint.transform(), "Text", Ui::kCenter, {0, 0}, {240, 60}, "Ad not ready", 26);
  text.outlineWidth = 2;

  auto& item = root.AddComponent<Item>();
  item.mCollider2D = &box;
  item.mRb2D = &rb;
  item.spriteRenderer = &sr;
  item.adText = &text;
}

}  // namespace

// The static map is filled on the first call and kept until the program ends, so returned pointers
// stay valid and each kind has a single template.
const Template* Item::TemplateFor(ItemType type) {
  // Every kind at once, so the names resolve through Template::Find as well.
  static const std::map<ItemType, std::unique_ptr<Template>> templates = [] {
    std::map<ItemType, std::unique_ptr<Template>> made;
    for (ItemType t : EnumValues<ItemType>())
      if (t != ItemType::None) made[t] = std::make_unique<Template>("Items/" + std::string(EnumName(t)), BuildPickup);
    return made;
  }();
  auto it = templates.find(type);
  return it == templates.end() ? nullptr : it->second.get();
}

void Item::Awake() {
  if (!mCollider2D) mCollider2D = GetComponent<BoxCollider2D>();
  if (!mRb2D) mRb2D = GetComponent<Rigidbody2D>();
  if (adText) adText->gameObject().SetActive(false);
  // Room for eight hits up front, so the ray cast in Update rarely has to allocate.
  hits_.reserve(8);
}

void Item::Init(ItemType _itemType, float gravity) {
  if (mRb2D) {
    mRb2D->SetGravityScale(gravity);
    // A pickup the pool hands out again starts at rest, as a new one does, not with the
    // speed of its last fall.
    mRb2D->SetVelocity({0, 0});
  }
  if (mCollider2D) mCollider2D->SetTrigger(true);
  isLive = true;
  isIdle = false;
  itemType = _itemType;
  if (GameData::instance) {
    if (const ItemSprite* info = GameData::instance->GetItemInfo(itemType)) {
      if (spriteRenderer) spriteRenderer->sprite = info->sp;
      CoinValue = info->coin;
    }
  }
  // This has to come after the gravity set above, which it overrides: for these kinds the caller's
  // value is ignored.
  if (ItemUtil::IsWeaponAd(itemType)) {
    // Advertisement weapons hang where they are placed.
    transform().SetLocalScale({1, 1, 1});
    if (mRb2D) {
      mRb2D->SetGravityScale(0);
      mRb2D->SetVelocity({0, 0});
    }
  }
}

// Once landed, a pickup casts no more rays until Init or DestroyItem clears isIdle. The 0.8 high
// box reaches 0.4 below its centre, so with the 0.05 ray ground is noticed up to about 0.45 under
// the centre.
void Item::Update() {
  if (isIdle || !mRb2D || !mCollider2D) return;
  Rect b = mCollider2D->bounds();
  Vector2 from{transform().position().x, b.y};
  // The ray takes in all layers, so the tags below decide what counts as a landing.
  Physics2D::RaycastAll(from, Vector2::Down(), 0.05f, Physics2D::kAllLayers, hits_);
  for (const RaycastHit2D& hit : hits_) {
    GameObject& o = hit.collider->gameObject();
    if (o.CompareTag("Ground") || o.CompareTag("Lava") || o.CompareTag("Trap")) {
      isIdle = true;
      mRb2D->SetGravityScale(0);
      mRb2D->SetVelocity({0, 0});
      break;
    }
  }
}

void Item::OnTriggerEnter2D(Collider2D& other) {
  GameObject& o = other.gameObject();
  if (o.CompareTag("Die") && !o.CompareTag("Ground") && !o.CompareTag("Trap")) DestroyItem();
}

// The match lists drop the pickup before it is released, so they do not keep one that waits in the
// pool. The hint is hidden here because the same object may be handed out again. Without a pool
// the object is only switched off.
void Item::DestroyItem() {
  isLive = false;
  isIdle = false;
  if (adText) adText->gameObject().SetActive(false);
  if (GameManager::instance()) GameManager::instance()->RemoveItem(this);
  if (ObjectPool::Instance)
    ObjectPool::Instance->ReleaseObject(gameObject());
  else
    gameObject().SetActive(false);
}

namespace {
Routine HideLater(Text* text) {
  co_await WaitSeconds(1.0f);
  text->gameObject().SetActive(false);
}
}  // namespace

void Item::ShowText() {
  if (!adText) return;
  adText->gameObject().SetActive(true);
  // The earlier timer must go first: shown at 0 s and again at 0.6 s, the hint would otherwise
  // vanish at 1.0 s instead of 1.6 s.
  StopRoutine(textRoutine_);
  textRoutine_ = StartRoutine(HideLater(adText));
}

}  // namespace tb
