// RefList: a list of components that never yields one that is gone or going.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref_list.h"

namespace tb {
namespace {

class Token final : public Component {
 public:
  int id = 0;
};

std::vector<int> Ids(const RefList<Token>& list) {
  std::vector<int> out;
  for (Token* t : list) out.push_back(t->id);
  return out;
}

class RefListTest : public ::testing::Test {
 protected:
  Token& Make(int id) {
    Token& t = engine.CreateObject("t" + std::to_string(id)).AddComponent<Token>();
    t.id = id;
    return t;
  }
  Engine engine;
};

TEST_F(RefListTest, DestroyedEntriesDropOutAtOnceAndStayOutAfterTheirSlotIsReused) {
  RefList<Token> list;
  Token& a = Make(1);
  Token& b = Make(2);
  Token& c = Make(3);
  Token& d = Make(4);
  for (Token* t : {&a, &b, &c, &d}) list.push_back(t);
  engine.Destroy(b.gameObject());  // the object goes
  engine.Destroy(d);               // only the component goes
  // Still in memory until the frame ends, but out of reach already.
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FALSE(list.contains(&b));
  EXPECT_EQ(list.at(1), &c);
  EXPECT_EQ(list.at(2), nullptr);
  engine.Frame(0.02f);
  for (int i = 0; i < 4; ++i) Make(10 + i);  // may take the freed slots
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
  EXPECT_TRUE(list.erase(&a));
  EXPECT_FALSE(list.erase(&a));
  EXPECT_EQ(Ids(list), (std::vector<int>{3}));
  EXPECT_FALSE(list.empty());
  engine.Destroy(c.gameObject());
  EXPECT_TRUE(list.empty());
}

TEST_F(RefListTest, ALoopMayChangeTheListItWalks) {
  RefList<Token> list;
  std::vector<Token*> t;
  for (int i = 1; i <= 4; ++i) list.push_back(t.emplace_back(&Make(i)));
  // Every visit removes its own entry; the first one also removes an entry ahead (3) and
  // appends one (5). Nothing that stays is passed over or seen twice.
  std::vector<int> seen;
  for (Token* x : list) {
    seen.push_back(x->id);
    if (x->id == 1) {
      list.erase(t[2]);
      list.push_back(&Make(5));
    }
    list.erase(x);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_TRUE(list.empty());
  // Closed up once the loop is over: new entries come in order.
  list.push_back(t[0]);
  list.push_back(t[3]);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 4}));
}

}  // namespace
}  // namespace tb
