// SmallFn, the tweens' callable: inline and boxed storage through copies,
// moves, reassignment and destruction, each capture freed exactly once.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/tween/small_fn.h"

using engine::tween::SmallFn;

namespace {

// A capture that counts its live copies through a shared counter.
struct Counted {
    std::shared_ptr<int> live;
    explicit Counted(std::shared_ptr<int> l) : live(std::move(l)) { ++*live; }
    Counted(const Counted& o) : live(o.live) { ++*live; }
    Counted(Counted&& o) noexcept : live(o.live) { ++*live; }
    ~Counted() { --*live; }
};

template <std::size_t Pad>
void CheckStorage(bool expectHeap) {
    SCOPED_TRACE(testing::Message() << "padding " << Pad);
    auto live = std::make_shared<int>(0);
    {
        std::array<char, Pad> pad{};
        pad[0] = 7;
        SmallFn<int(int)> f = [c = Counted(live), pad](int x) { return x + pad[0]; };
        EXPECT_EQ(f.onHeap(), expectHeap);
        EXPECT_EQ(f(1), 8);

        SmallFn<int(int)> copy = f;
        SmallFn<int(int)> moved = std::move(f);
        EXPECT_FALSE(static_cast<bool>(f));  // NOLINT: a moved-from SmallFn is empty
        EXPECT_EQ(f(1), 0);                  // and calling it returns R{}
        EXPECT_EQ(copy(2), 9);
        EXPECT_EQ(moved(3), 10);
        EXPECT_EQ(*live, 2);

        copy = moved;  // replaces the copy's callable with another copy
        EXPECT_EQ(*live, 2);
        moved = nullptr;
        EXPECT_EQ(*live, 1);
        EXPECT_EQ(copy(4), 11);
    }
    EXPECT_EQ(*live, 0);
}

}  // namespace

TEST(SmallFn, InlineAndBoxedCallablesCopyMoveAndFreeTheirCaptures) {
    CheckStorage<8>(false);    // fits the 48 bytes beside the counter
    CheckStorage<200>(true);   // boxed on the heap
    SmallFn<void()> empty = std::function<void()>{};
    EXPECT_FALSE(static_cast<bool>(empty));
    EXPECT_FALSE(empty.onHeap());
}
