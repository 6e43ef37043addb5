// Which kind of press came last, a finger's or the mouse's: what the game's words
// for a press ("Tap", "Click") follow.
#include <gtest/gtest.h>

#include "engine/input/input.h"

TEST(InputPressKind, TheLatestPressDecidesFingerOrMouse) {
    engine::InputState in;
    EXPECT_FALSE(in.lastPressTouch) << "before any press: the mouse";
    in.FeedTouchDown(0, {10, 10});
    EXPECT_TRUE(in.lastPressTouch);
    in.FeedTouchUp(0, {10, 10});
    EXPECT_TRUE(in.lastPressTouch) << "a release changes nothing";
    in.FeedPointerDown({20, 20});
    EXPECT_FALSE(in.lastPressTouch);
    in.FeedPointerUp({20, 20});
    // A second finger, not driving the pointer, is a finger's press too.
    in.FeedPointerDown({1, 1});
    in.FeedTouchDown(3, {30, 30});
    EXPECT_TRUE(in.lastPressTouch);
    EXPECT_EQ(in.primaryFinger, -1) << "the mouse still drives the pointer";
}
