#include "ui_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"

namespace tb {
namespace {

// A 300-unit-high list at (100, 100) of ten 100-unit rows; row i counts its clicks.
class ScrollTest : public test::UiFixture {
 protected:
  ScrollTest() {
    RectTransform& view = Ui::CreateRect(root(), "List", Ui::kBottomLeft, {100, 100}, {400, 300});
    view.gameObject().AddComponent<RectMask>();
    list = &view.gameObject().AddComponent<ScrollRect>();
    content = &Ui::CreateRect(view.transform(), "Content", Ui::kTopLeft, {0, 0}, {400, 10});
    auto& column = content->gameObject().AddComponent<VerticalLayoutGroup>();
    column.fitHeight = true;
    list->content = content;
    for (int i = 0; i < 10; ++i) {
      Button& b = Ui::CreateButton(content->transform(), "Row", Ui::kCenter, {0, 0}, {400, 100}, "row");
      b.onClick.AddListener([this, i] { ++clicks[i]; });
      b.onUp.AddListener([this] { ++ups; });
    }
    Frame();
  }
  float Offset() const { return content->anchoredPosition().y; }
  ScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  int clicks[10] = {};
  int ups = 0;
};

TEST_F(ScrollTest, DraggingScrollsWithoutClickingTheRowUnderTheFinger) {
  EXPECT_FLOAT_EQ(content->rect().h, 1000);  // fitted to its rows
  EXPECT_EQ(list->normalizedPosition().y, 1);
  Down({300, 350});  // on row 0
  Frame();
  for (float y : {360.0f, 400.0f, 550.0f}) {
    Move({300, y});
    Frame();
  }
  EXPECT_FLOAT_EQ(Offset(), 200);
  EXPECT_EQ(ups, 1);  // the row let go when the list took over
  Up({300, 550});
  Frame();
  EXPECT_EQ(clicks[0], 0);
  EXPECT_EQ(ups, 1);
  list->StopMovement();  // it was still coasting from the drag
  content->SetAnchoredPosition({0, 200});

  Tap({300, 350});  // now row 2 is under the finger
  EXPECT_EQ(clicks[2], 1);
}

TEST_F(ScrollTest, ContentStaysWithinItsEnds) {
  Down({300, 200});
  Move({300, 100});  // pulling down at the top: nothing to show above
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 0);
  Move({300, 2000});  // far past the bottom end
  Up({300, 2000});
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 700);
  EXPECT_FLOAT_EQ(list->normalizedPosition().y, 0);
  list->SetNormalizedPosition({0, 0.5f});
  EXPECT_FLOAT_EQ(Offset(), 350);
}

TEST_F(ScrollTest, WheelAndFlick) {
  InputEvent wheel;
  wheel.type = InputEvent::Type::Wheel;
  wheel.position = {300, 250};
  wheel.value = -2;  // towards the user: further down the list
  input.Inject(wheel);
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 120);
  wheel.position = {900, 250};  // not over the list
  input.Inject(wheel);
  Frame();
  EXPECT_FLOAT_EQ(Offset(), 120);

  engine.manualClock();  // frames of 1/60 s on the simulated clock
  Down({300, 150});
  Frame();
  Move({300, 200});
  Frame();
  Move({300, 250});
  Up({300, 250});
  Frame();
  float released = Offset();
  EXPECT_GT(list->velocity().y, 0);
  engine.RunFrames(30);
  EXPECT_GT(Offset(), released);  // it coasts on
  EXPECT_LE(Offset(), 700);
}

}  // namespace
}  // namespace tb
