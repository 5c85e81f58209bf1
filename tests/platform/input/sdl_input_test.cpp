/*
 * Feeds hand-built SDL events to the translator and checks the platform event that comes out.
 * Translate returns true when it has filled in the output, and false when the event is consumed or
 * ignored. The output object is reused throughout, so its fields are checked only after a true
 * result.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/input/sdl_input_source.h"

namespace tb {
namespace {

SDL_Event Key(Uint32 type, SDL_Scancode sc, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

TEST(SdlInputTest, TranslatesKeysPointersAndPads) {
  SdlInputSource source;
  // Window size followed by output size: each window unit covers two output pixels.
  PointerScale hidpi{640, 360, 1280, 720};
  InputEvent out;

  ASSERT_TRUE(source.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_A), hidpi, out));
  EXPECT_EQ(out.type, InputEvent::Type::KeyDown);
  EXPECT_EQ(out.key, KeyCode::A);
  ASSERT_TRUE(source.Translate(Key(SDL_KEYUP, SDL_SCANCODE_LEFT), hidpi, out));
  EXPECT_EQ(out.type, InputEvent::Type::KeyUp);
  EXPECT_EQ(out.key, KeyCode::LeftArrow);

  // F11 and Alt+Enter each toggle once on key down. The Alt+Enter release is swallowed too but
  // must not toggle again, hence two.
  int toggles = 0;
  source.onToggleFullScreen = [&] { ++toggles; };
  EXPECT_FALSE(source.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F11), hidpi, out));
  EXPECT_FALSE(source.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), hidpi, out));
  EXPECT_FALSE(source.Translate(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT), hidpi, out));
  EXPECT_EQ(toggles, 2);
  ASSERT_TRUE(source.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), hidpi, out));  // plain Enter is a key
  EXPECT_EQ(out.key, KeyCode::Return);

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  // Doubling gives (200, 120) from the top; flipping the vertical axis makes y 720 - 120 = 600.
  click.button.x = 100;
  click.button.y = 60;
  ASSERT_TRUE(source.Translate(click, hidpi, out));
  EXPECT_EQ(out.pointerId, kMousePointerId);
  EXPECT_EQ(out.position, (Vector2{200, 720 - 120}));  // output pixels, y up
  // Without this filter one finger would act as two pointers.
  click.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(source.Translate(click, hidpi, out));  // SDL's mouse copy of a touch

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // Finger positions are fractions of the window: 0.25 x 1280 = 320, and (1 - 0.75) x 720 = 180
  // after the flip.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  ASSERT_TRUE(source.Translate(finger, hidpi, out));
  EXPECT_EQ(out.type, InputEvent::Type::PointerDown);
  EXPECT_EQ(out.pointerId, 7);
  EXPECT_EQ(out.position, (Vector2{320, 180}));

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // A character of more than one byte shows that the UTF-8 text passes through whole.
  std::strcpy(text.text.text, "ß");
  ASSERT_TRUE(source.Translate(text, hidpi, out));
  EXPECT_STREQ(out.text, "ß");

  SDL_Event unknownPad{};
  unknownPad.type = SDL_CONTROLLERBUTTONDOWN;
  unknownPad.cbutton.which = 1234;
  EXPECT_FALSE(source.Translate(unknownPad, hidpi, out));  // never opened: ignored
}

}  // namespace
}  // namespace tb
