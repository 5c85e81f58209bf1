// The yardstick for a whole headless match: raw Box2D stepping what a match simulates (a
// 60-box arena with 8 sensors, four fixed-rotation fighters with feet and front probes, at
// gravity scale 10, 8/3 iterations) and nothing else. Timed from outside beside the game:
//   raw_match STEPS DT       e.g. raw_match 3000 0.02 for a minute of game time
#include <box2d/box2d.h>

#include <cstdio>
#include <cstdlib>

namespace {

class Counting final : public b2ContactListener {
 public:
  void BeginContact(b2Contact*) override { ++count; }
  void EndContact(b2Contact*) override { ++count; }
  long count = 0;
};

void AddBox(b2Body* body, b2Vec2 center, b2Vec2 size, bool sensor, uint16 category, uint16 mask) {
  b2PolygonShape box;
  box.SetAsBox(size.x / 2, size.y / 2, center, 0);
  b2FixtureDef def;
  def.shape = &box;
  def.density = 1;
  def.friction = 0;
  def.isSensor = sensor;
  def.filter.categoryBits = category;
  def.filter.maskBits = mask;
  body->CreateFixture(&def);
}

}  // namespace

int main(int argc, char** argv) {
  const int steps = argc > 1 ? std::atoi(argv[1]) : 3000;
  const float dt = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 0.02f;
  constexpr uint16 kGround = 1, kFighter = 2, kProbe = 4, kHazard = 8;
  b2World world(b2Vec2(0, -9.81f));
  Counting listener;
  world.SetContactListener(&listener);
  b2BodyDef arenaDef;
  b2Body* arena = world.CreateBody(&arenaDef);
  // A floor of 36 tiles, two walls of 6 and three ledges of 4: 60 boxes.
  for (int i = 0; i < 36; ++i) AddBox(arena, b2Vec2(i - 18.0f + 0.5f, 0.5f), b2Vec2(1, 1), false, kGround, kFighter | kProbe);
  for (int i = 0; i < 6; ++i) {
    AddBox(arena, b2Vec2(-18.5f, 1.5f + i), b2Vec2(1, 1), false, kGround, kFighter | kProbe);
    AddBox(arena, b2Vec2(18.5f, 1.5f + i), b2Vec2(1, 1), false, kGround, kFighter | kProbe);
  }
  for (int l = 0; l < 3; ++l)
    for (int i = 0; i < 4; ++i)
      AddBox(arena, b2Vec2(-10.0f + 10.0f * l + i, 4.5f + (l % 2) * 2.0f), b2Vec2(1, 1), false, kGround, kFighter | kProbe);
  // Traps, lava and the die strip as sensors.
  for (int i = 0; i < 8; ++i) AddBox(arena, b2Vec2(-14.0f + 4.0f * i, 1.2f), b2Vec2(1, 0.4f), true, kHazard, kFighter);

  b2Body* fighters[4];
  for (int i = 0; i < 4; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(-9.0f + 6.0f * i, 3);
    def.fixedRotation = true;
    def.gravityScale = 10;
    fighters[i] = world.CreateBody(&def);
    AddBox(fighters[i], b2Vec2(0, 0.8f), b2Vec2(0.8f, 1.6f), false, kFighter, kGround | kHazard);
    AddBox(fighters[i], b2Vec2(0, 0), b2Vec2(0.5f, 0.3f), true, kProbe, kGround);
    AddBox(fighters[i], b2Vec2(0.7f, 0.5f), b2Vec2(0.4f, 0.4f), true, kProbe, kGround);
  }
  for (int n = 0; n < steps; ++n) {
    for (int i = 0; i < 4; ++i) {
      float dir = ((n / 90 + i) % 2) ? 1.0f : -1.0f;
      fighters[i]->SetLinearVelocity(b2Vec2(6 * dir, fighters[i]->GetLinearVelocity().y));
      if (n % 70 == i * 10) fighters[i]->ApplyLinearImpulseToCenter(b2Vec2(0, 12 * fighters[i]->GetMass()), true);
    }
    world.Step(dt, 8, 3);
  }
  std::printf("raw_match: steps=%d contacts=%ld\n", steps, listener.count);
  return 0;
}
