#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, Frame) { tb::Engine e; e.RunFrames(3); SUCCEED(); }
